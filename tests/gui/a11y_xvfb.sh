#!/bin/sh
# What a screen reader finds in the real program: a real X server (Xvfb), a D-Bus session with
# the accessibility bus, and the program with Qt's accessibility on. $2 is the check to run
# against it (a Python script over AT-SPI, or the screen reader itself), given the program's
# process id; $3, when given, names a file for a shot of the whole screen at the end.
# PARAMCURVE_XVFB_SCREEN, when set, is the screen's size (WIDTHxHEIGHT) instead of 1280x1024.
set -u
bin=$1
check=$2
shot=${3:-}

if [ -z "${PARAMCURVE_E2E_IN_XVFB:-}" ]; then
  for tool in xvfb-run dbus-run-session xdotool import /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup"; exit 1; }
  done
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "missing pyatspi: run scripts/setup"; exit 1; }
  screen=${PARAMCURVE_XVFB_SCREEN:-1280x1024}
  PARAMCURVE_E2E_IN_XVFB=1 PARAMCURVE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 ${screen}x24" \
    dbus-run-session -- sh "$0" "$@"
fi

. "$(dirname "$0")/x_session.sh"

# The accessibility bus, started at once rather than when the first client asks for it.
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/bus.err" &
bus=$!
trap 'cleanup; kill "$bus" 2>/dev/null' EXIT
sleep 0.5

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export PARAMCURVE_A11Y_WORK="$work"
"$bin" 2>"$work/app.err" &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Parametric Curve$' >/dev/null ||
  { echo "FAIL: no plot window"; cat "$work/app.err"; exit 1; }

"$check" "$pid"
status=$?
[ -n "$shot" ] && import -window root "$shot"
# 77: the check could not run here, and says why.
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || cat "$work/app.err"
exit "$status"
