#!/usr/bin/env bash
# End to end with a real window and a chart data file of 1.24 GB (20,000,000 lines x 3 columns)
# made in an empty folder: Load shows its progress, which advances, the window keeps being drawn,
# the menu and a close request do not get through while it runs, Escape cancels it and leaves the
# lower chart empty with no error box, and a Load of a small file works afterwards; an error at the
# file's end shows its box once the progress has closed. Then the same file under a memory limit:
# the error box, the lower chart empty, the program going on. Every step waits for what the
# program shows; the program works through the big file on one core, and where the Load still
# ends before Escape, the test runs again with a file twice as long.
# Usage: e2e-longload.sh PROGRAM X11CLOSE ARTEFACT_DIR [with-memory-limit|without-memory-limit]
set -euo pipefail

# shellcheck source=e2e-common.sh
source "$(dirname "$0")/e2e-common.sh" 280 "$0" "$@"
memory_limit=${4:-with-memory-limit}
rm -f "$artefacts"/*.png
# The program's own small windows (the progress and the error boxes) carry its title.
own_box() { xdotool search --onlyvisible --name '^vemolin$' 2>/dev/null | head -n 1; }
box_shows() { [ -n "$(own_box)" ]; }
no_box() { [ -z "$(own_box)" ]; }
running() { kill -0 "$pid" 2>/dev/null || fail "the program has ended"; }
# Pure red pixels in the lower chart (below the menu and the upper chart, whose first curve is red).
lower_red_pixels() {
    xwd -silent -id "$window" -out "$work/now.xwd" || fail "no picture of the window"
    convert "$work/now.xwd" -crop 600x360+0+440 +repage -format %c histogram:info: |
        awk '/#FF0000/ { n += $1 } END { print n + 0 }'
}
loaded_line_shows() { [ "$(lower_red_pixels)" -gt 100 ]; }
# The inside of the lower chart (its edges and focus frame left out) as $work/$1.png; empty.png
# is the one taken before any Load.
lower_inside() {
    xwd -silent -id "$window" -out "$work/whole.xwd" || fail "no picture of the window"
    convert "$work/whole.xwd" -crop 598x330+1+440 +repage "$work/$1.png"
}
lower_empty() {
    lower_inside now && [ "$(compare -metric AE "$work/now.png" "$work/empty.png" null: 2>&1)" = 0 ]
}
lower_shows_data() { ! lower_empty; }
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
wait_for_window
menu_command 0  # Save: the small file
small_saved() { [ "$(stat -c %s SaveChart.txt 2>/dev/null)" = 17319 ]; }
wait_for 100 small_saved ||
    fail "Save did not write the small file"
mv SaveChart.txt small.txt
lower_inside empty

# How long a Load runs must not depend on how fast the machine is: while the program works through
# the big file it is held to one core, and the file is made twice as long where a Load of it still
# ended before the test had seen what it must.
allowed=$(taskset -pc $$ | sed 's/.*: //')
one_core() { taskset -a -pc "${allowed%%[,-]*}" "$pid" >/dev/null || fail "cannot hold the program to one core"; }
all_cores() { taskset -a -pc "$allowed" "$pid" >/dev/null || fail "cannot give the program its cores back"; }
# Ascending X would cost a slow generator; an equal X on every line loads all the same.
make_big_file() {
    { yes $'1234567 0.279025894976501 1.06980962574913 5.99939078062557 \r' || true; } |
        head -n "$1" >big.txt
    big_size=$(stat -c %s big.txt)
}
# A picture of the progress in $work/progress.xwd; false once it is gone. (import, given a window
# that goes while it reads it, may wait for a click instead.)
progress_picture() { xwd -silent -id "$progress" -out "$work/progress.xwd" 2>/dev/null; }
# The progress drawn again with another look than in $work/progress-before.xwd.
progress_advanced() {
    progress_picture && ! cmp -s "$work/progress.xwd" "$work/progress-before.xwd"
}
progress_gone() { [ "$(own_box)" != "$progress" ]; }
advanced_or_gone() { progress_advanced || progress_gone; }
# Waits for the progress to advance $1 times; false when it has gone meanwhile.
progress_advances() {
    local i
    for ((i = 0; i < $1; i++)); do
        progress_picture || return 1
        cp "$work/progress.xwd" "$work/progress-before.xwd"
        wait_for 300 advanced_or_gone || fail "the progress does not advance"
        ! progress_gone || return 1
    done
}
# The Load ran to its end before the test was done with it: the lower chart shows the file (on
# an equal X, no line but its axes and legend).
load_ended() { running && no_box && wait_for 100 lower_shows_data; }

# Progress that advances, a blocked menu and close request, then Escape. Returns 2 where the Load
# ended before Escape reached it.
cancel_long_load() {
    ln -f big.txt SaveChart.txt  # a Save, were it to run, would replace the link, not the file
    one_core
    menu_command 1
    wait_for 100 box_shows || { load_ended && return 2; fail "no progress shown while loading $big_size bytes"; }
    progress=$(own_box)
    progress_picture || { load_ended && return 2; fail "the progress is not drawn"; }
    convert "$work/progress.xwd" "$artefacts/progress-1.png"
    progress_advances 1 || { load_ended && return 2; fail "the progress is gone before Cancel"; }
    convert "$work/progress.xwd" "$artefacts/progress-2.png"
    running
    # Neither "Save" from the menu (clicked where "&File" and "Save" are) nor closing the window
    # may start before the Load has ended. Once the progress has advanced twice more, the program
    # has taken up the clicks and the close request, which came before.
    xdotool mousemove --window "$window" 15 10 click 1
    progress_advances 1 || { load_ended && return 2; fail "the progress is gone before Cancel"; }
    # The main window and the progress, no menu.
    [ "$(shown_windows)" -le 2 ] || fail "the File menu opened during the Load"
    xdotool mousemove --window "$window" 30 35 click 1
    "$x11close" "$window" || fail "cannot ask the window to close"
    progress_advances 2 || { load_ended && return 2; fail "the progress is gone before Cancel"; }
    running
    xdotool windowfocus --sync "$progress" 2>/dev/null || true
    xdotool key Escape
    wait_for 20 no_box || fail "the progress stays open after Escape, or an error box opened"
    all_cores
    running
    # Escape may have come only after the Load had ended.
    wait_for 50 lower_empty || { load_ended && return 2; fail "the lower chart is not empty after Cancel"; }
    [ "$(stat -c %s SaveChart.txt)" = "$big_size" ] || fail "Save ran while the Load did"
    [ "$(stat -c %h big.txt)" = 2 ] || fail "Save ran while the Load did"
    # An error box opened after Cancel would keep the next Load from starting.
    load_small_file
}
lines=20000000
for ((try = 1; ; try++)); do
    make_big_file "$lines"
    rc=0
    cancel_long_load || rc=$?
    [ "$rc" -eq 0 ] && break
    [ "$try" -lt 2 ] ||
        fail "the Load of $big_size bytes ended before Escape reached it, even on one core"
    echo "the Load of $big_size bytes ended before Escape reached it: again with twice the lines"
    all_cores
    load_small_file
    lines=$((2 * lines))
done

# An error at the end of the big file: its box once the progress has closed.
cp big.txt SaveChart.txt
printf 'x \r\n' >>SaveChart.txt
one_core
menu_command 1
wait_for 100 box_shows || fail "no progress shown while loading $big_size bytes"
progress=$(own_box)
progress_size=$(xdotool getwindowgeometry "$progress" | grep Geometry)
other_box() { [ -n "$(own_box)" ] && [ "$(own_box)" != "$progress" ]; }
# As long as a Load of the whole file takes on one core, within the script's time.
wait_for 2000 other_box || fail "no error box after the progress of a file with an error"
all_cores
[ "$(xdotool search --onlyvisible --name '^vemolin$' | wc -l)" -eq 1 ] ||
    fail "the progress is still open beside the error box"
xdotool windowfocus --sync "$(own_box)" 2>/dev/null || true
xdotool key Return
wait_for 20 no_box || fail "the error box did not close on Return"
running
load_small_file

if [ "$memory_limit" != with-memory-limit ]; then
    "$x11close" "$window" || fail "cannot ask the window to close"
    wait_for 100 bash -c "! kill -0 $pid 2>/dev/null" || fail "still running after the close"
    echo "PASS: progress shown, input held back, cancelled (no memory limit in this build)"
    exit 0
fi

# Out of memory: the address space limited to what the program has now and 300 MB more.
vm_kb=$(awk '/^VmSize:/ { print $2 }' "/proc/$pid/status")
prlimit --pid "$pid" --as=$(((vm_kb + 300 * 1024) * 1024)): || fail "cannot limit the memory"
ln -f big.txt SaveChart.txt
menu_command 1
# Not the progress, which may show before memory runs out: a box of another size, which stays.
error_box_shows() {
    box_shows && [ "$(xdotool getwindowgeometry "$(own_box)" | grep Geometry)" != "$progress_size" ]
}
wait_for 300 error_box_shows || fail "no error box after running out of memory"
running
import -window root "$artefacts/out-of-memory.png" || true
xdotool windowfocus --sync "$(own_box)" 2>/dev/null || true
xdotool key Return
wait_for 20 no_box || fail "the error box did not close on Return"
running
wait_for 50 lower_empty || fail "the lower chart is not empty after running out of memory"
prlimit --pid "$pid" --as=unlimited: || fail "cannot lift the memory limit"
load_small_file

close_window ""
echo "PASS: progress shown, input held back, cancelled, out of memory shown; pictures in $artefacts"
