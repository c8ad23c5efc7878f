#!/bin/sh
# Plot files in a real X server: `paramcurve FILE` opens the windows with the file's texts drawn
# and its name in the plot window's title; an edit marks the title, "Draw" draws it, and Ctrl+S
# in the panel writes the file that `render` writes for those texts; "Open Plot..." (Ctrl+O)
# opens a second file through the dialog, and one Ctrl+Z in the plot returns to the first.
set -u
bin=$1

x_tools="xdotool import compare convert xclip cmp"
. "$(dirname "$0")/x_session.sh"

# Waits until the plot window's title is $1.
wait_for_title() {
  i=0
  while [ "$(xdotool getwindowname "$plot" 2>/dev/null)" != "$1" ] && [ "$i" -lt 50 ]; do
    sleep 0.1
    i=$((i + 1))
  done
  title=$(xdotool getwindowname "$plot" 2>/dev/null)
  [ "$title" = "$1" ] || fail "the plot window's title is '$title', not '$1'"
}

# The picture that `render` writes for these options, as 24-bit RGB, into $1.
expect() {
  out=$1
  shift
  "$bin" render "$@" --output="$work/expected.png" >/dev/null || fail "render $*"
  convert "$work/expected.png" -type TrueColor "PNG24:$out"
}

first=$work/lissajous.pcurve
second=$work/spiral.pcurve
"$bin" render --x='3*sin(k*t)' --y='3*cos(5*t)' --param-K=2 --no-axes --output="$first" ||
  fail "render into a plot file"
"$bin" render --x='t*cos(t)/3' --y='t*sin(t)/3' --t-to=12 --output="$second" ||
  fail "render into a second plot file"

start_windows "$first"
wait_for_title "lissajous.pcurve - Parametric Curve"
expect "$work/first.png" --plot="$first"
wait_for_picture "$work/first.png" ||
  fail "the opened file's picture differs from render in $(cat "$work/ae") pixels"

# The segment count (at (59, 264) in the panel) edited: the title marks it; "Draw" draws it.
xdotool windowfocus --sync "$panel"
type_field 59 264 "300"
wait_for_title "*lissajous.pcurve - Parametric Curve"
xdotool mousemove --window "$panel" 52 20 click 1
pointer_away
expect "$work/edited.png" --plot="$first" --segments=300
wait_for_picture "$work/edited.png" ||
  fail "after the edit the plot differs from render in $(cat "$work/ae") pixels"

# Ctrl+S in the panel saves over the file: render's plot file of the same texts, byte for byte.
xdotool windowfocus --sync "$panel"
xdotool key --clearmodifiers ctrl+s
wait_for_title "lissajous.pcurve - Parametric Curve"
"$bin" render --x='3*sin(k*t)' --y='3*cos(5*t)' --param-K=2 --no-axes --segments=300 \
  --output="$work/expected-save.pcurve" || fail "render of the saved texts"
cmp "$first" "$work/expected-save.pcurve" || fail "the saved file differs from render's"

# "Open Plot..." through the dialog; then one step back in the plot is the first file's picture.
answer_file_dialog ctrl+o "Open Plot" "$second"
wait_for_title "spiral.pcurve - Parametric Curve"
pointer_away
expect "$work/second.png" --plot="$second"
wait_for_picture "$work/second.png" ||
  fail "the second file's picture differs from render in $(cat "$work/ae") pixels"
xdotool windowfocus --sync "$plot"
xdotool mousemove --window "$plot" 250 250 key --clearmodifiers ctrl+z
pointer_away
wait_for_picture "$work/edited.png" ||
  fail "Ctrl+Z after opening did not return to the picture before it ($(cat "$work/ae") pixels)"
wait_for_title "*spiral.pcurve - Parametric Curve"
echo "opened, drew, saved and opened again: every picture is render's"
exit 0
