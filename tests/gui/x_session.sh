# Sourced first by the tests that run the real program in a real X server. Outside one it checks
# the tools the test names in $x_tools and runs the test again inside its own Xvfb; inside, it
# gives a scratch folder in $work, ends the program started in the background (its process id
# in $pid) with the script however the script ends, and a fail() that says why and shows what
# the program wrote to $work/app.err. Qt is left to find the X server: an offscreen platform
# inherited from ctest would hide the very windows under test.
if [ -z "${PARAMCURVE_IN_XVFB:-}" ]; then
  for tool in xvfb-run ${x_tools:-}; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup"; exit 1; }
  done
  PARAMCURVE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi

work=$(mktemp -d)
# The program's settings (Fit Picture to Window) start afresh in the scratch folder, never the
# user's.
XDG_CONFIG_HOME=$work/config
export XDG_CONFIG_HOME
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

# Starts the program under test ($bin, with these arguments) and finds its two windows by their
# captions: $plot and $panel. A plot file open puts its name before the plot window's caption.
start_windows() {
  "$bin" "$@" 2>"$work/app.err" &
  pid=$!
  plot=$(timeout 20 xdotool search --sync --onlyvisible --name 'Parametric Curve$' | head -n 1)
  [ -n "$plot" ] || fail "no window captioned 'Parametric Curve'"
  panel=$(timeout 20 xdotool search --sync --onlyvisible --name '^Control_Panel$' | head -n 1)
  [ -n "$panel" ] || fail "no window captioned 'Control_Panel'"
}

# The plot window's client area, as 24-bit RGB. Xvfb runs no window manager, so a window has no
# frame and its image is its client area.
shoot() {
  import -window "$plot" "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -crop 500x500+0+0 +repage -type TrueColor "PNG24:$1"
}

# Waits until the plot window shows exactly the given image (24-bit RGB); the differing pixel
# count is left in $work/ae.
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

# The pointer away from both windows, so that nothing it shows lies over the plot.
pointer_away() {
  xdotool mousemove 1270 1010
  sleep 0.3
}

# A panel field's text at a point of the panel, read as a user would: select all, copy, and read
# the clipboard.
read_field() {
  printf 'none' | xclip -selection clipboard
  xdotool mousemove --window "$panel" "$1" "$2" click 1
  xdotool key --clearmodifiers ctrl+a ctrl+c
  i=0
  while [ "$(xclip -o -selection clipboard 2>/dev/null)" = none ] && [ "$i" -lt 50 ]; do
    sleep 0.1
    i=$((i + 1))
  done
  xclip -o -selection clipboard
}

# Types a text over the whole of the panel field at a point.
type_field() {
  xdotool mousemove --window "$panel" "$1" "$2" click 1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$3"
}

# Presses a key in the plot window that opens a file dialog captioned $2 and answers it with the
# path $3.
answer_file_dialog() {
  xdotool windowfocus --sync "$plot"
  xdotool key --clearmodifiers "$1"
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^$2\$" | head -n 1)
  [ -n "$dialog" ] || fail "no window captioned '$2' after $1"
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$3"
  xdotool key --clearmodifiers Return
}
