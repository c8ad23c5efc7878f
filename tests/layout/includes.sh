#!/bin/sh
# The includes of src: no include runs upward through the layers (engine, plane, panel, then
# the command line and the plot document, then the windows, which may start the command line;
# the audio module over the windows), and no two parts include each other, directly or round a loop. A part is a
# folder's header and its source.
set -eu
src=$1
edges=$(mktemp)
trap 'rm -f "$edges" "$edges.loop"' EXIT
status=0

# The folders each folder may include besides itself.
below() {
  case $1 in
    engine) echo "" ;;
    plane) echo "engine" ;;
    panel) echo "engine plane" ;;
    cli | icon | document) echo "engine plane panel" ;;
    gui) echo "engine plane panel cli document" ;;
    audio) echo "gui" ;;
    *) echo "unknown" ;;
  esac
}

for file in "$src"/*/*.cpp "$src"/*/*.h; do
  folder=$(basename "$(dirname "$file")")
  name=$(basename "$file")
  part="$folder/${name%.*}"
  allowed=" $folder $(below "$folder") "
  for target in $(sed -n 's/^#include "\([a-z0-9_]*\/[a-z0-9_]*\)\.h"$/\1/p' "$file"); do
    case $allowed in
      *" ${target%%/*} "*) ;;
      *)
        echo "$folder/$name includes $target.h, a layer above it"
        status=1
        ;;
    esac
    [ "$target" = "$part" ] || echo "$part $target" >>"$edges"
  done
done

# tsort names the parts of a loop on standard error.
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
  echo "parts of src include each other:"
  grep -v '^tsort: .*: input contains a loop:$' "$edges.loop" | sed 's/^tsort: /  /'
  status=1
fi
exit "$status"
