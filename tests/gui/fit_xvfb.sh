#!/bin/sh
# The plot window resized through a real window manager (openbox in Xvfb). With "Fit Picture to
# Window" off (as a fresh program starts), a resize leaves the window at 500 x 500. Once Ctrl+Shift+F
# turns it on, each resize draws the picture at the window's new size: the window then shows
# exactly what `paramcurve render --size=WxH` writes for the same texts.
# $2, when given, names a file for a shot of the whole screen after the last resize.
set -u
bin=$1
shot=${2:-}

x_tools="xdotool import compare convert openbox"
. "$(dirname "$0")/x_session.sh"

openbox >/dev/null 2>&1 &
wm=$!
trap 'cleanup; kill "$wm" 2>/dev/null' EXIT
sleep 0.5

# A command line that does not yet take --size leaves nothing to compare with: the window is
# still resized through every step, and the test ends as skipped (77).
skipped=
"$bin" render --size=300x200 --output="$work/probe.png" >/dev/null 2>&1 || skipped=yes

# The plot window's client area as WIDTHxHEIGHT, as the X server has it.
client_size() {
  xwininfo -id "$plot" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# The picture of the plot window, the whole client area, as 24-bit RGB.
shoot_client() {
  import -window "$plot" "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -type TrueColor "PNG24:$1"
}

# Resizes the plot window as a user's drag through the window manager would end, and waits until
# it shows render's picture of its new size.
resize_and_compare() {
  xdotool windowsize "$plot" "$1" "$2"
  sleep 0.3
  pointer_away
  size=$(client_size)
  [ "$size" = "$1x$2" ] || fail "the window is $size after a resize to $1x$2 with Fit on"
  if [ -n "$skipped" ]; then
    sleep 1
    return 0
  fi
  "$bin" render --size="$size" --output="$work/render.png" >/dev/null || fail "render --size=$size"
  convert "$work/render.png" -type TrueColor "PNG24:$work/expected.png"
  i=0
  while [ "$i" -lt 50 ]; do
    shoot_client "$work/now.png" &&
      compare -metric AE "$work/now.png" "$work/expected.png" null: 2>"$work/ae" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  cp "$work/now.png" fit.actual.png 2>/dev/null
  fail "the window at $size differs from render --size=$size in $(cat "$work/ae") pixels"
}

start_windows
xdotool mousemove --window "$panel" 52 20 click 1
sleep 0.5

# Fit off: the window manager cannot resize the window.
xdotool windowsize "$plot" 700 400
sleep 0.5
[ "$(client_size)" = 500x500 ] || fail "with Fit off the window became $(client_size)"

# Fit on: the window follows, and the picture with it.
xdotool windowactivate --sync "$plot" 2>/dev/null || xdotool windowfocus --sync "$plot"
xdotool key --clearmodifiers ctrl+shift+f
sleep 0.3
resize_and_compare 640 360
resize_and_compare 420 560
[ -n "$shot" ] && import -window root "$shot"
[ -n "$skipped" ] || echo "Fit on: the window at each size is render's picture"
kill "$pid" 2>/dev/null
[ -z "$skipped" ] || exit 77
exit 0
