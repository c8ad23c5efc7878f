#!/bin/sh
# The screen reader itself (Orca) over the running program, run by a11y_xvfb.sh. Orca runs
# without a speech server; its debug log holds every line it would speak. For each row of the
# table: the keys pressed (xdotool names, in the window named first), and the words Orca must
# then speak. Fails when Orca is missing or does not start; skips (77) only when another Orca of
# the same user runs and the system allows no private process namespace to keep them apart.
set -u
work=$PARAMCURVE_A11Y_WORK
log=$work/orca.log
skip=77
busy='Another screen reader process is already running for this session'

command -v orca >/dev/null || { echo "FAIL: orca is not installed: run scripts/setup"; exit 1; }

# Orca refuses to start while any other Orca of the same user runs (it looks for one by name
# among all the user's processes, whatever the display or D-Bus session), and ending that one
# (--replace) would end the user's own screen reader. In a PID namespace of its own it sees only
# itself: as root, or through a user namespace that maps the user to itself (the D-Bus buses
# check that a client is who it says). The namespace ends with it.
private=
for way in "unshare --pid --kill-child --mount-proc" \
  "unshare --map-current-user --pid --kill-child --mount-proc"; do
  if $way true >/dev/null 2>&1; then
    private=$way
    break
  fi
done
if [ -z "$private" ] && pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "SKIP: $busy, and this system allows no private PID namespace to start another in"
  exit "$skip"
fi

# Its own settings, in the scratch folder: none of the user's. Orca writes its log through a
# buffer that a quiet moment leaves unwritten; written to a terminal it goes out line by line,
# so it writes to the terminal of `script`, which copies each line to the log at once.
# It speaks English whatever the locale the tests run in, as the table's words are.
# It never reaches a speech server, whatever is installed: with speech-dispatcher's modules and
# audio plug-ins but no sound device, a real server blocks Orca's every call, and Orca then
# answers no key event. The address names a socket that does not exist and the command that
# would start a server there is missing, so Orca finds no server and only logs what it says.
HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
  LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= \
  SPEECHD_ADDRESS="unix_socket:$work/no-speech-server" SPEECHD_CMD="$work/no-speech-dispatcher" \
  script -qfec "$private orca --debug-file=/dev/tty -u '$work/orca'" "$log" >/dev/null 2>&1 \
  </dev/null &
orca=$!
# PARAMCURVE_ORCA_LOG names a file to keep Orca's whole log in, to see what it did between rows.
trap 'kill "$orca" 2>/dev/null; [ -n "${PARAMCURVE_ORCA_LOG:-}" ] && cp "$log" "$PARAMCURVE_ORCA_LOG"' EXIT

# The lines Orca has spoken since the mark.
spoken_since() {
  tail -n +"$1" "$log" 2>/dev/null | grep 'SPEECH OUTPUT:'
}

# What Orca has said since the mark, its utterances joined by spaces, each without its closing
# full stop: a notification is said as its role, a pause, then the label in it.
spoken_words() {
  spoken_since "$1" | sed -n -e "s/.*SPEECH OUTPUT: '\([^']*\)'.*/\1/p" \
    -e 's/.*SPEECH OUTPUT: "\([^"]*\)".*/\1/p' | sed 's/[. ]*$//' | tr '\n' ' '
}

# Waits up to 15 s for Orca to speak the words after line $1 of its log.
expect_words() {
  i=0
  while [ "$i" -lt 150 ]; do
    spoken_words "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

expect_words 1 "Screen reader on" || {
  # Another Orca that started after the look above.
  if [ -z "$private" ] && grep -qF "$busy" "$log"; then
    echo "SKIP: $busy, and this system allows no private PID namespace to start another in"
    exit "$skip"
  fi
  echo "FAIL: Orca did not start"
  tail -n 20 "$log"
  exit 1
}

panel=$(xdotool search --onlyvisible --name '^Control_Panel$' | head -n 1)
plot=$(xdotool search --onlyvisible --name '^Parametric Curve$' | head -n 1)
xdotool windowfocus --sync "$panel"
sleep 1

# window | keys | words spoken. "Draw" has the focus as the panel opens. Keys go to whatever has
# the focus: a dialog or the syntax window opened by the row before takes them. An edit that
# shares its row's label ("x", "K") is spoken by its own name; a row whose keys change nothing
# ("shift") waits for what an animation says by itself. An animation of many frames is left
# out: each frame's events (the field's text, a slider) keep Orca behind for as long as it runs.
table='panel|Return|notification drawn, 501 points
panel|F6|Parametric Curve image
plot|d|notification Curve: x from -3 to 3, y from -3 to 3; closed; stays on the window; crosses the x axis 10 times, the y axis 7 times. x = 3*sin(3*t), y = 3*cos(5*t); x from -4 to 4, y from -4 to 4, t from 0 to 6.2833; 501 points
plot|plus|notification view x from -3.2 to 3.2, y from -3.2 to 3.2
plot|ctrl+z|notification view x from -4 to 4, y from -4 to 4
plot|ctrl+c|notification image copied
plot|t Right|notification point 2 of 501, t 0.0125666, x 0.113073, y 2.99408
plot|Left|first point, point 1 of 501, t 0, x 0, y 3
plot|Left|notification first point
plot|End|last point, point 501 of 501, t 6.2833
plot|Right|notification last point
plot|Escape shift+F10|Save Image
plot|Escape F6|Control Panel frame
panel|Tab Tab|x from text
panel|Tab|x to text
panel|ctrl+shift+s|Save Plot As
panel|Escape|x to text
panel|Tab Tab Tab Tab Tab Tab|x = text
panel|ctrl+a k Return|drawn, 501 points; parameter K added
panel|Tab Tab Tab|parameter K text
panel|Tab Tab|K from text
panel|Tab|K slider
panel|Right|notification K = 0.1
panel|Tab|K to text
panel|shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab|x = text
panel|ctrl+a t Return|parameter K removed
plot|shift+F10|Save Image
plot|Up Up Up Up Up Return|t to
plot|Down|number of segments
plot|Up|t to
plot|Tab Tab Tab|Frames
plot|ctrl+a 3|3
plot|Return|animation ended, t to = 6.2833
plot|shift+F10|Save Image
plot|Up Up Return|Operators, from the tightest
plot|Tab|Messages
plot|Tab|Rose
plot|Tab|Spiral
plot|Tab|Epicycloid
plot|Tab|Operators, from the tightest
plot|shift+Tab|Epicycloid
plot|shift+Tab|Spiral
plot|shift+Tab|Rose
plot|shift+Tab|Messages
plot|shift+Tab|Operators, from the tightest'

failed=0
focused=panel
printf '%s\n' "$table" | {
  while IFS='|' read -r window keys words; do
    # A row's window has the focus already when the row before left it there; otherwise it is
    # focused first, before the mark, so that the keys under test are all that Orca hears.
    if [ "$window" != "$focused" ]; then
      if [ "$window" = plot ]; then target=$plot; else target=$panel; fi
      xdotool windowfocus --sync "$target"
      sleep 1
    fi
    mark=$(($(wc -l <"$log") + 1))
    xdotool key --clearmodifiers $keys
    focused=$window
    case "$keys" in *F6) if [ "$window" = plot ]; then focused=panel; else focused=plot; fi ;; esac
    if expect_words "$mark" "$words"; then
      echo "ok: $keys -> $words"
    else
      echo "FAIL: after $keys in the $window, Orca did not say \"$words\"; it said:"
      spoken_since "$mark" | sed 's/^/  /'
      failed=1
    fi
  done
  exit "$failed"
}
