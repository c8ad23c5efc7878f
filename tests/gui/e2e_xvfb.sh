#!/bin/sh
# The real program in a real X server: both windows appear with their captions, the plot window
# starts white, a click on "Draw" shows exactly the picture that `paramcurve render` writes for
# the default fields, the wheel, a drag and a rubber band change the view, the picture on screen,
# a PNG saved through the dialog and the image copied to the clipboard are each what `render`
# writes for the texts the panel then shows, and "Exit" ends the program. Xvfb runs no window manager, so the windows
# have no frames and a window's image is its client area.
set -u
bin=$1

x_tools="xdotool import compare convert xclip"
. "$(dirname "$0")/x_session.sh"

"$bin" render --output="$work/render.png" || fail "render"
convert "$work/render.png" -type TrueColor "PNG24:$work/expected.png"
convert -size 500x500 xc:white -type TrueColor "PNG24:$work/white.png"

start_windows

# The panel opens with the input focus (on "Draw"), though no window manager hands it out.
i=0
while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$panel" ] && [ "$i" -lt 50 ]; do
  sleep 0.1
  i=$((i + 1))
done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ] || fail "the panel does not have the input focus"

wait_for_picture "$work/white.png" || fail "the plot window is not white at start ($(cat "$work/ae") pixels differ)"

# "Draw": Button1 lies at (20, 7), 65 x 26, in the panel's client area.
xdotool mousemove --window "$panel" 52 20 click 1
if ! wait_for_picture "$work/expected.png"; then
  cp "$work/now.png" plot.actual.png 2>/dev/null
  fail "the plot window differs from render in $(cat "$work/ae") pixels (see plot.actual.png)"
fi

# Renders what the panel's fields now say into $1, as 24-bit RGB; the scale texts are left in
# $scale.
render_panel() {
  xdotool windowfocus --sync "$panel"
  eq1=$(read_field 111 75)
  eq2=$(read_field 111 108)
  x1=$(read_field 59 166)
  x2=$(read_field 111 166)
  y1=$(read_field 59 198)
  y2=$(read_field 111 198)
  t1=$(read_field 59 231)
  t2=$(read_field 111 231)
  seg=$(read_field 59 264)
  scale="$x1 $x2 $y1 $y2"
  pointer_away
  "$bin" render --x="$eq1" --y="$eq2" --x-from="$x1" --x-to="$x2" --y-from="$y1" --y-to="$y2" \
    --t-from="$t1" --t-to="$t2" --segments="$seg" --output="$work/panel.png" >/dev/null ||
    fail "render of the panel's texts"
  convert "$work/panel.png" -type TrueColor "PNG24:$1"
}

# Differing pixels of two images, after both are made 24-bit RGB.
same_picture() {
  convert "$1" -type TrueColor "PNG24:$work/a.png" &&
    convert "$2" -type TrueColor "PNG24:$work/b.png" &&
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>"$work/ae"
}

# One wheel notch up over (100, 400) zooms in about it; a drag by (50, 30) pans.
xdotool mousemove --window "$plot" 100 400 click 4
xdotool mousemove --window "$plot" 200 200 mousedown 1
xdotool mousemove --window "$plot" 220 210
xdotool mousemove --window "$plot" 240 220
xdotool mousemove --window "$plot" 250 230 mouseup 1
pointer_away
render_panel "$work/explored.png"
[ "$scale" = "-4.32 2.08 -3.296 3.104" ] || fail "after the wheel and the drag the scale fields say $scale"
if ! wait_for_picture "$work/explored.png"; then
  cp "$work/now.png" plot.actual.png 2>/dev/null
  fail "after the wheel and the drag the plot differs from render in $(cat "$work/ae") pixels"
fi

# "Save Image..." (Ctrl+E) through the dialog, into a new file.
answer_file_dialog ctrl+e "Save Image" "$work/saved.png"
i=0
while [ ! -s "$work/saved.png" ] && [ "$i" -lt 50 ]; do
  sleep 0.1
  i=$((i + 1))
done
[ -s "$work/saved.png" ] || fail "the dialog saved no $work/saved.png"
same_picture "$work/saved.png" "$work/explored.png" ||
  fail "the saved PNG differs from render in $(cat "$work/ae") pixels"

