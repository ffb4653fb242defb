#!/usr/bin/env bash
# End to end with a real window: starts the built program in an empty folder under Xvfb (no window
# manager), checks the window's class and icon, drives the menu with the keyboard as a user would,
# checks the saved file, loads it back, closes the window and checks that the program ends by
# itself. Keeps a picture of the window and the saved file.
# Usage: e2e.sh PROGRAM X11CLOSE ARTEFACT_DIR
set -euo pipefail

if [ -z "${VEMOLIN_E2E_DISPLAY:-}" ]; then
    exec env VEMOLIN_E2E_DISPLAY=1 timeout --kill-after=10 120 \
        xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

program=$(realpath "$1")
x11close=$(realpath "$2")
artefacts=$(mkdir -p "$3" && realpath "$3")
rm -f "$artefacts/window.png" "$artefacts/failure.png" "$artefacts/SaveChart.txt"
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    import -window root "$artefacts/failure.png" 2>/dev/null || true
    exit 1
}
# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
no_error_box() {
    # Error boxes are captioned with the program's title.
    ! xdotool search --onlyvisible --name '^vemolin$' >/dev/null 2>&1 || fail "an error box is open after $1"
}
# Pure red pixels in the lower chart of a picture of the window (below the menu and the 400 px of
# the upper chart, whose first curve is red too).
lower_red_pixels() {
    convert "$1" -crop 600x360+0+440 +repage -format %c histogram:info: |
        awk '/#FF0000/ { n += $1 } END { print n + 0 }'
}
file_complete() { [ -f SaveChart.txt ] && [ "$(stat -c %s SaveChart.txt)" -eq 17319 ]; }
# Opens "&File" with Alt+F and chooses the item $1 steps below the first.
menu_command() {
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
}

cd "$work"
"$program" &
pid=$!
# sed, unlike head, reads to the end: xdotool never writes into a closed pipe.
window=$(timeout 20 xdotool search --sync --name '^Test vemolin\.\.\.$' | sed -n 1p) ||
    fail "the main window did not appear"
sleep 0.5

geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Position: 442,49' <<<"$geometry" || fail "window not at 442,49: $geometry"
grep -q 'Geometry: 600x800' <<<"$geometry" || fail "window not 600x800: $geometry"
# A dock matches the window to its launcher by its class (the desktop entry's StartupWMClass is
# the program's name) and shows the window's own icon.
class=$(xprop -id "$window" -notype -f WM_CLASS 8s ' $0 $1\n' WM_CLASS)
[ "$class" = 'WM_CLASS "vemolin" "vemolin"' ] || fail "the window's class is not vemolin: $class"
icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c ' $0x$1\n' _NET_WM_ICON)
[[ $icon =~ ^_NET_WM_ICON\ [1-9][0-9]*x[1-9][0-9]*$ ]] || fail "the window carries no icon: $icon"

menu_command 0  # Save
wait_for 100 file_complete || fail "SaveChart.txt is not 17,319 bytes: $(ls -l)"
[ "$(head -n 1 SaveChart.txt | od -An -c | tr -s ' ')" = " 0 0 0 4 \r \n" ] ||
    fail "first line is not \"0 0 0 4 \" CR LF: $(head -n 1 SaveChart.txt | od -c)"
no_error_box Save
cp SaveChart.txt "$artefacts/"

import -window "$window" "$work/before.png" || fail "no picture of the window"
[ "$(lower_red_pixels "$work/before.png")" -eq 0 ] || fail "the lower chart shows red before Load"
menu_command 1  # Load
# The first loaded column draws in pure red.
loaded_line_shows() {
    import -window "$window" "$artefacts/window.png" && [ "$(lower_red_pixels "$artefacts/window.png")" -gt 100 ]
}
wait_for 50 loaded_line_shows || fail "no red line in the lower chart after Load"
no_error_box Load

"$x11close" "$window" || fail "cannot ask the window to close"
wait_for 100 bash -c "! kill -0 $pid 2>/dev/null" || fail "still running 10 s after the close (a question?)"
rc=0
wait "$pid" || rc=$?
pid=
[ "$rc" -eq 0 ] || fail "the program exited with $rc"
echo "PASS: saved, loaded and closed; picture in $artefacts/window.png"
