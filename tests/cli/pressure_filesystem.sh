#!/bin/sh
# `render` onto a file system that is full (of bytes, or of inodes) or mounted read-only: exit
# code 3, one line on stderr naming the file, nothing on stdout, the file as it was before (or
# still absent), and no temporary left behind. The file systems are small tmpfs mounts made in
# a private mount namespace; where the system refuses to make one, the test says why and is
# skipped.
# Usage: pressure_filesystem.sh PARAMCURVE
set -u
bin=$1

if [ -z "${PARAMCURVE_IN_NAMESPACE:-}" ]; then
  export PARAMCURVE_IN_NAMESPACE=1
  for how in "-m" "-Urm"; do
    if unshare $how true 2>/dev/null; then exec unshare $how sh "$0" "$@"; fi
  done
  echo "SKIP: no private mount namespace here (unshare -m and unshare -Urm are refused)"
  exit 77
fi

work=$(mktemp -d)
trap 'umount "$work/fs" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/fs"
failed=0
fail() {
  echo "FAIL ($case): $*"
  failed=1
}

"$bin" render --output="$work/old.png" >/dev/null || { echo "FAIL: render to a plain folder"; exit 1; }

# $1: mount options; $2: whether an earlier picture stands at the target. Leaves a fresh tmpfs
# at $work/fs holding that picture (as plot.png) if asked.
fresh() {
  umount "$work/fs" 2>/dev/null
  if ! mount -t tmpfs -o "$1" tmpfs "$work/fs" 2>"$work/mount.err"; then
    echo "SKIP: cannot mount a tmpfs: $(cat "$work/mount.err")"
    exit 77
  fi
  [ "$2" = yes ] && cp "$work/old.png" "$work/fs/plot.png"
  return 0
}

# Fills the file system's bytes: a file that grows until nothing more fits.
fill_bytes() {
  dd if=/dev/zero of="$work/fs/filler" bs=1024 2>/dev/null
  [ -s "$work/fs/filler" ] || fail "could not fill the file system"
}

# Uses up its inodes: empty files until no more can be made.
fill_inodes() {
  n=0
  while touch "$work/fs/f$n" 2>/dev/null; do n=$((n + 1)); done
}

# Runs render onto the full or read-only file system and checks everything it left.
check() {  # $1: whether an earlier picture stood there
  ls -A "$work/fs" | sort >"$work/before"
  "$bin" render --output="$work/fs/plot.png" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 3 ] || fail "exit code $rc, expected 3"
  [ -s "$work/out" ] && fail "stdout: $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "stderr is not one line: $(cat "$work/err")"
  grep -qF "$work/fs/plot.png" "$work/err" || fail "the message does not name the file: $(cat "$work/err")"
  if [ "$1" = yes ]; then
    cmp -s "$work/old.png" "$work/fs/plot.png" || fail "the earlier picture was changed"
  fi
  ls -A "$work/fs" | sort >"$work/after"
  cmp -s "$work/before" "$work/after" || fail "files changed: $(diff "$work/before" "$work/after" | tr '\n' ' ')"
  [ "$failed" -eq 0 ] && echo "ok ($case): $(cat "$work/err")"
}

case="full of bytes, earlier picture"
fresh size=64k yes
fill_bytes
check yes

case="full of bytes, no earlier picture"
fresh size=64k no
fill_bytes
check no

case="out of inodes, earlier picture"
fresh size=1m,nr_inodes=8 yes
fill_inodes
check yes

case="read-only, earlier picture"
fresh size=1m yes
if mount -o remount,ro "$work/fs" 2>"$work/mount.err"; then
  check yes
else
  echo "SKIP ($case): cannot remount read-only: $(cat "$work/mount.err")"
fi

case="read-only, no earlier picture"
fresh size=1m no
if mount -o remount,ro "$work/fs" 2>"$work/mount.err"; then
  check no
else
  echo "SKIP ($case): cannot remount read-only: $(cat "$work/mount.err")"
fi

exit "$failed"
