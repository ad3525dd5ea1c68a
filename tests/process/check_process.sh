#!/usr/bin/env bash
# The real program as a desktop starts and stops it: check_process.sh <case> <twinbreak>.
# Cases: sigterm, sigint, no-display, version, help, unknown-option.
set -euo pipefail

case_name=$1
program=$2
work=$(mktemp -d)
pid=""
# Never leave a game behind: only the process this script started is stopped.
cleanup() {
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case_name): $*" >&2
    if [[ -s $work/err ]]; then
        echo "--- stderr of the program:" >&2
        cat "$work/err" >&2
    fi
    exit 1
}

# The exit status of the program, run to its end with the given environment changes.
run() {
    local rc=0
    env "$@" >"$work/out" 2>"$work/err" </dev/null || rc=$?
    echo "$rc"
}

# Waits until the started program has put its handlers for SIGTERM and SIGINT in place: from
# then on a signal ends it the game's way. Bounded, so a program that never gets there fails.
wait_until_running() {
    local want=$(((1 << (15 - 1)) | (1 << (2 - 1)))) caught
    for ((try = 0; try < 200; try++)); do
        [[ -r /proc/$pid/status ]] || fail "the program ended before it ran"
        # The program first, then its handlers: until the exec, the forked shell's own handlers
        # show, and a signal sent then finds SIGINT ignored, as a background job has it.
        if [[ $(readlink "/proc/$pid/exe") == "$(readlink -f "$program")" ]]; then
            caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status")
            if [[ -n $caught ]] && (((0x$caught & want) == want)); then
                return 0
            fi
        fi
        sleep 0.05
    done
    fail "the program did not start within ten seconds"
}

# Starts the game offscreen, ends it with a signal and expects status 0.
signal_ends_with_zero() {
    local signal=$1 rc=0
    QT_QPA_PLATFORM=offscreen "$program" >"$work/out" 2>"$work/err" </dev/null &
    pid=$!
    wait_until_running
    kill "-$signal" "$pid"
    wait "$pid" || rc=$?
    pid=""
    [[ $rc -eq 0 ]] || fail "SIG$signal ended the program with status $rc"
}

# An X display with no server behind it: :99 unless another session runs one there.
free_display() {
    local n
    for ((n = 99; n < 200; n++)); do
        if [[ ! -e /tmp/.X11-unix/X$n ]] && ! grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix; then
            echo ":$n"
            return 0
        fi
    done
    fail "no free X display number"
}

case $case_name in
sigterm) signal_ends_with_zero TERM ;;
sigint) signal_ends_with_zero INT ;;
no-display)
    display=$(free_display)
    # An empty runtime folder: no Wayland compositor at wayland-0 either.
    rc=$(run -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$work" DISPLAY="$display" "$program")
    [[ $rc -ne 0 ]] || fail "status 0 without a display"
    [[ $rc -ne 134 ]] || fail "aborted without a display"
    lines=$(wc -l <"$work/err")
    [[ $lines -eq 1 ]] || fail "$lines lines on stderr, not one"
    grep -q "display" "$work/err" || fail "stderr does not say that the display is missing"
    ;;
version)
    rc=$(run -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version)
    [[ $rc -eq 0 ]] || fail "--version ended with status $rc"
    grep -q "^TwinBreak [0-9]" "$work/out" || fail "--version printed: $(cat "$work/out")"
    ;;
help)
    rc=$(run -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help)
    [[ $rc -eq 0 ]] || fail "--help ended with status $rc"
    grep -q -- "--version" "$work/out" || fail "--help does not list --version"
    ;;
unknown-option)
    rc=$(run -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$program" --no-such-option)
    [[ $rc -ne 0 ]] || fail "an unknown option ended with status 0"
    [[ $rc -ne 134 ]] || fail "an unknown option aborted the program"
    grep -q "no-such-option" "$work/err" || fail "stderr does not name the unknown option"
    ;;
*) fail "no such case" ;;
esac
echo "ok ($case_name)"