# "Copy Image" (Ctrl+C): the clipboard holds the picture.
printf 'none' | xclip -selection clipboard
xdotool windowfocus --sync "$plot"
xdotool key --clearmodifiers ctrl+c
i=0
until xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx 'image/png'; do
  [ "$i" -lt 50 ] || fail "the clipboard holds no PNG image after Ctrl+C"
  sleep 0.1
  i=$((i + 1))
done
xclip -o -selection clipboard -t image/png >"$work/clip.png" 2>/dev/null ||
  fail "the clipboard's PNG image cannot be read"
same_picture "$work/clip.png" "$work/explored.png" ||
  fail "the copied image differs from render in $(cat "$work/ae") pixels"

# Shift and a drag: a rubber band, and on release the view is the rectangle.
xdotool mousemove --window "$plot" 100 100 keydown shift mousedown 1
xdotool mousemove --window "$plot" 200 150
xdotool mousemove --window "$plot" 300 200
sleep 0.3
[ -n "${PARAMCURVE_E2E_SHOTS:-}" ] && import -window root "$PARAMCURVE_E2E_SHOTS/explore-rubber-band.png"
xdotool mouseup 1 keyup shift
xdotool mousemove --window "$plot" 180 330
sleep 0.3
[ -n "${PARAMCURVE_E2E_SHOTS:-}" ] && import -window root "$PARAMCURVE_E2E_SHOTS/explore-pointer-coordinates.png"
pointer_away
render_panel "$work/band.png"
[ "$scale" = "-3.04 -0.48 0.544 1.824" ] || fail "after the rubber band the scale fields say $scale"
wait_for_picture "$work/band.png" ||
  fail "after the rubber band the plot differs from render in $(cat "$work/ae") pixels"

# "Copy as Command" from the context menu: the line, run by a shell, writes the picture on screen.
printf 'none' | xclip -selection clipboard
xdotool mousemove --window "$plot" 250 250 click 3
sleep 0.5
xdotool key Down Down Down Return
i=0
until xclip -o -selection clipboard 2>/dev/null | grep -q '^paramcurve render '; do
  [ "$i" -lt 50 ] || fail "no render line on the clipboard after Copy as Command"
  sleep 0.1
  i=$((i + 1))
done
line=$(xclip -o -selection clipboard)
pointer_away
program=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
(cd "$work" && eval "\"\$program\" ${line#paramcurve }" >/dev/null) ||
  fail "the copied line failed: $line"
same_picture "$work/plot.png" "$work/band.png" ||
  fail "the copied line draws a picture that differs in $(cat "$work/ae") pixels: $line"

# A Draw that ends with a message: once its box is closed, the window shows what `render` writes
# for the same texts (the cleared plot with its axes), not the curve drawn before.
xdotool windowfocus --sync "$panel"
xdotool mousemove --window "$panel" 111 108 click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 'sqrt(t-3)'
xdotool key --clearmodifiers Return
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Error$' | head -n 1)
[ -n "$box" ] || fail "no error box after a Draw with a domain error"
xdotool windowfocus --sync "$box"
xdotool key --clearmodifiers Return
pointer_away
"$bin" render --x="$eq1" --y='sqrt(t-3)' --x-from="$x1" --x-to="$x2" --y-from="$y1" \
  --y-to="$y2" --t-from="$t1" --t-to="$t2" --segments="$seg" --output="$work/failed.png" \
  >/dev/null 2>&1
[ $? -eq 1 ] || fail "render of the failing texts did not end with a message"
convert "$work/failed.png" -type TrueColor "PNG24:$work/failed24.png"
if ! wait_for_picture "$work/failed24.png"; then
  cp "$work/now.png" plot.actual.png 2>/dev/null
  fail "after a failed Draw the plot differs from render in $(cat "$work/ae") pixels"
fi

# "Exit": Button2 lies at (98, 7), 59 x 26.
xdotool mousemove --window "$panel" 127 20 click 1
i=0
while kill -0 "$pid" 2>/dev/null && [ "$i" -lt 50 ]; do
  sleep 0.1
  i=$((i + 1))
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after Exit"
wait "$pid"
rc=$?
pid=
[ "$rc" -eq 0 ] || fail "the program ended with code $rc after Exit"
echo "ok"
