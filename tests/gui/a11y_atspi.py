#!/usr/bin/python3
"""What a screen reader finds in the running program, read over AT-SPI.

A table of the controls (each one's role, name and the label that labels it) and a table of
cases, each a few steps done through AT-SPI or keys and what the plot's picture then describes
and the notification says. A case row is added for a new way of changing the picture."""

import subprocess
import sys
import time

import pyatspi

from atspi_common import application, fail, failures, notification_text, wait_for, walk


# Role, name, the name of the label that labels it ("" for none), in the panel or the plot. The
# edits that share their row's label ("x", "t", a parameter's letter) are not labelled by it: a
# screen reader would call each of them by the label alone. Their names hold its words.
CONTROLS = [
    ("frame", "Control Panel", ""),
    ("frame", "Parametric Curve", ""),
    ("image", "Parametric Curve", ""),
    ("push button", "Draw", ""),
    ("push button", "Exit", ""),
    ("text", "x equation", "x ="),
    ("text", "y equation", "y ="),
    ("text", "x from", ""),
    ("text", "x to", ""),
    ("text", "y from", ""),
    ("text", "y to", ""),
    ("text", "t from", ""),
    ("text", "t to", ""),
    ("text", "number of segments", "No of Segm."),
    ("check box", "Show Axes", ""),
    ("text", "parameter R", ""),
    ("text", "R from", ""),
    ("text", "R to", ""),
]

DEFAULT_RANGES = "x from -4 to 4, y from -4 to 4, t from 0 to 6.2833"

# Each case: its steps, then the picture's description (exactly, or its start when it ends with
# "..."), the notification shown, and for a failed Draw the failing field's description (its
# start) and the error box's description.
CASES = [
    {
        "name": "drawn",
        "steps": [("set", "x equation", "3*sin(3*t)"), ("press", "Draw")],
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); " + DEFAULT_RANGES
        + "; 501 points; axes on; all points inside the window.",
        "notification": "drawn, 501 points",
    },
    {
        "name": "points off the window, axes off",
        "steps": [("set", "x equation", "5*sin(t)"), ("toggle", "Show Axes"), ("press", "Draw")],
        "description": "x = 5*sin(t), y = 3*cos(5*t); " + DEFAULT_RANGES
        + "; 501 points; axes off; 206 points off the window.",
        "notification": "drawn, 501 points, 206 off the window",
        "after": [("toggle", "Show Axes")],
    },
    {
        "name": "bad equation",
        "steps": [("set", "x equation", "3*sin(3*t"), ("press", "Draw")],
        "box": "invalid expression",
        "description": "Nothing drawn: x equation: Chybny vyraz (invalid expression). "
        "x = 3*sin(3*t, y = 3*cos(5*t); " + DEFAULT_RANGES + ".",
        "notification": "not drawn: x equation: Chybny vyraz (invalid expression)",
        "field": ("x equation", "invalid: Chybny vyraz\nInvalid expression."),
    },
    {
        "name": "domain error",
        "steps": [("set", "x equation", "ln(t)"), ("press", "Draw")],
        "box": "inadmissible argument of the logarithm",
        "description": "Nothing drawn: x equation: Nepřípustný argument logaritmu "
        "(inadmissible argument of the logarithm). x = ln(t), ...",
        "notification": "not drawn: x equation: Nepřípustný argument logaritmu "
        "(inadmissible argument of the logarithm)",
        "field": ("x equation", "invalid: Nepřípustný argument logaritmu\n"
                  "Inadmissible argument of the logarithm."),
    },
    {
        "name": "zoom",
        "steps": [("set", "x equation", "3*sin(3*t)"), ("press", "Draw"), ("plot key", "plus")],
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, y from -3.2 to 3.2, "
        "t from 0 to 6.2833; 501 points; axes on; ...",
        "notification": "view x from -3.2 to 3.2, y from -3.2 to 3.2",
    },
    {
        "name": "refused view change",
        "steps": [("set", "x equation", "3*sin(3*t"), ("plot key", "plus")],
        # The picture is still the zoomed one.
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, ...",
        "notification": "View not changed: x equation: Chybny vyraz (invalid expression)",
    },
    {
        "name": "trace move",
        "steps": [("set", "x equation", "3*sin(3*t)"), ("press", "Draw"), ("plot key", "t"),
                  ("plot key", "Right")],
        # The scale is still the zoomed one.
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, y from -3.2 to 3.2, "
        "t from 0 to 6.2833; 501 points; axes on; all points inside the window. "
        "Trace: point 2 of 501 ...",
        # Six digits for the ear; the description keeps the readout's own.
        "notification": "point 2 of 501, t 0.0125666, x 0.113073, y 2.99408",
        "after": [("plot key", "Escape")],
    },
    {
        "name": "typed but not drawn",
        "steps": [("set", "x equation", "5*sin(t)"), ("plot key", "t")],
        # The picture, and the trace on it, are still those drawn.
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, y from -3.2 to 3.2, "
        "t from 0 to 6.2833; 501 points; axes on; all points inside the window. "
        "Trace: point 1 of 501 ...",
        "notification": "first point, point 1 of 501, t 0, x 0, y 3",
    },
    {
        "name": "beyond the first point",
        "steps": [("plot key", "Left")],
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, ...",
        "notification": "first point",
    },
    {
        "name": "trace ended",
        "steps": [("plot key", "Escape")],
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, ...",
        "notification": "trace ended",
    },
    {
        "name": "image copied",
        "steps": [("plot key", "ctrl+c")],
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, ...",
        "notification": "image copied",
    },
    {
        "name": "described on request",
        "steps": [("plot key", "d")],
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, ...",
        "notification": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, ...",
    },
    {
        "name": "parameter added",
        "steps": [("set", "x equation", "3*sin(K*t)"), ("press", "Draw")],
        "description": "x = 3*sin(K*t), y = 3*cos(5*t); x from -3.2 to 3.2, y from -3.2 to 3.2, "
        "t from 0 to 6.2833, K = 0; ...",
        "notification": "drawn, 501 points; parameter K added",
    },
    {
        "name": "slider step",
        # A click on the handle (at 0, the slider's left end, below the panel's form) gives the
        # slider the focus; twelve steps to the right, one told once they pause.
        "steps": [("panel click", 54, 362), ("key", " ".join(["Right"] * 12))],
        "description": "x = 3*sin(K*t), y = 3*cos(5*t); x from -3.2 to 3.2, y from -3.2 to 3.2, "
        "t from 0 to 6.2833, K = 1.2; ...",
        "notification": "K = 1.2",
    },
    {
        "name": "parameter removed",
        "steps": [("set", "x equation", "3*sin(3*t)"), ("press", "Draw")],
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, ...",
        "notification": "drawn, 501 points; parameter K removed",
    },
    {
        "name": "points copied",
        # The context menu opens with its first entry active; "Copy Points" is the fifth.
        "steps": [("plot key", "shift+F10"), ("key", "Down Down Down Down Return")],
        "description": "x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, ...",
        "notification": "points copied",
    },
]





