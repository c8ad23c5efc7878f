#!/bin/sh
# The installed layout: `cmake --install` into a scratch prefix, then the installed command,
# started through a symbolic link elsewhere, finds the desktop program relative to its own file
# (never through the build folder), and the windows it opens in a real X server (Xvfb) carry the
# application's name "paramcurve". Without the desktop part the command says so clearly.
# Usage: install.sh BUILD_DIR static|shared (how the command line holds the C++ runtime)
set -u
build=$1
runtime=$2

x_tools="xdotool xprop readelf"
. "$(dirname "$0")/x_session.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
for file in bin/paramcurve lib/paramcurve/paramcurve-desktop lib/paramcurve/audio/libparamcurve_audio.so \
  share/applications/paramcurve.desktop; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -e "$prefix/bin/paramcurve-desktop" ] && fail "the desktop part is installed on the PATH"

# One C++ runtime a process: the command line links none of Qt and, built with its own copy of
# the runtime, not the shared one either; the desktop program takes the shared one with Qt.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
needed "$prefix/bin/paramcurve" | grep -q '^libQt6' && fail "the command line links Qt"
if [ "$runtime" = static ]; then
  needed "$prefix/bin/paramcurve" | grep -Eq '^lib(stdc\+\+|gcc_s)\.' &&
    fail "the command line links the shared C++ runtime: $(needed "$prefix/bin/paramcurve" | tr '\n' ' ')"
fi
needed "$prefix/lib/paramcurve/paramcurve-desktop" | grep -q '^libQt6Widgets' ||
  fail "the desktop part does not link Qt Widgets"
# Qt Multimedia is the audio module's alone, loaded when sound is first played: start-up does
# not pay for it.
needed "$prefix/lib/paramcurve/paramcurve-desktop" | grep -q '^libQt6Multimedia' &&
  fail "the desktop part links Qt Multimedia"
needed "$prefix/lib/paramcurve/audio/libparamcurve_audio.so" | grep -q '^libQt6Multimedia' ||
  fail "the audio module does not link Qt Multimedia"

# The command as a distribution would put it on the PATH: a link to it in another folder.
mkdir "$work/path"
ln -s "$prefix/bin/paramcurve" "$work/path/paramcurve"
"$work/path/paramcurve" --version >/dev/null || fail "the installed command line"

PARAMCURVE_STARTUP_T0=$(date +%s%N) "$work/path/paramcurve" 2>"$work/app.err" &
pid=$!
plot=$(timeout 20 xdotool search --sync --onlyvisible --name '^Parametric Curve$' | head -n 1)
[ -n "$plot" ] || fail "no window captioned 'Parametric Curve'"
i=0
until grep -q "both windows painted" "$work/app.err" || [ "$i" -ge 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
grep -q "both windows painted" "$work/app.err" || fail "the windows were not painted"

# The same process now runs the installed desktop part, with the command's own file as argv[0].
exe=$(readlink "/proc/$pid/exe")
[ "$exe" = "$prefix/lib/paramcurve/paramcurve-desktop" ] || fail "the windows run from $exe"
argv0=$(tr '\0' '\n' <"/proc/$pid/cmdline" | head -n 1)
[ "$argv0" = "$prefix/bin/paramcurve" ] || fail "argv[0] of the desktop part is $argv0"
[ "$(cat "/proc/$pid/comm")" = paramcurve ] || fail "the process is named $(cat "/proc/$pid/comm")"
windows=$(xdotool search --pid "$pid" --onlyvisible --name '.')
[ "$(echo "$windows" | wc -w)" -ge 2 ] || fail "the process shows no two windows: $windows"
for win in $windows; do
  class=$(xprop -id "$win" WM_CLASS)
  [ "$class" = 'WM_CLASS(STRING) = "paramcurve", "paramcurve"' ] ||
    fail "window $win: $class, expected \"paramcurve\", \"paramcurve\""
done
# Sound: nothing of it is loaded at start-up; after a Draw, P in the plot window loads the
# installed audio module beside the desktop part (and, without a sound device, says so in a note).
grep -q 'libQt6Multimedia\|libparamcurve_audio' "/proc/$pid/maps" && fail "start-up loads the sound"
panel=$(xdotool search --onlyvisible --name '^Control_Panel$' | head -n 1)
xdotool mousemove --window "$panel" 52 20 click 1
xdotool windowfocus --sync "$plot"
xdotool key --clearmodifiers p
i=0
until grep -q "$prefix/lib/paramcurve/audio/libparamcurve_audio.so" "/proc/$pid/maps" || [ "$i" -ge 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
grep -q "$prefix/lib/paramcurve/audio/libparamcurve_audio.so" "/proc/$pid/maps" ||
  fail "P did not load the installed audio module"
kill "$pid"
wait "$pid" 2>/dev/null
pid=

# The desktop part missing: a clear message and the no-display code, the command line unharmed.
rm "$prefix/lib/paramcurve/paramcurve-desktop"
"$work/path/paramcurve" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 69 ] || { cat "$work/err"; fail "without the desktop part: exit code $rc, expected 69"; }
grep -q "desktop program is not installed completely" "$work/err" ||
  { cat "$work/err"; fail "without the desktop part: no clear message"; }
"$work/path/paramcurve" render --output="$work/plot.png" >/dev/null ||
  fail "render without the desktop part"
echo "ok"
