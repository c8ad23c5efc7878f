#!/bin/sh
# Sixteen `render` processes at once, each rendering its own picture again and again into the
# same regular file, while a reader polls that file: every read is a whole PNG that decodes,
# the file never goes missing, it ends as exactly one of the sixteen pictures, and no
# temporary is left beside it.
# Usage: pressure_concurrent.sh PARAMCURVE PNG_READER [ROUNDS]
set -u
bin=$1
reader=$2
rounds=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

mkdir "$work/out" "$work/expected"
# Sixteen different pictures: the default curve with 1 to 16 times as many lobes in y.
i=1
while [ "$i" -le 16 ]; do
  "$bin" render --y="3*cos($i*t)" --output="$work/expected/$i.png" >/dev/null ||
    fail "render $i alone"
  i=$((i + 1))
done

target=$work/out/plot.png
"$reader" "$target" "$work/stop" >"$work/reader.out" 2>&1 &
reader_pid=$!

i=1
pids=
while [ "$i" -le 16 ]; do
  (
    r=0
    while [ "$r" -lt "$rounds" ]; do
      "$bin" render --y="3*cos($i*t)" --output="$target" >/dev/null 2>>"$work/render.err" ||
        echo "render $i round $r: exit $?" >>"$work/render.fail"
      r=$((r + 1))
    done
  ) &
  pids="$pids $!"
  i=$((i + 1))
done
for p in $pids; do wait "$p"; done
touch "$work/stop"
wait "$reader_pid"
reader_rc=$?

[ -f "$work/render.fail" ] && fail "$(cat "$work/render.fail" "$work/render.err")"
[ "$reader_rc" -eq 0 ] || fail "reader: $(cat "$work/reader.out")"
match=
for f in "$work"/expected/*.png; do
  cmp -s "$f" "$target" && match=$f
done
[ -n "$match" ] || fail "the file is none of the sixteen pictures"
left=$(ls -A "$work/out")
[ "$left" = "plot.png" ] || fail "left beside the file: $left"
echo "ok: $((16 * rounds)) renders, $(cat "$work/reader.out")"
