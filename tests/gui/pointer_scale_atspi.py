#!/usr/bin/python3
"""The pointer on a screen that Qt scales by 2, in a real X server: device pixels 2k and 2k + 1
show plot pixel k, and the program must read pixel k at both.

The X server moves the pointer to whole device pixels (an odd one lies half-way between two of
the window's logical coordinates), and the program is read as a user reads it: the pointer's
readout over AT-SPI, the scale fields after a Shift+drag between odd device pixels, and the
world point under the pointer before and after wheel notches at an odd device pixel. Run by
a11y_xvfb.sh with QT_SCALE_FACTOR=2 on a screen that the doubled windows fit."""

import re
import subprocess
import sys

import pyatspi

from atspi_common import drawn_application, fail, failures, wait_for, walk

PLOT = "Parametric Curve"
SCALE = 2
SURFACE = 500

# The pointer's place in the plot window, in device pixels, and the plot pixel (column, row)
# drawn there: odd and even device pixels on either axis, the first and the last.
POINTER_CASES = [
    ((1, 1), (0, 0)),
    ((2, 2), (1, 1)),
    ((3, 3), (1, 1)),
    ((141, 700), (70, 350)),
    ((140, 701), (70, 350)),
    ((998, 999), (499, 499)),
]

# A Shift+drag between odd device pixels, and the plot pixels of the rectangle's corners.
DRAG_FROM, DRAG_TO = (101, 201), (601, 801)
DRAG_PIXELS = ((50, 100), (300, 400))

# Wheel notches at an odd device pixel, which must keep the world point under the pointer there.
WHEEL_AT, NOTCHES, ZOOM_STEP = (301, 501), 10, 1.25

SCALE_FIELDS = ("x from", "x to", "y from", "y to")



def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True,
                          check=False).stdout




def find(root, role, name=None, showing=True):
    for node in walk(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            if not showing or node.getState().contains(pyatspi.STATE_SHOWING):
                return node
    return None


def number(text):
    return float(text.strip().replace("\u2212", "-"))


class View:
    """The world window the scale fields hold, and the plot pixel of a world point."""

    def __init__(self, app):
        edits = [find(app, "text", name, showing=False) for name in SCALE_FIELDS]
        self.x1, self.x2, self.y1, self.y2 = (
            number(e.queryText().getText(0, -1)) for e in edits)

    def column(self, x):
        return round((x - self.x1) * SURFACE / (self.x2 - self.x1))

    def row(self, y):
        return round((self.y2 - y) * SURFACE / (self.y2 - self.y1))


def plot_geometry(plot):
    shell = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell",
                                                        plot).split())
    return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])


READOUT = re.compile(r"x = (\S+)   y = (\S+)$")


def readout(frame):
    """The pointer's readout (x, y) in the plot window, or None while none shows."""
    for node in walk(frame):
        if node.getRoleName() == "label" and node.getState().contains(pyatspi.STATE_SHOWING):
            match = READOUT.match(node.name)
            if match:
                return number(match.group(1)), number(match.group(2))
    return None


def point_at(plot, device):
    """Moves the pointer to a place of the plot window in device pixels; False if the plot is
    not the window under it there."""
    xdotool("mousemove", "--window", plot, str(device[0]), str(device[1]))
    under = dict(line.split("=", 1) for line in xdotool("getmouselocation", "--shell").split())
    if under.get("WINDOW") != plot:
        fail("device %s: the pointer is not over the plot window" % (device,))
        return False
    return True


def pixel_read(frame, view, want):
    """The plot pixel that the readout names, once it names `want` or after a while: the
    readout of the place before may still show."""
    def read():
        at = readout(frame)
        return at and (view.column(at[0]), view.row(at[1]))
    wait_for(lambda: read() == want, 5)
    return read()


def check_pointer(frame, view, plot):
    for device, want in POINTER_CASES:
        if not point_at(plot, device):
            continue
        got = pixel_read(frame, view, want)
        if got != want:
            fail("device %s reads plot pixel %s, not %s" % (device, got, want))
        else:
            print("ok: device %s reads plot pixel %s" % (device, want))


def check_drag(app, view, plot):
    (fx, fy), (tx, ty) = DRAG_FROM, DRAG_TO
    xdotool("mousemove", "--window", plot, str(fx), str(fy), "keydown", "shift",
            "mousedown", "1", "mousemove", "--window", plot, str((fx + tx) // 2),
            str((fy + ty) // 2), "mousemove", "--window", plot, str(tx), str(ty),
            "mouseup", "1", "keyup", "shift")
    x_from = find(app, "text", "x from", showing=False).queryText()
    if not wait_for(lambda: number(x_from.getText(0, -1)) != view.x1, 10):
        fail("the Shift+drag changed no scale field")
        return
    # The fields are written together, before the new picture's Draw.
    zoomed = View(app)
    got = ((view.column(zoomed.x1), view.row(zoomed.y2)),
           (view.column(zoomed.x2), view.row(zoomed.y1)))
    if got != DRAG_PIXELS:
        fail("the Shift+drag from device %s to %s zoomed to plot pixels %s, not %s"
             % (DRAG_FROM, DRAG_TO, got, DRAG_PIXELS))
    else:
        print("ok: the Shift+drag from device %s to %s zoomed to plot pixels %s"
              % (DRAG_FROM, DRAG_TO, DRAG_PIXELS))


def check_wheel(app, frame, plot):
    view = View(app)
    want = (WHEEL_AT[0] // SCALE, WHEEL_AT[1] // SCALE)
    if not point_at(plot, WHEEL_AT) or pixel_read(frame, view, want) != want:
        fail("no readout at device %s before the wheel" % (WHEEL_AT,))
        return
    before = readout(frame)
    goal = (view.x2 - view.x1) / ZOOM_STEP ** NOTCHES * 1.001
    xdotool("click", "--repeat", str(NOTCHES), "--delay", "50", "4")

    def kept():
        zoomed, at = View(app), readout(frame)
        if zoomed.x2 - zoomed.x1 > goal or at is None:
            return False
        # The readout names a world point within a quarter of a pixel.
        return (abs(at[0] - before[0]) <= (zoomed.x2 - zoomed.x1) / SURFACE / 2
                and abs(at[1] - before[1]) <= (zoomed.y2 - zoomed.y1) / SURFACE / 2)
    if not wait_for(kept, 10):
        fail("%d wheel notches at device %s moved the point under it from %s to %s"
             % (NOTCHES, WHEEL_AT, before, readout(frame)))
    else:
        print("ok: %d wheel notches at device %s kept the point under it" % (NOTCHES, WHEEL_AT))


def main():
    app = drawn_application()
    if app is None:
        return 1
    plot = xdotool("search", "--onlyvisible", "--name", "^%s$" % PLOT).split()[0]
    x, y, width, height = plot_geometry(plot)
    screen = [int(v) for v in xdotool("getdisplaygeometry").split()]
    if (width, height) != (SCALE * SURFACE, SCALE * SURFACE):
        print("FAIL: the plot window is %dx%d device pixels, not shown at %d"
              % (width, height, SCALE))
        return 1
    if x < 0 or y < 0 or x + width > screen[0] or y + height > screen[1]:
        print("FAIL: the plot window at %d,%d does not fit the %dx%d screen"
              % (x, y, screen[0], screen[1]))
        return 1
    frame = find(app, "frame", PLOT)
    view = View(app)
    check_pointer(frame, view, plot)
    check_drag(app, view, plot)
    check_wheel(app, frame, plot)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
