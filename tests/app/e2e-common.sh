# shellcheck shell=bash disable=SC2154,SC2034
# Sourced first by the end-to-end scripts, as `source e2e-common.sh SECONDS "$0" "$@"`: runs the
# script again under Xvfb (no window manager) within SECONDS, then takes its arguments PROGRAM
# X11CLOSE ARTEFACT_DIR into $program, $x11close and $artefacts and makes the work folder $work.
# It holds the cleanup of the program ($pid, empty until it runs) and of $work, the failure report
# with a picture of the screen, waiting for a condition or for the window to show, and the menu
# driven by the keyboard in $window, which the script sets (hence SC2154; SC2034 for what the
# script alone reads).

if [ -z "${VEMOLIN_E2E_DISPLAY:-}" ]; then
    exec env VEMOLIN_E2E_DISPLAY=1 timeout --kill-after=10 "$1" \
        xvfb-run -a -s '-screen 0 1280x1024x24' "${@:2}"
fi
shift 2
program=$(realpath "$1")
x11close=$(realpath "$2")
artefacts=$(mkdir -p "$3" && realpath "$3")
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
# Waits for the command that follows to succeed, up to $1 tenths of a second as an idle machine
# needs them, stretched by E2E_PATIENCE (5 unless set): the wait ends as soon as the state is
# there, so only a failing run waits that long, and a loaded two-core machine still passes.
wait_for() {
    local tenths=$(($1 * ${E2E_PATIENCE:-5})) i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# The program's windows on the screen: the main window, and any menu, progress or box it shows.
shown_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
viewable() { xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# Waits for the main window $window to be on the screen, ready for input.
wait_for_window() { wait_for 200 viewable || fail "the main window is not shown"; }
windows_before_menu=0
menu_shown() { [ "$(shown_windows)" -gt "$windows_before_menu" ]; }
# Opens "&File" with Alt+F and chooses the item $1 steps below the first, once the menu is open:
# keys sent before it opens would go to the window.
menu_command() {
    xdotool windowfocus --sync "$window"
    windows_before_menu=$(shown_windows)
    xdotool key --clearmodifiers alt+f
    wait_for 100 menu_shown || fail "Alt+F does not open the File menu"
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
}
# Asks the window to close as a window manager would; the program must end by itself with 0.
close_window() {
    "$x11close" "$window" || fail "cannot ask the window to close"
    wait_for 100 bash -c "! kill -0 $pid 2>/dev/null" || fail "still running after the close$1"
    local rc=0
    wait "$pid" || rc=$?
    pid=
    [ "$rc" -eq 0 ] || fail "the program exited with $rc"
}
