#!/bin/sh
# Closing the windows of the real program in a real X server, by the close request that a
# window manager sends (WM_DELETE_WINDOW, sent by stress_close_request since Xvfb has no
# window manager) and by "Exit", with and without a message box open. Each case starts the
# program afresh; every wait is bounded by a 30 s watchdog, so a hang fails the case.
#
#   case                         box open      what is done                 outcome
#   close-plot                   none          close request to the plot    the program ends, code 0
#   close-panel                  none          close request to the panel   the panel hides; the plot
#                                                                           stays and the program runs;
#                                                                           closing the plot then ends it
#   exit                         none          "Exit"                       the plot hides, the program
#                                                                           ends, code 0
#   box-close-plot               error box     close request to the plot    nothing: the box and both
#                                                                           windows stay (the box disables
#                                                                           the other windows); once the
#                                                                           box is closed, closing the
#                                                                           plot ends the program
#   box-close-panel              error box     close request to the panel   nothing, and nothing later
#                                                                           once the box is closed
#   box-exit                     error box     click on "Exit"              nothing; "Exit" works once
#                                                                           the box is closed
#   box-close-box                error box     close request to the box     the box closes as by "OK";
#                                                                           the program goes on, and a
#                                                                           second "Draw" shows the box
#                                                                           again
#   report-close-plot            fault report  close request to the plot    nothing, as for the error box
#
# Usage: stress_close.sh PARAMCURVE STRESS_CLOSE_REQUEST
set -u
bin=$1
close_request=$2

x_tools="xdotool xwininfo"
. "$(dirname "$0")/x_session.sh"
failed=0
name=

fail() {
  echo "FAIL ($name): $*"
  [ -s "$work/app.err" ] && sed 's/^/  app: /' "$work/app.err"
  failed=1
  case_failed=1
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  pid=
  return 1
}

# Waits up to 30 s (the watchdog) for a condition given as a command.
until_true() {
  i=0
  while ! "$@"; do
    [ "$i" -ge 300 ] && return 1
    sleep 0.1
    i=$((i + 1))
  done
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
not_viewable() { ! viewable "$1"; }
ended() { ! kill -0 "$pid" 2>/dev/null; }
find_window() { timeout 30 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

start() {
  : >"$work/app.err"
  "$bin" 2>"$work/app.err" &
  pid=$!
  plot=$(find_window '^Parametric Curve$')
  panel=$(find_window '^Control_Panel$')
  [ -n "$plot" ] && [ -n "$panel" ] || fail "the windows did not appear"
}

# Clicks in the panel's client area.
click_panel() { xdotool mousemove --window "$panel" "$1" "$2" click 1; }
click_draw() { click_panel 52 20; }
click_exit() { click_panel 127 20; }

# Types a text into the edit at the given place, replacing what it held.
type_into() {
  click_panel "$1" "$2"
  xdotool key ctrl+a
  xdotool type -- "$3"
}

# Opens the error box ("(" does not compile) or the fault report (0 segments).
open_box() {
  case $1 in
    error) type_into 111 75 "(" && title='^Error$' ;;
    fault) type_into 59 264 "0" && title="^$(basename "$bin")\$" ;;
  esac
  click_draw
  box=$(find_window "$title")
  [ -n "$box" ] || fail "no $1 box"
}

# The program has ended by itself with code 0, and said nothing of a crash.
expect_end() {
  until_true ended || { fail "the program did not end"; return 1; }
  wait "$pid"
  rc=$?
  pid=
  [ "$rc" -eq 0 ] || { fail "the program ended with code $rc"; return 1; }
}

# The program still runs a while after the request, with these windows shown.
expect_running() {
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { fail "the program ended"; return 1; }
  for w in "$@"; do
    viewable "$w" || { fail "window $w is no longer shown"; return 1; }
  done
}

run_case() {
  name=$1
  case_failed=0
  start || return
  case $name in
    close-plot)
      "$close_request" "$plot" && expect_end
      ;;
    close-panel)
      "$close_request" "$panel" &&
        until_true not_viewable "$panel" &&
        expect_running "$plot" &&
        "$close_request" "$plot" && expect_end
      ;;
    exit)
      click_exit && until_true not_viewable "$plot" && expect_end
      ;;
    box-close-plot)
      open_box error &&
        "$close_request" "$plot" && expect_running "$box" "$plot" "$panel" &&
        "$close_request" "$box" && until_true not_viewable "$box" &&
        expect_running "$plot" "$panel" &&
        "$close_request" "$plot" && expect_end
      ;;
    box-close-panel)
      open_box error &&
        "$close_request" "$panel" && expect_running "$box" "$plot" "$panel" &&
        "$close_request" "$box" && until_true not_viewable "$box" &&
        expect_running "$plot" "$panel" &&
        click_exit && expect_end
      ;;
    box-exit)
      open_box error &&
        click_exit && expect_running "$box" "$plot" "$panel" &&
        "$close_request" "$box" && until_true not_viewable "$box" &&
        click_exit && expect_end
      ;;
    box-close-box)
      open_box error &&
        "$close_request" "$box" && until_true not_viewable "$box" &&
        expect_running "$plot" "$panel" &&
        click_draw && box=$(find_window '^Error$') && [ -n "$box" ] &&
        "$close_request" "$box" && until_true not_viewable "$box" &&
        click_exit && expect_end
      ;;
    report-close-plot)
      open_box fault &&
        "$close_request" "$plot" && expect_running "$box" "$plot" "$panel" &&
        "$close_request" "$box" && until_true not_viewable "$box" &&
        "$close_request" "$plot" && expect_end
      ;;
  esac
  status=$?
  [ "$status" -ne 0 ] && [ "$case_failed" -eq 0 ] && fail "a step failed"
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    pid=
  fi
  [ "$case_failed" -eq 0 ] && echo "ok ($name)"
}

for c in close-plot close-panel exit box-close-plot box-close-panel box-exit box-close-box \
  report-close-plot; do
  run_case "$c"
done
exit "$failed"
