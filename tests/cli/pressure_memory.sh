#!/bin/sh
# `render` under an address-space limit (ulimit -v) swept from too small for the loader to map
# the program up to enough: at every limit either the normal result (the very picture rendered
# without a limit) or a clear one-line message with an exit code the README lists (3: the file
# cannot be written, 71: out of memory or the label face would not load) and no file; never a
# crash report, never a partial file or a temporary. Below the loader's own limit the loader
# refuses to start the program (exit 127, its own message), and further down the kernel cannot
# even map the program and its loader and ends the new process with SIGSEGV inside exec (exit
# 139, no message); nothing of the program runs in either, and the sweep accepts them only
# below every limit at which the program itself ran.
# Prints the outcome for each stretch of limits. Only for a build without sanitizers.
# Usage: pressure_memory.sh PARAMCURVE [FROM_KB TO_KB STEP_KB]
set -u
bin=$1
from=${2:-1000}
to=${3:-16000}
step=${4:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"
"$bin" render --output="$work/reference.png" >"$work/reference.out" || {
  echo "FAIL: render without a limit"
  exit 1
}

failed=0
started=no  # whether the loader has ever got as far as refusing or running the program
last=
first_kb=
report() {
  [ -n "$last" ] && echo "  ${first_kb}..${prev_kb} KB: $last"
}
kb=$from
while [ "$kb" -le "$to" ]; do
  rm -rf "$work/out" && mkdir "$work/out"
  was_failed=$failed
  (ulimit -v "$kb" && exec "$bin" render --output="$work/out/plot.png") >"$work/stdout" 2>"$work/stderr"
  rc=$?
  left=$(ls -A "$work/out")
  line=$(head -n 1 "$work/stderr")
  case $rc in
    0)
      outcome="normal result"
      cmp -s "$work/out/plot.png" "$work/reference.png" || { outcome="exit 0 with another picture"; failed=1; }
      cmp -s "$work/stdout" "$work/reference.out" || { outcome="exit 0 with other output"; failed=1; }
      [ "$left" = "plot.png" ] || { outcome="exit 0 leaving: $left"; failed=1; }
      ;;
    139)
      outcome="the kernel ends the process inside exec (SIGSEGV)"
      [ "$started" = no ] || { outcome="exit 139 (a crash): $(tr '\n' ' ' <"$work/stderr")"; failed=1; }
      [ -z "$left" ] || { outcome="$outcome, leaving: $left"; failed=1; }
      ;;
    127)
      outcome="the loader refuses: ${line#*: }"
      # The loader's own fatal messages: a library it cannot map, or the first thread's
      # thread-local storage it cannot allocate.
      case $line in
        *"error while loading shared libraries"* | *"cannot allocate TLS data structures"*) ;;
        *) failed=1 ;;
      esac
      [ -z "$left" ] || { outcome="$outcome, leaving: $left"; failed=1; }
      ;;
    3 | 71)
      outcome="exit $rc: ${line#"$work"/out/}"
      [ "$(wc -l <"$work/stderr")" -eq 1 ] || { outcome="$outcome (not one line)"; failed=1; }
      case $line in "paramcurve: "*) ;; *) failed=1 ;; esac
      [ -z "$left" ] || { outcome="$outcome, leaving: $left"; failed=1; }
      [ -s "$work/stdout" ] && { outcome="$outcome, with stdout"; failed=1; }
      ;;
    *)
      outcome="exit $rc: $(tr '\n' ' ' <"$work/stderr")"
      failed=1
      ;;
  esac
  [ "$rc" -ne 139 ] && started=yes
  if [ "$failed" -ne "$was_failed" ]; then
    echo "FAIL at $kb KB: exit $rc, stderr: $(tr '\n' ' ' <"$work/stderr"), left: $left"
  fi
  # The loader's message names the library it could not map; one stretch for all of them.
  key=$outcome
  case $outcome in "the loader refuses"*) key="the loader refuses" ;; esac
  case $outcome in "exit 3: "* | "exit 71: "*) key=$(echo "$outcome" | sed 's|/[^ ]*||g') ;; esac
  if [ "$key" != "$last" ]; then
    report
    last=$key
    first_kb=$kb
  fi
  prev_kb=$kb
  kb=$((kb + step))
done
report
if [ "$last" != "normal result" ]; then
  echo "the sweep ends below enough memory: raise its upper limit"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "ok" || echo "FAIL"
exit "$failed"
