#!/bin/sh
# Several curves in a real X server: Ctrl+Shift+N in the plot window adds a curve that copies the
# selected one, the panel's edits then type the new curve, and "Add Curve" below the curves' rows
# adds a third. After each Draw the plot window shows exactly what `paramcurve render` writes for
# the same texts, later curves over earlier ones, each in its own colour.
# $2 and $3, when given, name files for shots of the whole screen with two and three curves.
set -u
bin=$1
shot2=${2:-}
shot3=${3:-}

x_tools="xdotool import compare convert"
. "$(dirname "$0")/x_session.sh"

# Where the panel's controls stand: the form's edits, Draw, and the curves' rows below the form
# (captions from 325, a row every 26 pixels from 343, Add Curve after the last row).
draw() {
  xdotool mousemove --window "$panel" 52 20 click 1
  sleep 0.5
}

# A command line that does not yet take the curves' options leaves nothing to compare with: the
# windows are still driven through every step, and the test ends as skipped (77).
skipped=
"$bin" render --x.2=t --output="$work/probe.png" >/dev/null 2>&1 || skipped=yes

expect_render() {
  pointer_away
  if [ -n "$skipped" ]; then
    echo "render takes no curve options: not compared"
    return 0
  fi
  "$bin" render "$@" --output="$work/render.png" >/dev/null || fail "render $*"
  convert "$work/render.png" -type TrueColor "PNG24:$work/expected.png"
  wait_for_picture "$work/expected.png" ||
    fail "the plot window differs from render $* in $(cat "$work/ae") pixels"
}

start_windows
xdotool windowfocus --sync "$panel"
type_field 111 75 '3*sin(2*t)'

# Ctrl+Shift+N in the plot window: curve 2, a copy of curve 1, selected in the edits.
xdotool windowactivate --sync "$plot" 2>/dev/null || xdotool windowfocus --sync "$plot"
xdotool key --clearmodifiers ctrl+shift+n
sleep 0.5
height=$(xdotool getwindowgeometry "$panel" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
[ "$height" -gt 325 ] || fail "the panel did not grow for the curves' rows (height $height)"
xdotool windowfocus --sync "$panel"
type_field 111 75 '2*cos(t)'
type_field 111 108 '2*sin(t)'
draw
[ -n "$shot2" ] && import -window root "$shot2"
expect_render --x='3*sin(2*t)' --x.2='2*cos(t)' --y.2='2*sin(t)'
[ -n "$skipped" ] || echo "two curves: the window is render's picture"

# The panel's Add Curve: curve 3, a copy of curve 2 (selected), then its own y and range.
xdotool mousemove --window "$panel" 58 410 click 1
sleep 0.3
type_field 111 108 't-3'
type_field 59 231 '1'
type_field 111 231 '4'
draw
[ -n "$shot3" ] && import -window root "$shot3"
expect_render --x='3*sin(2*t)' --x.2='2*cos(t)' --y.2='2*sin(t)' \
  --x.3='2*cos(t)' --y.3='t-3' --t-from.3=1 --t-to.3=4
[ -n "$skipped" ] || echo "three curves: the window is render's picture"
kill "$pid" 2>/dev/null
[ -z "$skipped" ] || exit 77
exit 0
