#!/bin/sh
# The includes of src: no include runs upward through the layers (engine, plane, panel, then
# the command line and the plot document, then the windows, which may start the command line;
# the audio module over the windows), and no two parts include each other, directly or round a
# loop. A part is a folder's header and its source.
# The windows' parts (gui/panel, gui/plot, gui/play, gui/files) include none of each other's
# headers: they meet only through gui/shared (the action table, what they see of the panel, the
# plot window's surface) and the plot document; gui/app, which puts the windows together, may
# include them all.
set -eu
src=$1
edges=$(mktemp)
trap 'rm -f "$edges" "$edges.loop"' EXIT
status=0

# The folders each folder may include besides itself.
core="engine plane panel cli document"
below() {
  case $1 in
    engine) echo "" ;;
    plane) echo "engine" ;;
    panel) echo "engine plane" ;;
    cli | icon | document) echo "engine plane panel" ;;
    launcher) echo "engine plane panel cli" ;;
    gui/shared) echo "$core" ;;
    gui/panel | gui/plot | gui/play | gui/files) echo "$core gui/shared" ;;
    gui/app) echo "$core launcher gui/shared gui/panel gui/plot gui/play gui/files" ;;
    audio) echo "gui/play" ;;
    *) echo "unknown" ;;
  esac
}

for file in $(find "$src" -name '*.cpp' -o -name '*.h' | sort); do
  rel=${file#"$src"/}
  folder=${rel%/*}
  name=${rel##*/}
  part="$folder/${name%.*}"
  allowed=" $folder $(below "$folder") "
  for target in $(sed -n 's/^#include "\([a-z0-9_/]*\)\.h"$/\1/p' "$file"); do
    case $allowed in
      *" ${target%/*} "*) ;;
      *)
        echo "$rel includes $target.h, which its folder may not include"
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
