#!/bin/sh
# Without a display the desktop program says so and ends with code 69, whether no display is
# set at all or the one that is set does not answer; Qt never aborts with its own error. With
# arguments the program is the command line and needs no display.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

check() {  # $1: what; then the command
  what=$1
  shift
  "$@" >"$work/out" 2>"$work/err"
  rc=$?
  if [ "$rc" -ne 69 ]; then
    echo "FAIL ($what): exit code $rc, expected 69"; cat "$work/err"; fail=1; return
  fi
  for needle in "cannot open the windows" "xvfb-run paramcurve" "paramcurve render --output=plot.png"; do
    if ! grep -qF "$needle" "$work/err"; then
      echo "FAIL ($what): message lacks '$needle'"; cat "$work/err"; fail=1
    fi
  done
  if grep -q "Reinstalling the application" "$work/err"; then
    echo "FAIL ($what): Qt's own error got through"; cat "$work/err"; fail=1
  fi
}

check "no display set" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin"
check "empty display" env -u QT_QPA_PLATFORM DISPLAY= WAYLAND_DISPLAY= "$bin"
# A display number that nothing serves (no X server listens on :4987).
check "display not answering" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4987 "$bin"

if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" render --output="$work/plot.png" \
    >"$work/out" 2>"$work/err"; then
  echo "FAIL: render without a display"; cat "$work/err"; fail=1
elif [ ! -s "$work/plot.png" ]; then
  echo "FAIL: render wrote no image"; fail=1
fi

# The command line shares the executable: it must not even load Qt's libraries, which would
# cost every run more than drawing does. The windows are a separate executable, started in its
# place.
if readelf -d "$bin" | grep NEEDED | grep -q 'libQt6'; then
  echo "FAIL: the executable links Qt"; fail=1
fi

[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
