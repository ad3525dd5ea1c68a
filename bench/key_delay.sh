#!/usr/bin/env bash
# Key to screen with and without a screen reader: bench/key_delay.sh [path-to-game]
#
# The game runs in a desktop session of its own (tests/orca/session.sh): an Xvfb, a window
# manager and the accessibility bus, first with no screen reader, then with Orca speaking into
# ALSA's null device. Each time it chooses Easy and presses Start with xdotool, then
# twinbreak_key_to_screen presses and releases Left and Right in turn, PRESSES events (default
# 80), through XTest and times each to the window's next damage: the paddle's move in the beat.
# Qt's accessibility bridge, while a screen reader listens, hands each key to the registry and
# waits for its answer before the window gets it; the difference of the two medians is that wait.
# Environment: BENCH_BUILD (default build/bench), PRESSES.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
game=$(readlink -f "${1:-$build/src/window/twinbreak}")
delay=$(readlink -f "$build/bench/twinbreak_key_to_screen")
presses=${PRESSES:-80}
source "$root/tests/orca/session.sh"
in_private_session "$game"

start_display
start_window_manager
start_accessibility_bus

# measure <label>: starts the game, plays it to the ball at rest and times the presses.
measure() {
    local label=$1 window
    QT_QPA_PLATFORM=xcb "$game" >"$work/game-$label.log" 2>&1 </dev/null &
    local pid=$!
    session_pids+=("$pid")
    found() { window=$(xdotool search --name '^Level_1$' 2>/dev/null | head -n 1) && [[ -n $window ]]; }
    wait_for "the board's window" 400 found
    # The first move of the paddle after Start tells that the board has the keyboard.
    xdotool key --delay 200 Tab space shift+Tab Return
    "$delay" "$window" 4 Left Right >/dev/null || fail "the board never drew after a key"
    echo "$label: $("$delay" "$window" "$presses" Left Right | tail -n 1)"
    echo "$label: Qt's bridge reported $(grep -c keyEventError "$work/game-$label.log" || true) late key replies"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    unset 'session_pids[-1]'
}

measure "without a screen reader"
start_speech
start_orca
measure "with Orca"
