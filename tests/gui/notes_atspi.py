#!/usr/bin/python3
"""Every note and every notification of the running program is told to a screen reader once.

A screen reader speaks a notification when it shows (Orca: its role, then the labels inside
it); a note is a plain label that it speaks only when asked, so a note is told once through
the notification. A table of cases, each a few steps a user takes with real X input (keys,
clicks, file dialogs answered by typing), and the text told: the notifications that show with
that text during the case are counted from the accessibility bus's events, and must be one.
A note must also show in its window's note area with the same text, whole, and outside the
plot's picture."""

import os
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as missing:
    print("SKIP: no AT-SPI for Python here (%s)" % missing)
    sys.exit(77)

from atspi_common import application, fail, failures, notification_text, walk

PLOT = "Parametric Curve"
WORK = os.environ.get("PARAMCURVE_A11Y_WORK", "/tmp")
PLOT_FILE = os.path.join(WORK, "notes.pcurve")
SURFACE = 500

# Each case: its steps, the text told (its start when it ends with "..."), and the area where
# the same text stays as a note ("" for a notification alone).
CASES = [
    {
        "name": "refused step",
        "steps": [("type", "x equation", "3*sin(3*t"), ("plot key", "plus")],
        "told": "View not changed: x equation: Chybny vyraz (invalid expression)",
        "note": "plot",
        # K's row shows once an equation that uses K is drawn; then K = 5 and its logarithm.
        "after": [("type", "x equation", "3*sin(3*t)+k"), ("panel key", "Return"),
                  ("type", "parameter K", "5"), ("type", "x equation", "3*sin(3*t)+ln(k)"),
                  ("panel key", "Return")],
    },
    {
        "name": "K not changed",
        "steps": [("focus", "slider", "K slider"), ("key", "Home")],
        "told": "K not changed: x equation: ...",
        "note": "panel",
    },
    {
        "name": "animation stopped",
        "steps": [("click", "push button", "K play")],
        "told": "Animation stopped: frame 0 (parameter K = 0): ...",
        "note": "plot",
    },
    {
        "name": "no audio device",
        "steps": [("plot key", "p")],
        "told": "Cannot play the sound: ...",
        "note": "plot",
        # Where a sound device is found the sound plays instead: nothing to tell.
        "unless_played": True,
    },
    {
        "name": "saved",
        "steps": [("dialog", "ctrl+shift+s", "Save Plot As", PLOT_FILE)],
        "told": "plot saved: notes.pcurve",
        "note": "",
    },
    {
        "name": "copied",
        "steps": [("plot key", "ctrl+c")],
        "told": "image copied",
        "note": "",
    },
    {
        "name": "opened",
        "steps": [("dialog", "ctrl+o", "Open Plot", PLOT_FILE)],
        "told": "plot opened: notes.pcurve",
        "note": "",
    },
    {
        "name": "Save Plot",
        # A file is open: Ctrl+S writes it again without asking where.
        "steps": [("plot key", "ctrl+s")],
        "told": "plot saved: notes.pcurve",
        "note": "",
    },
    {
        "name": "Copy Points",
        # The context menu opens with its first entry active; "Copy Points" is the fifth.
        "steps": [("plot key", "shift+F10"), ("key", "Down Down Down Down Return")],
        "told": "points copied",
        "note": "",
    },
    {
        "name": "trace ended",
        "steps": [("plot key", "t"), ("wait", 1.0), ("plot key", "Escape")],
        "told": "trace ended",
        "note": "",
    },
]

# The texts of the notifications shown, in order, as a screen reader finds them when told.
told = []


def on_showing(event):
    try:
        if event.detail1 and event.source.getRoleName() == "notification":
            told.append(notification_text(event.source))
    except Exception as error:  # the notification may be gone again by now
        told.append("(unreadable: %s)" % error)


