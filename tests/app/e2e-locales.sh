#!/usr/bin/env bash
# The end-to-end run under an English and a German locale: every number on the window after Save
# and Load is whole, so the two pictures must be the same to the pixel, and the two saved files
# may differ only in the decimal separator.
# Usage: e2e-locales.sh PROGRAM X11CLOSE ARTEFACT_DIR   (exit 77, a skip: a locale is missing)
set -euo pipefail

here=$(dirname "$(realpath "$0")")
artefacts=$(mkdir -p "$3" && realpath "$3")
locales=(en_US de_DE)
installed=$(locale -a)
for l in "${locales[@]}"; do
    grep -qx "$l.utf8" <<<"$installed" ||
        { echo "SKIP: locale $l.UTF-8 is not installed (Debian package locales-all)"; exit 77; }
done

# Only LANG speaks: any LC_* of the caller's would override it.
unset_lc=()
for v in $(compgen -e); do
    [[ $v == LC_* ]] && unset_lc+=(-u "$v")
done
for l in "${locales[@]}"; do
    env "${unset_lc[@]}" LANG="$l.UTF-8" bash "$here/e2e.sh" "$1" "$2" "$artefacts/$l"
done

en=$artefacts/en_US de=$artefacts/de_DE
tr . , <"$en/SaveChart.txt" | cmp -s - "$de/SaveChart.txt" ||
    { echo "FAIL: the German file is not the English one with \",\" for \".\"" >&2; exit 1; }
pixels=$(compare -metric AE "$en/window.png" "$de/window.png" "$artefacts/difference.png" 2>&1) || true
[ "$pixels" = 0 ] || {
    echo "FAIL: the windows differ in $pixels pixels; see $artefacts/difference.png" >&2
    exit 1
}
rm -f "$artefacts/difference.png"
echo "PASS: the same window and the same file but for the separator under en_US and de_DE"
