#!/usr/bin/env bash
# The real program read and played by an AT-SPI client: check_atspi.sh <twinbreak>.
# Everything runs on its own display, session bus and accessibility bus, and goes with the test.
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Outside a private session bus of its own, start one and run again inside it.
if [[ -z ${TWINBREAK_ATSPI_INSIDE:-} ]]; then
    export TWINBREAK_ATSPI_INSIDE=1
    # No user's bus or display is ever reached: only those this test makes.
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    rc=0
    dbus-run-session -- bash "${BASH_SOURCE[0]}" "$program" || rc=$?
    rm -rf "$XDG_RUNTIME_DIR"
    exit "$rc"
fi

work=$(mktemp -d -p "$XDG_RUNTIME_DIR")
pids=()
game=""
cleanup() {
    # Only what this script started, newest first.
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [[ -s $log ]] && { echo "--- $(basename "$log"):" >&2; tail -n 40 "$log" >&2; }
    done
    exit 1
}

# A display of its own: Xvfb picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for ((try = 0; try < 400; try++)); do
    grep -qs "^[0-9]" "$work/display" && break
    sleep 0.05
done
number=$(tr -dc 0-9 <"$work/display")
[[ -n $number ]] || fail "Xvfb did not start"
export DISPLAY=:$number

# A window manager gives the board the keyboard, as a desktop does; it must be up before the
# board maps, or it takes the board on without focusing it.
openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
pids+=($!)
for ((try = 0; try < 400; try++)); do
    [[ -e $work/wm-ready ]] && break
    sleep 0.05
done
[[ -e $work/wm-ready ]] || fail "the window manager did not start"

# The accessibility bus: asking for its address starts it, and the registry on it, from the
# services at-spi2-core installs; both end with this session bus. The registry types the
# client's keys on this display.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR
for ((try = 0; try < 200; try++)); do
    address=$(dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [[ -n $address ]] && break
    sleep 0.05
done
[[ -n ${address:-} ]] || fail "the accessibility bus did not come up"

QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" \
    >"$work/game.log" 2>&1 </dev/null &
game=$!
pids+=("$game")

/usr/bin/python3 "$here/atspi_client.py" || fail "the client did not get through the board"

# Exit's press is a click: the program ends by itself, with status 0.
for ((try = 0; try < 200; try++)); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$game" 2>/dev/null && fail "the program still runs after Exit was pressed"
rc=0
wait "$game" || rc=$?
unset 'pids[-1]'
[[ $rc -eq 0 ]] || fail "the program ended with status $rc"
echo "PASS"
