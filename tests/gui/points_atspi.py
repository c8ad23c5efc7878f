#!/usr/bin/python3
"""The table of points as a screen reader walks it: opened with Ctrl+T from the plot window,
a table named "Points" with its columns named as `points` names them and a row a point; the
arrow keys in it move the trace's marker, and the trace's keys in the plot window move its
current row. Real X keys throughout; the table and the picture read over AT-SPI."""

import subprocess
import sys
import time

try:
    import pyatspi
except ImportError as missing:
    print("SKIP: no AT-SPI for Python here (%s)" % missing)
    sys.exit(77)

from atspi_common import drawn_application, fail, failures, wait_for, walk

PLOT = "Parametric Curve"
HEADERS = ["point", "t", "x", "y", "visible"]


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True,
                          check=False).stdout


def focus_window(caption):
    window = xdotool("search", "--onlyvisible", "--name", "^%s$" % caption).split()
    if not window:
        fail("no window %r" % caption)
        return
    xdotool("windowactivate", "--sync", window[0])
    xdotool("windowfocus", "--sync", window[0])
    time.sleep(0.3)


def key(*keys):
    for k in keys:
        xdotool("key", "--clearmodifiers", k)
        time.sleep(0.15)


def find(root, role, name=None):
    for node in walk(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            if node.getState().contains(pyatspi.STATE_SHOWING):
                return node
    return None


def traced_point(app):
    """The point the picture's description says the marker is on, or None."""
    picture = find(app, "image", PLOT)
    text = picture.description if picture is not None else ""
    marker = " Trace: point "
    if marker not in text:
        return None
    return int(text[text.index(marker) + len(marker):].split(" ")[0])


def current_row(table):
    rows = table.queryTable().getSelectedRows()
    return rows[0] if len(rows) == 1 else None


def main():
    app = drawn_application()
    if app is None:
        return 1
    focus_window(PLOT)
    key("ctrl+t")
    table = wait_for(lambda: find(app, "table", "Points"), 10)
    if table is None:
        print("FAIL: Ctrl+T shows no table named Points")
        return 1
    cells = table.queryTable()
    if cells.nRows != 501 or cells.nColumns != len(HEADERS):
        fail("the table is %d x %d, not 501 x %d" % (cells.nRows, cells.nColumns, len(HEADERS)))
    headers = [cells.getColumnHeader(c).name if cells.getColumnHeader(c) else None
               for c in range(cells.nColumns)]
    if headers != HEADERS:
        fail("the columns are named %r, not %r" % (headers, HEADERS))
    first = [cells.getAccessibleAt(0, c).name for c in range(3)]
    if first != ["1", "0", "0"]:
        fail("the first row begins %r, not point 1 at t 0, x 0" % first)

    # In the table the arrows choose a row, and the marker goes there.
    key("Down", "Down", "Down")
    def in_step():
        row = current_row(table)
        return row is not None and traced_point(app) == row + 1
    if not wait_for(in_step, 5):
        fail("after three Downs in the table the marker is on point %r, the row is %r"
             % (traced_point(app), current_row(table)))
    row = current_row(table)
    # In the plot window the trace's keys move the marker, and the table's row with it.
    focus_window(PLOT)
    key("Right", "Right")
    if not wait_for(lambda: current_row(table) == row + 2 and traced_point(app) == row + 3, 5):
        fail("after two Rights in the plot the row is %r and the marker on point %r, not %r"
             % (current_row(table), traced_point(app), row + 2))
    if not failures:
        print("ok: the table of points")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
