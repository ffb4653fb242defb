# shellcheck shell=bash disable=SC2154
# Sourced by the end-to-end scripts: the cleanup of the program and the work folder, the failure
# report with a picture of the screen, waiting for a condition, and the menu driven by the keyboard.
# The script sets $work, $pid (empty until the program runs), $artefacts and $window (hence
# SC2154).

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
# Opens "&File" with Alt+F and chooses the item $1 steps below the first.
menu_command() {
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
}
