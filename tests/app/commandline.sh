#!/usr/bin/env bash
# The built program's command line, run as a user would: --help and --version print and exit 0
# without any display; with no display to open, or a window system that does not start, one line
# and exit code 1; Qt's own options still start the program, and so does Wayland alone (on a
# headless compositor of the test's own, where weston is installed).
# Usage: commandline.sh PROGRAM VERSION
set -euo pipefail
program=$1
version=$2
failures=0
out=$(mktemp)
err=$(mktemp)
runtime=$(mktemp -d)  # the Wayland socket's folder, as XDG_RUNTIME_DIR
compositor=
cleanup() {
    if [ -n "$compositor" ]; then kill "$compositor" 2>/dev/null || true; fi
    rm -rf "$out" "$err" "$runtime"
}
trap cleanup EXIT

# Runs the program with the display variables cleared and the given extra variables, then
# compares its exit code and the line counts of its output and error streams ("any": not looked
# at). Qt's note on XDG_RUNTIME_DIR does not count.
check() {
    local name=$1 want_code=$2 want_out_lines=$3 want_err_lines=$4
    shift 4
    local code=0 out_lines err_lines
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$out" 2>"$err" </dev/null || code=$?
    out_lines=$(wc -l <"$out")
    err_lines=$(grep -cv 'XDG_RUNTIME_DIR' "$err") || true  # grep -c fails when it counts 0
    if [ "$code" -ne "$want_code" ] || { [ "$want_out_lines" != any ] && [ "$out_lines" -ne "$want_out_lines" ]; } ||
        { [ "$want_err_lines" != any ] && [ "$err_lines" -ne "$want_err_lines" ]; }; then
        echo "FAIL: $name: exit $code (want $want_code), $out_lines output lines" \
            "(want $want_out_lines), $err_lines error lines (want $want_err_lines)"
        sed 's/^/  out: /' "$out"
        sed 's/^/  err: /' "$err"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}
# Fails unless the last run's stream $1 ("out" or "err") holds the fixed text $2.
holds() {
    local file=$out
    [ "$1" = err ] && file=$err
    grep -qF -- "$2" "$file" || { echo "FAIL: no \"$2\" in the $1 stream"; failures=$((failures + 1)); }
}

check "--help" 0 any 0 "$program" --help
holds out "Usage: "
holds out "--version"
check "-h" 0 any 0 "$program" -h
check "--version" 0 1 0 "$program" --version
holds out "vemolin $version"
check "--version after Qt options" 0 1 0 "$program" -platform offscreen -style Fusion --version

check "no display" 1 0 1 "$program"
holds err "DISPLAY and WAYLAND_DISPLAY are unset"
holds err "xvfb-run"
check "xcb without a display" 1 0 1 QT_QPA_PLATFORM=xcb "$program"
holds err "could not connect to display"
holds err "xvfb-run"
check "a platform that does not exist" 1 0 1 QT_QPA_PLATFORM=no-such-platform "$program"
holds err "no-such-platform"

check "an unknown option" 1 0 1 "$program" -platform offscreen --no-such-option
holds err "no-such-option"
# Qt's options start the program, which then runs until the timeout ends it.
check "Qt's options start it" 124 0 any timeout 3 "$program" -platform offscreen -style Fusion

# Under Wayland alone, no DISPLAY, Qt's Wayland platform starts the program.
if command -v weston >/dev/null; then
    XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=vemolin-test \
        --idle-time=0 >"$runtime/weston.log" 2>&1 &
    compositor=$!
    # Its socket shows that it is ready, which a loaded machine may take a while to reach.
    for ((i = 0; i < 600; i++)); do [ -S "$runtime/vemolin-test" ] && break; sleep 0.1; done
    check "Wayland alone starts it" 124 0 any XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=vemolin-test \
        timeout 3 "$program"
else
    echo "skipped: Wayland alone (weston is not installed)"
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