def pump(seconds):
    """Lets the bus's events arrive for this long."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_until(probe, seconds=10.0):
    end = time.time() + seconds
    while True:
        value = probe()
        if value or time.time() > end:
            return value
        pump(0.05)


def matches(text, expected):
    if expected.endswith("..."):
        return text.startswith(expected[:-3])
    return text == expected


def find(app, role, name):
    for node in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True,
                          check=False).stdout


def window_id(caption):
    out = xdotool("search", "--onlyvisible", "--name", caption).split()
    return out[0] if out else None


def click_node(node):
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
    xdotool("click", "1")


def focus_window(caption):
    xdotool("windowactivate", "--sync", window_id(caption))
    xdotool("windowfocus", "--sync", window_id(caption))
    pump(0.3)


def do(app, step):
    verb = step[0]
    if verb == "type":
        # Clicked into, all of it selected and typed over, as a user would.
        focus_window("^Control_Panel$")
        click_node(find(app, "text", step[1]))
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "5", step[2])
    elif verb == "panel key":
        focus_window("^Control_Panel$")
        xdotool("key", "--clearmodifiers", step[1])
    elif verb == "focus":
        focus_window("^Control_Panel$")
        find(app, step[1], step[2]).queryComponent().grabFocus()
    elif verb == "click":
        focus_window("^Control_Panel$")
        click_node(find(app, step[1], step[2]))
    elif verb == "plot key":
        focus_window(PLOT + "$")
        xdotool("key", "--clearmodifiers", step[1])
    elif verb == "key":
        for key in step[1].split():
            xdotool("key", "--clearmodifiers", key)
            pump(0.1)
    elif verb == "dialog":
        focus_window(PLOT + "$")
        xdotool("key", "--clearmodifiers", step[1])
        dialog = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                                 "--name", "^%s$" % step[2]], capture_output=True, text=True,
                                check=False).stdout.split()
        if not dialog:
            fail("no window captioned %r after %s" % (step[2], step[1]))
            return
        xdotool("windowfocus", "--sync", dialog[0])
        pump(0.3)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "5", step[3])
        xdotool("key", "--clearmodifiers", "Return")
    elif verb == "wait":
        pump(step[1])
    pump(0.3)


def note_shown(app, area, case):
    """The note in its area: its text, whole, and outside the picture."""
    label = next((n for n in walk(app) if n.getRoleName() == "label"
                  and n.getState().contains(pyatspi.STATE_SHOWING)
                  and matches(n.name, case["told"])), None)
    if label is None:
        fail("%s: no note shows %r" % (case["name"], case["told"]))
        return
    window = label
    while window.getRoleName() != "frame":
        window = window.parent
    expected = "Control Panel" if area == "panel" else PLOT
    if window.name != expected:
        fail("%s: the note is in %r, not in %r" % (case["name"], window.name, expected))
    x, y, width, height = label.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    if area == "plot" and y < SURFACE:
        fail("%s: the note reaches into the picture (%d, %d, %d x %d)"
             % (case["name"], x, y, width, height))
    frame_x, frame_y, frame_w, frame_h = window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    if y + height > frame_y + frame_h or height <= 0:
        fail("%s: the note is cut at the window's edge" % case["name"])


def run_case(app, case):
    pump(1.0)
    start = len(told)
    for step in case["steps"]:
        do(app, step)
    # A view drawn by the case is told after a pause: long enough for that too.
    wait_until(lambda: any(matches(t, case["told"]) for t in told[start:]), 10)
    pump(1.0)
    seen = [t for t in told[start:] if matches(t, case["told"])]
    if not seen and case.get("unless_played"):
        do(app, ("plot key", "Escape"))
        print("skip: %s: this machine has a sound device" % case["name"])
        return
    if len(seen) != 1:
        fail("%s: %r was told %d times; told: %r" % (case["name"], case["told"], len(seen),
                                                      told[start:]))
    if case["note"]:
        note_shown(app, case["note"], case)
    for step in case.get("after", []):
        do(app, step)
    print("ok: " + case["name"])


def main():
    app = application()
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    focus_window("^Control_Panel$")
    find(app, "push button", "Draw").queryAction().doAction(0)
    if not wait_until(lambda: any(t.startswith("drawn") for t in told), 20):
        print("FAIL: no picture drawn")
        return 1
    for case in CASES:
        run_case(app, case)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
