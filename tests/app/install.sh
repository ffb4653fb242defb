#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and checks what a desktop finds there: the
# program, its desktop entry (validated, its window class) and metainfo (validated), icons and
# manual page; then runs the installed program.
# Usage: install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1
id=$2
version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/vemolin \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    "share/icons/hicolor/48x48/apps/$id.png" \
    share/man/man1/vemolin.1.gz \
    share/doc/vemolin/copyright \
    share/doc/vemolin/changelog.gz; do
    [ -f "$prefix/$f" ] || { echo "FAIL: $f is not installed"; exit 1; }
done
[ "$(identify -format %wx%h "$prefix/share/icons/hicolor/48x48/apps/$id.png")" = 48x48 ] ||
    { echo "FAIL: the PNG icon is not 48 x 48"; exit 1; }

# Both validators must pass with nothing to remark, hints and pedantic notes included. The
# metainfo names no address, so the validator has nothing to fetch.
if ! remarks=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || [ -n "$remarks" ]; then
    echo "FAIL: the desktop entry: $remarks"
    exit 1
fi
if ! remarks=$(appstreamcli validate --pedantic "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) ||
    grep -q '^[EWIP]:' <<<"$remarks"; then
    echo "FAIL: the metainfo: $remarks"
    exit 1
fi
# A dock matches the window to its launcher by the window's class: the program's name, which
# the program sets for itself (the end-to-end test checks the window's side).
class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$id.desktop")
[ "$class" = vemolin ] || { echo "FAIL: the desktop entry's StartupWMClass is \"$class\""; exit 1; }
# groff reports what it cannot lay out; there must be nothing to report.
warnings=$(gzip -dc "$prefix/share/man/man1/vemolin.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || { echo "FAIL: the manual page: $warnings"; exit 1; }

got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/vemolin" --version)
[ "$got" = "vemolin $version" ] || { echo "FAIL: installed --version says \"$got\""; exit 1; }
echo "ok: installed into $prefix and validated"
