#!/usr/bin/env bash
# End to end with a real window: starts the built program in an empty folder under Xvfb (no window
# manager), checks the window's class and icon, drives the menu with the keyboard as a user would,
# checks the saved file, loads it back, moves the focus with Tab, zooms, restores, cancels and saves
# a picture of the lower chart with the mouse and the keys, closes the window and checks that the
# program ends by itself. Keeps a picture of the window and the saved file.
# Usage: e2e.sh PROGRAM X11CLOSE ARTEFACT_DIR
set -euo pipefail

# shellcheck source=e2e-common.sh
source "$(dirname "$0")/e2e-common.sh" 120 "$0" "$@"
rm -f "$artefacts/window.png" "$artefacts/failure.png" "$artefacts/SaveChart.txt"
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
# Non-black pixels down the window's first column, inside the upper chart (rows 50 to 389) or the
# lower one (450 to 789): the focus frame runs along the focused chart's edge.
edge_pixels() {
    local top=450
    [ "$2" = upper ] && top=50
    convert "$1" -crop "1x340+0+$top" +repage -format %c histogram:info: |
        awk '!/#000000/ { n += $1 } END { print n + 0 }'
}
focus_on() {
    import -window "$window" "$work/focus.png" &&
        [ "$(edge_pixels "$work/focus.png" "$1")" -gt 300 ] &&
        [ "$(edge_pixels "$work/focus.png" "$2")" -eq 0 ]
}
# The inside of the lower chart (its edges and focus frame left out) as $1.png.
lower_view() {
    import -window "$window" "$work/whole.png" &&
        convert "$work/whole.png" -crop 598x330+1+440 +repage "$work/$1.png"
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
lower_shows() { lower_view now && same_picture "$work/now.png" "$work/$1.png"; }
lower_differs() { lower_view now && ! same_picture "$work/now.png" "$work/$1.png"; }
# A left drag in the lower chart's plot, in the window's coordinates.
box_drag() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1 \
        mousemove --window "$window" $(($1 + 40)) $(($2 + 40)) \
        mousemove --window "$window" "$3" "$4"
    if [ "${5:-}" = escape ]; then xdotool key Escape; fi
    xdotool mouseup 1
    xdotool mousemove 0 0  # no tooltip over the chart
}
# Shift+Tab from the lower chart, which a drag gives the focus, to the upper one: once the frame
# has moved, the program has taken up the input sent before it, which may have changed nothing.
keys_taken_up() {
    xdotool key shift+Tab
    wait_for 50 focus_on upper lower || fail "Shift+Tab does not move the focus to the upper chart"
}
file_complete() { [ -f SaveChart.txt ] && [ "$(stat -c %s SaveChart.txt)" -eq 17319 ]; }

cd "$work"
"$program" &
pid=$!
# sed, unlike head, reads to the end: xdotool never writes into a closed pipe.
window=$(timeout 20 xdotool search --sync --name '^Test vemolin\.\.\.$' | sed -n 1p) ||
    fail "the main window did not appear"
wait_for_window
xdotool mousemove 0 0

# The upper chart has the keyboard focus from the start; Tab and Shift+Tab move it.
xdotool windowfocus --sync "$window"
wait_for 20 focus_on upper lower || fail "the upper chart does not show the focus at start"
xdotool key Tab
wait_for 20 focus_on lower upper || fail "Tab does not move the focus to the lower chart"
xdotool key shift+Tab
wait_for 20 focus_on upper lower || fail "Shift+Tab does not move the focus back"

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

# Zoomed in, the next Load shows the whole file again, and Backspace has nothing to go back to.
lower_view loaded
box_drag 150 480 350 650
wait_for 20 lower_differs loaded || fail "a box drag in the lower chart does not zoom"
menu_command 1
wait_for 50 lower_shows loaded || fail "Load keeps the old zoom"
xdotool key BackSpace
keys_taken_up
lower_shows loaded || fail "Backspace after Load leaves the automatic axes"
# A restore is a step back like any other.
box_drag 200 500 300 600
wait_for 20 lower_differs loaded || fail "the second box drag does not zoom"
lower_view zoomed
xdotool key Home
wait_for 20 lower_shows loaded || fail "Home does not restore the automatic axes"
xdotool key BackSpace
wait_for 20 lower_shows zoomed || fail "Backspace does not undo the restore"
# Escape during a drag leaves the view as it was, without a band.
box_drag 150 480 350 650 escape
keys_taken_up
lower_shows zoomed || fail "Escape does not cancel the box drag"

# A right click opens the chart menu; "Save picture as..." proposes Chart2.png here.
# The menu is a window of its own beside the main window.
menu_open() { [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt 1 ]; }
xdotool mousemove --window "$window" 300 600 click 3
wait_for 50 menu_open || fail "a right click does not open the chart menu"
# The menu takes the keys only once it has grabbed them: until then "s" goes nowhere.
save_dialog() { xdotool search --onlyvisible --name '^Save picture as$' 2>/dev/null | sed -n 1p; }
dialog_shown() { [ -n "$(save_dialog)" ]; }
choose_save() {
    dialog_shown && return 0
    menu_open && xdotool key s
    wait_for 10 dialog_shown
}
wait_for 5 choose_save || fail "the chart menu's \"Save picture as\" does not open the save dialog"
dialog=$(save_dialog)
xdotool windowfocus --sync "$dialog" key Return
wait_for 50 test -s Chart2.png || fail "no Chart2.png written: $(ls)"
no_error_box "Save picture"
xdotool mousemove 0 0
wait_for 50 bash -c "! xdotool search --onlyvisible --name '^Save picture as\$' >/dev/null" ||
    fail "the save dialog stays open"
# The file is the lower chart as the window shows it, but for the focus frame; the window may take
# a moment to paint again where the dialog stood.
convert Chart2.png -shave 1x1 "$work/file.png"
height=$(identify -format %h Chart2.png)
file_is_lower_chart() {
    import -window "$window" "$work/whole.png" || return 1
    local window_height
    window_height=$(identify -format %h "$work/whole.png")
    convert "$work/whole.png" -crop "600x$height+0+$((window_height - height))" +repage \
        -shave 1x1 "$work/chart2.png"
    same_picture "$work/chart2.png" "$work/file.png"
}
wait_for 30 file_is_lower_chart || {
    cp "$work/chart2.png" "$artefacts/lower-shown.png"
    cp "$work/file.png" "$artefacts/lower-file.png"
    fail "Chart2.png is not the lower chart (see lower-shown.png and lower-file.png)"
}

close_window " (a question?)"
echo "PASS: saved, loaded and closed; picture in $artefacts/window.png"