def find(app, role, name, showing=True):
    for node in walk(app):
        if node.getRoleName() == role and node.name == name:
            if not showing or node.getState().contains(pyatspi.STATE_SHOWING):
                return node
    return None


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def shown_notification(app):
    for node in walk(app):
        if node.getRoleName() == "notification" and node.getState().contains(
                pyatspi.STATE_SHOWING):
            return notification_text(node)
    return ""


def drawn_from(text):
    """A description without the facts of the curve that start it after a Draw that drew (their
    words are held by the panel's own tests): what the picture was drawn from."""
    if text.startswith("Curve: "):
        return text[text.index(". ") + 2:]
    return text


def matches(text, expected):
    text = drawn_from(text)
    if expected.endswith("..."):
        return text.startswith(expected[:-3])
    return text == expected


def window_id(caption):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + caption + "$"],
                         capture_output=True, text=True, check=False).stdout.split()
    return out[0] if out else None


def do(app, step):
    verb = step[0]
    if verb == "set":
        edit = find(app, "text", step[1], showing=False)
        edit.queryEditableText().setTextContents(step[2])
    elif verb in ("press", "toggle"):
        role = "push button" if verb == "press" else "check box"
        control = find(app, role, step[1])
        control.queryAction().doAction(0)
    elif verb == "plot key":
        plot = window_id("Parametric Curve")
        subprocess.run(["xdotool", "windowfocus", "--sync", plot], check=False)
        time.sleep(0.2)
        subprocess.run(["xdotool", "key", "--clearmodifiers", step[1]], check=False)
    elif verb == "panel click":
        panel = window_id("Control_Panel")
        subprocess.run(["xdotool", "mousemove", "--window", panel, str(step[1]), str(step[2]),
                        "click", "1"], check=False)
    elif verb == "key":
        # To whatever has the focus (an open menu), a key at a time.
        for key in step[1].split():
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=False)
            time.sleep(0.1)
    time.sleep(0.3)


def check_controls(app):
    for role, name, label in CONTROLS:
        node = find(app, role, name, showing=False)
        if node is None:
            fail("no %s named %r" % (role, name))
            continue
        have = labels_of(node)
        if have != ([label] if label else []):
            fail("%r is labelled by %r, not %r" % (name, have, label))
        if label and not all(w in name.split() for w in label.split() if w.isalnum()
                              and name != "number of segments"):
            fail("%r lacks the words of its label %r" % (name, label))


def close_box(app, case):
    box = wait_for(lambda: next((n for n in walk(app) if n.getRoleName() in ("dialog", "alert")
                                 and n.getState().contains(pyatspi.STATE_SHOWING)), None))
    if box is None:
        fail("%s: no error box" % case["name"])
        return
    if box.description != case["box"]:
        fail("%s: the box describes itself as %r" % (case["name"], box.description))
    ok = next((n for n in walk(box) if n.getRoleName() == "push button"), None)
    ok.queryAction().doAction(0)
    wait_for(lambda: not box.getState().contains(pyatspi.STATE_SHOWING), 5)


def run_case(app, case):
    for step in case["steps"]:
        do(app, step)
    if "box" in case:
        close_box(app, case)
    picture = find(app, "image", "Parametric Curve", showing=False)
    shown = wait_for(lambda: matches(shown_notification(app), case["notification"]), 5)
    if not shown:
        fail("%s: the notification says %r, not %r"
             % (case["name"], shown_notification(app), case["notification"]))
    if not wait_for(lambda: matches(picture.description, case["description"]), 5):
        fail("%s: the picture is described as %r, not %r"
             % (case["name"], picture.description, case["description"]))
    if "field" in case:
        name, expected = case["field"]
        edit = find(app, "text", name)
        if not edit.description.startswith(expected):
            fail("%s: %r is described as %r" % (case["name"], name, edit.description))
    for step in case.get("after", []):
        do(app, step)
    print("ok: " + case["name"])


def main():
    app = application()
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    check_controls(app)
    for case in CASES:
        run_case(app, case)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
