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
for folder in "${qt_free[@]}"; do
  if grep -n '^#include <Q' "$folder"/*.h "$folder"/*.cpp; then
    echo "$folder must build without Qt"
    status=1
  fi
done
exit "$status"
