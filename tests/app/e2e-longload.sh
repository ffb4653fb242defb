#!/usr/bin/env bash
# End to end with a real window and a chart data file of 1.24 GB (20,000,000 lines x 3 columns)
# made in an empty folder: Load shows its progress, the window keeps being drawn, the menu and a
# close request do not get through while it runs, Escape cancels it and leaves the lower chart
# empty with no error box, and a Load of a small file works afterwards; an error at the file's end
# shows its box once the progress has closed. Then the same file under a memory limit: the error
# box, the lower chart empty, the program going on.
# Usage: e2e-longload.sh PROGRAM X11CLOSE ARTEFACT_DIR [with-memory-limit|without-memory-limit]
set -euo pipefail

# shellcheck source=e2e-common.sh
source "$(dirname "$0")/e2e-common.sh" 240 "$0" "$@"
memory_limit=${4:-with-memory-limit}
rm -f "$artefacts"/*.png
# The program's own small windows (the progress and the error boxes) carry its title.
own_box() { xdotool search --onlyvisible --name '^vemolin$' 2>/dev/null | head -n 1; }
box_shows() { [ -n "$(own_box)" ]; }
no_box() { [ -z "$(own_box)" ]; }
running() { kill -0 "$pid" 2>/dev/null || fail "the program has ended"; }
# Pure red pixels in the lower chart (below the menu and the upper chart, whose first curve is red).
lower_red_pixels() {
    import -window "$window" "$work/now.png" || fail "no picture of the window"
    convert "$work/now.png" -crop 600x360+0+440 +repage -format %c histogram:info: |
        awk '/#FF0000/ { n += $1 } END { print n + 0 }'
}
loaded_line_shows() { [ "$(lower_red_pixels)" -gt 100 ]; }
load_small_file() {
    rm -f SaveChart.txt  # it may be a link to the big file
    cp small.txt SaveChart.txt
    menu_command 1
    wait_for 50 loaded_line_shows || fail "no red line in the lower chart after loading the small file"
    no_box || fail "a box is open after loading the small file"
}

cd "$work"
"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^Test vemolin\.\.\.$' | head -n 1) ||
    fail "the main window did not appear"
sleep 0.5
menu_command 0  # Save: the small file
small_saved() { [ "$(stat -c %s SaveChart.txt 2>/dev/null)" = 17319 ]; }
wait_for 100 small_saved ||
    fail "Save did not write the small file"
mv SaveChart.txt small.txt
# Ascending X would cost a slow generator; an equal X on every line loads all the same.
{ yes $'1234567 0.279025894976501 1.06980962574913 5.99939078062557 \r' || true; } |
    head -n 20000000 >big.txt
big_size=$(stat -c %s big.txt)

# Progress, a blocked menu and close request, then Escape.
ln -f big.txt SaveChart.txt  # a Save, were it to run, would replace the link, not the file
menu_command 1
wait_for 50 box_shows || fail "no progress shown while loading 1.24 GB"
progress=$(own_box)
import -window "$progress" "$artefacts/progress-1.png" || fail "the progress is not drawn"
sleep 0.3
import -window "$progress" "$artefacts/progress-2.png" || fail "the progress is not drawn"
running
! cmp -s "$artefacts/progress-1.png" "$artefacts/progress-2.png" ||
    fail "the progress did not advance in 0.3 s"
# Neither "Save" from the menu (clicked where "&File" and "Save" are) nor closing the window may
# start before the Load has ended.
xdotool mousemove --window "$window" 15 10 click 1
sleep 0.3
xdotool mousemove --window "$window" 30 35 click 1
"$x11close" "$window" || fail "cannot ask the window to close"
sleep 0.2
running
[ "$(own_box)" = "$progress" ] || fail "the progress is gone before Cancel"
xdotool windowfocus --sync "$progress" 2>/dev/null || true
xdotool key Escape
wait_for 20 no_box || fail "the progress is still open 2 s after Escape, or an error box opened"
sleep 0.5
running
no_box || fail "a box is open after Cancel"
[ "$(lower_red_pixels)" -eq 0 ] || fail "the lower chart is not empty after Cancel"
[ "$(stat -c %s SaveChart.txt)" = "$big_size" ] || fail "Save ran while the Load did"
load_small_file

# An error at the end of the big file: its box once the progress has closed.
cp big.txt SaveChart.txt
printf 'x \r\n' >>SaveChart.txt
menu_command 1
wait_for 50 box_shows || fail "no progress shown while loading 1.24 GB"
progress=$(own_box)
other_box() { [ -n "$(own_box)" ] && [ "$(own_box)" != "$progress" ]; }
wait_for 300 other_box || fail "no error box after the progress of a file with an error"
[ "$(xdotool search --onlyvisible --name '^vemolin$' | wc -l)" -eq 1 ] ||
    fail "the progress is still open beside the error box"
xdotool windowfocus --sync "$(own_box)" 2>/dev/null || true
xdotool key Return
wait_for 20 no_box || fail "the error box did not close on Return"
running
load_small_file

if [ "$memory_limit" != with-memory-limit ]; then
    "$x11close" "$window" || fail "cannot ask the window to close"
    wait_for 100 bash -c "! kill -0 $pid 2>/dev/null" || fail "still running 10 s after the close"
    echo "PASS: progress shown, input held back, cancelled (no memory limit in this build)"
    exit 0
fi

# Out of memory: the address space limited to what the program has now and 300 MB more.
vm_kb=$(awk '/^VmSize:/ { print $2 }' "/proc/$pid/status")
prlimit --pid "$pid" --as=$(((vm_kb + 300 * 1024) * 1024)): || fail "cannot limit the memory"
ln -f big.txt SaveChart.txt
menu_command 1
wait_for 100 box_shows || fail "no error box after running out of memory"
sleep 1  # the box must stay: the progress would have closed with the Load
box_shows || fail "no error box stays after running out of memory"
running
import -window root "$artefacts/out-of-memory.png" || true
xdotool windowfocus --sync "$(own_box)" 2>/dev/null || true
xdotool key Return
wait_for 20 no_box || fail "the error box did not close on Return"
running
[ "$(lower_red_pixels)" -eq 0 ] || fail "the lower chart is not empty after running out of memory"
prlimit --pid "$pid" --as=unlimited: || fail "cannot lift the memory limit"
load_small_file

close_window ""
echo "PASS: progress shown, input held back, cancelled, out of memory shown; pictures in $artefacts"
