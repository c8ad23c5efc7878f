# Sourced by the tests that run the real program in a real X server, once they run inside their
# own Xvfb: a scratch folder in $work, and the program started in the background (its process id
# in $pid) ended with the script, however the script ends. Qt is left to find the X server: an
# offscreen platform inherited from ctest would hide the very windows under test.
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
