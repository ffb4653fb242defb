#!/usr/bin/env bash
# Checks that every include of the program's sources points down the library order of
# docs/architecture.md, and that the Qt-free libraries include nothing of Qt.
# Usage: includes.sh SOURCE_ROOT
set -euo pipefail
cd "$1"

# What a folder's files may include of the program's own folders, itself first.
declare -A allowed=(
  [chart/data]="chart/data"
  [chart/scale]="chart/scale"
  [chart/view]="chart/view chart/scale chart/data"
  [chart/paint]="chart/paint chart/view chart/scale chart/data"
  [chart]="chart chart/paint chart/view chart/scale chart/data"
  [chartfile/numbertext]="chartfile/numbertext"
  [chartfile/textfile]="chartfile/textfile"
  [chartfile/timetext]="chartfile/timetext"
  [chartfile]="chartfile chartfile/textfile chartfile/numbertext chartfile/timetext"
  [curves]="curves"
  [app]="app chartfile chartfile/textfile chartfile/numbertext chartfile/timetext chart chart/paint chart/view chart/scale chart/data curves"
)
qt_free=(chart/data chart/scale chartfile chartfile/numbertext chartfile/textfile chartfile/timetext curves)

status=0
for folder in "${!allowed[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r included; do
      target=$(dirname "$included")
      if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
        echo "$file includes $included: $folder may include only ${allowed[$folder]}"
        status=1
      fi
    done < <(sed -n 's/^#include "\(.*\)"/\1/p' "$file")
  done
done
# A file and its header are one unit; units that include each other round a circle must be no
# more than two (a header and the implementation of what it calls back).
edges=$(for folder in "${!allowed[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    sed -n 's/^#include "\(.*\)\.h"/\1/p' "$file" | sed "s|^|${file%.*} |"
  done
done)
circles=$(awk '
  $1 != $2 { next_[$1] = next_[$1] " " $2; units[$1]; units[$2] }
  END {
    for (u in units) {
      delete seen; seen[u] = 1; queue[0] = u; n = 1
      for (i = 0; i < n; i++) {
        k = split(next_[queue[i]], to, " ")
        for (j = 1; j <= k; j++) if (!(to[j] in seen)) { seen[to[j]] = 1; queue[n++] = to[j] }
      }
      for (v in seen) reach[u, v] = 1
    }
    for (u in units) {
      circle = ""; size = 0
      for (v in units) if ((u, v) in reach && (v, u) in reach) { circle = circle " " v; size++ }
      if (size > 2) print u ":" circle
    }
  }' <<<"$edges")
if [ -n "$circles" ]; then
  echo "include circles of more than two units:"
  echo "$circles"
  status=1
fi

for folder in "${qt_free[@]}"; do
  if grep -n '^#include <Q' "$folder"/*.h "$folder"/*.cpp; then
    echo "$folder must build without Qt"
    status=1
  fi
done
exit "$status"
