#!/usr/bin/env bash
# End to end with a real window: the program started with a CSV file opens it into the lower chart
# in its series colours, a bad file shows its error box, and --follow shows appended lines. (A
# dropped file is tested in the window's own tests: xdotool cannot drop.)
# Usage: e2e-open.sh PROGRAM X11CLOSE ARTEFACT_DIR
set -euo pipefail

# shellcheck source=e2e-common.sh
source "$(dirname "$0")/e2e-common.sh" 120 "$0" "$@"
# The recent files go to the work folder, not to the user's settings.
export XDG_CONFIG_HOME="$work/config"
# Pixels of one colour in the lower chart of a picture of the window.
lower_pixels() {
    convert "$1" -crop 600x360+0+440 +repage -format %c histogram:info: |
        awk -v colour="$2" '$0 ~ colour { n += $1 } END { print n + 0 }'
}
lower_view() {
    import -window "$window" "$work/whole.png" &&
        convert "$work/whole.png" -crop 598x330+1+440 +repage "$work/$1.png"
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
start() {
    "$program" "$@" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --name '^Test vemolin\.\.\.$' | sed -n 1p) ||
        fail "the main window did not appear for $*"
    xdotool mousemove 0 0
}
error_box() { xdotool search --onlyvisible --name '^vemolin$' 2>/dev/null | sed -n 1p; }
box_shown() { [ -n "$(error_box)" ]; }

cd "$work"
printf 't,rising,falling\r\n' >run.csv
for i in $(seq 0 50); do printf '%d,%d,%d\r\n' "$i" "$i" $((50 - i)) >>run.csv; done
start run.csv
# Red is the first series colour, green (#008000) the second: no point colours of Load.
both_shown() {
    import -window "$window" "$artefacts/open.png" &&
        [ "$(lower_pixels "$artefacts/open.png" '#FF0000')" -gt 100 ] &&
        [ "$(lower_pixels "$artefacts/open.png" '#008000')" -gt 100 ]
}
wait_for 50 both_shown || fail "the lower chart does not show run.csv in red and green"
box_shown && fail "an error box is open after opening run.csv"
close_window " after opening run.csv"

printf 'x,y\n1,2\n2,3\n3,4\n4,five\n' >bad.csv
start bad.csv
wait_for 50 box_shown || fail "no error box for bad.csv"
xdotool windowfocus --sync "$(error_box)" key Return
wait_for 50 bash -c "! xdotool search --onlyvisible --name '^vemolin\$' >/dev/null" ||
    fail "the error box stays open"
close_window " after the bad file"

printf 't v\n0 0\n1 1\n' >log.txt
start --follow log.txt
red_shown() {
    import -window "$window" "$work/a.png" && [ "$(lower_pixels "$work/a.png" '#FF0000')" -gt 50 ]
}
wait_for 50 red_shown ||
    fail "the followed file does not show"
lower_view before
printf '2 0\n3 1\n4 0\n' >>log.txt
changed() { lower_view now && ! same_picture "$work/now.png" "$work/before.png"; }
wait_for 50 changed || fail "lines appended to the followed file do not show"
close_window " while following"
echo "PASS: opened from the command line, a bad file's error, followed a file"
