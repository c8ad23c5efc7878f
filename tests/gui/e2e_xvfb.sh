#!/bin/sh
# The real program in a real X server: both windows appear with their captions, the plot window
# starts white, a click on "Draw" shows exactly the picture that `paramcurve render` writes for
# the default fields, and "Exit" ends the program. Xvfb runs no window manager, so the windows
# have no frames and a window's image is its client area.
set -u
bin=$1

if [ -z "${PARAMCURVE_E2E_IN_XVFB:-}" ]; then
  for tool in xvfb-run xdotool import compare convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup"; exit 1; }
  done
  PARAMCURVE_E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM

fail() {
  echo "FAIL: $*"
  [ -f "$work/app.err" ] && cat "$work/app.err"
  exit 1
}

# The plot window's client area, as 24-bit RGB.
shoot() {
  import -window "$plot" "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -crop 500x500+0+0 +repage -type TrueColor "PNG24:$1"
}

# Waits until the plot window shows exactly the given image; the differing pixel count is left
# in $work/ae.
wait_for_picture() {
  i=0
  while [ "$i" -lt 50 ]; do
    if shoot "$work/now.png" &&
      compare -metric AE "$work/now.png" "$1" null: 2>"$work/ae"; then
      return 0
    fi
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

"$bin" render --output="$work/render.png" || fail "render"
convert "$work/render.png" -type TrueColor "PNG24:$work/expected.png"
convert -size 500x500 xc:white -type TrueColor "PNG24:$work/white.png"

"$bin" 2>"$work/app.err" &
pid=$!
plot=$(timeout 20 xdotool search --sync --onlyvisible --name '^Parametric Curve$' | head -n 1)
[ -n "$plot" ] || fail "no window captioned 'Parametric Curve'"
panel=$(timeout 20 xdotool search --sync --onlyvisible --name '^Control_Panel$' | head -n 1)
[ -n "$panel" ] || fail "no window captioned 'Control_Panel'"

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
