"""What the scripts that read the running program over AT-SPI share: the failures they collect
(each printed as it is found, so that a run shows all of them, not only the first), a bounded
wait for something the program shows after a while, the program on the bus and a walk of its
tree."""

import time

import pyatspi

PROGRAM = "paramcurve-desktop"

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def wait_for(probe, seconds=10.0):
    end = time.time() + seconds
    while True:
        value = probe()
        if value or time.time() > end:
            return value
        time.sleep(0.05)


def application():
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == PROGRAM:
                return app
        return None
    return wait_for(find, 20)


def drawn_application():
    """The program on the bus once its Draw button has drawn, or None (with the failure printed)."""
    app = application()
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        return None
    draw = next((n for n in walk(app) if n.getRoleName() == "push button" and n.name == "Draw"),
                None)
    draw.queryAction().doAction(0)
    if not wait_for(lambda: any(n.getRoleName() == "notification"
                                and notification_text(n).startswith("drawn")
                                for n in walk(app)), 20):
        print("FAIL: no picture drawn")
        return None
    return app


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def notification_text(node):
    """What a screen reader tells of a notification: the labels inside it (it has no name of its
    own, so that it is not told twice)."""
    return "".join(n.name for n in walk(node) if n is not node and n.getRoleName() == "label")
