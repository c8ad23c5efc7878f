#!/bin/sh
# "Draw as You Type" in a real X server: with the setting on (Ctrl+Shift+T in the panel), a pause
# in the typing draws what `paramcurve render` writes for the texts typed, and a text that would
# not draw opens no window of any kind, keeps the focus in its edit with the cursor at its end
# (the next key lands after the last one typed) and leaves the picture as it was.
# $2, when given, names a file for a shot of the whole screen after the text that did not draw.
set -u
bin=$1
shot=${2:-}

x_tools="xdotool xwininfo import compare convert"
. "$(dirname "$0")/x_session.sh"

expect_render() {
  "$bin" render "$@" --output="$work/render.png" >/dev/null || fail "render $*"
  convert "$work/render.png" -type TrueColor "PNG24:$work/expected.png"
  wait_for_picture "$work/expected.png" ||
    fail "the plot window differs from render $* in $(cat "$work/ae") pixels"
}

# Every window the X server shows that a window manager would manage, by id: a box would be one
# more. Windows that bypass it (the screen reader's notification below the plot window, which
# comes and goes with every picture, a tooltip) are no box and are left out.
shown_windows() {
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: no' && echo "$w"
  done | sort
}

start_windows
xdotool windowfocus --sync "$panel"
xdotool mousemove --window "$panel" 52 20 click 1
sleep 0.5
xdotool key --clearmodifiers ctrl+shift+t

# Typing that draws: no click of Draw, only the pause.
type_field 111 75 '2*sin(t)'
pointer_away
expect_render --x='2*sin(t)'
echo "typed and paused: the window is render's picture"

# Typing that does not draw: the y equation lacks its closing parenthesis.
before=$(shown_windows)
type_field 111 108 '3*cos(4*t'
pointer_away
sleep 1
[ -n "$shot" ] && import -window root "$shot"
after=$(shown_windows)
[ -n "$before" ] || fail "no window found"
[ "$before" = "$after" ] || fail "a window opened after a text that does not draw: $after"
[ "$(xdotool getwindowfocus)" = "$panel" ] || fail "the panel lost the focus"
expect_render --x='2*sin(t)'
echo "a text that does not draw: no window opened, the picture stays"

# The focus and the cursor are where the typing left them: the parenthesis completes the
# equation, and the pause draws it.
xdotool type --delay 5 ')'
expect_render --x='2*sin(t)' --y='3*cos(4*t)'
echo "typed on where it stopped: drawn"
kill "$pid" 2>/dev/null
exit 0
