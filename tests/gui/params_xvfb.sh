#!/bin/sh
# The parameters' rows in a real X server: equations that read R and K give the panel two rows;
# a drag of K's slider redraws as it moves, and once it is let go the picture on screen is what
# `paramcurve render` writes for the texts the panel then holds; one Ctrl+Z takes the drag back.
# $2, when given, names a file for a shot of the whole screen.
set -u
bin=$1
shot=${2:-}

x_tools="xdotool import compare convert xclip"
. "$(dirname "$0")/x_session.sh"

start_windows
xdotool windowfocus --sync "$panel"

type_field 111 75 '3*sin(3*t)+k/5'
type_field 111 108 '3*cos(5*t)*(1+r/10)'
xdotool mousemove --window "$panel" 52 20 click 1
sleep 1

# R's row first (at 325), then K's (at 401); a row's slider lies 27 below its top, from x 50.
height=$(xdotool getwindowgeometry "$panel" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
[ "$height" -gt 400 ] || fail "the panel did not grow for two rows (height $height)"

xdotool mousemove --window "$panel" 54 438 mousedown 1
for x in 60 70 80 90 100 110; do
  xdotool mousemove --window "$panel" "$x" 438
  sleep 0.05
done
xdotool mouseup 1
sleep 1
[ -n "$shot" ] && import -window root "$shot"

k=$(read_field 85 413)
r=$(read_field 85 337)
[ "$k" != "0" ] || fail "the drag wrote nothing into K's field"
xdotool mousemove 1270 1010
sleep 0.3
"$bin" render --x='3*sin(3*t)+k/5' --y='3*cos(5*t)*(1+r/10)' --param-K="$k" --param-R="$r" \
  --output="$work/render.png" >/dev/null || fail "render of the panel's texts"
convert "$work/render.png" -type TrueColor "PNG24:$work/expected.png"
i=0
while [ "$i" -lt 30 ]; do
  import -window "$plot" "$work/now.png" 2>/dev/null &&
    convert "$work/now.png" -crop 500x500+0+0 +repage -type TrueColor "PNG24:$work/now24.png" &&
    compare -metric AE "$work/now24.png" "$work/expected.png" null: 2>"$work/ae" && break
  sleep 0.1
  i=$((i + 1))
done
[ "$i" -lt 30 ] || fail "the plot window differs from render (K=$k, R=$r) in $(cat "$work/ae") pixels"
echo "K=$k R=$r: the window is render's picture"

# The whole drag is one step back: Ctrl+Z in the plot returns K to the value before it.
xdotool windowactivate --sync "$plot" 2>/dev/null || xdotool windowfocus --sync "$plot"
xdotool mousemove --window "$plot" 250 250 key --clearmodifiers ctrl+z
sleep 0.5
xdotool windowfocus --sync "$panel"
k=$(read_field 85 413)
[ "$k" = "0" ] || fail "Ctrl+Z after the drag left K at $k, not 0"
echo "one Ctrl+Z took the drag back"
kill "$pid" 2>/dev/null
exit 0
