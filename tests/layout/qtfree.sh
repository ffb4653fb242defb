#!/usr/bin/env bash
# Checks that the Qt-free static libraries refer to no Qt symbol and that the given programs
# (their tests and fuzz targets) load no Qt library.
# Usage: qtfree.sh LIBRARY.a... -- PROGRAM...
set -euo pipefail

status=0
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  if nm -C --undefined-only "$1" | grep -E '(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z]*|qt_[a-z])'; then
    echo "$1 refers to Qt"
    status=1
  fi
  shift
done
[ "$#" -gt 0 ] && shift
for program in "$@"; do
  if ldd "$program" | grep -i 'libQt'; then
    echo "$program loads Qt"
    status=1
  fi
done
exit "$status"
