#!/usr/bin/env bash
# Orca, the screen reader, speaks the real game: check_orca.sh <twinbreak> <fixture>.
# <fixture> is the game with its layout emptied when play begins, for the level's end.
# Everything runs on its own display, session bus, accessibility bus and speech server, with a
# home of its own, and goes with the test. The game is driven only by XTest keys, and what Orca
# says is read from the SPEECH OUTPUT lines of its debug file.
set -euo pipefail

program=$(readlink -f "$1")
fixture=$(readlink -f "$2")
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
in_private_session "$program" "$fixture"

start_display
start_window_manager
start_accessibility_bus
start_speech
start_orca

# Speech is read from a mark on, so that each step hears only what it caused.
mark=0
set_mark() { mark=$(spoken | wc -l); }
heard() { spoken | tail -n +$((mark + 1)) | grep -qiE -- "$1"; }
# hear <extended regex> [seconds]: waits until Orca has said it since the mark.
hear() {
    local pattern=$1 seconds=${2:-15} try
    for ((try = 0; try < seconds * 20; try++)); do
        if heard "$pattern"; then
            echo "heard: $(spoken | tail -n +$((mark + 1)) | grep -iE -- "$pattern" | head -n 1)"
            return 0
        fi
        sleep 0.05
    done
    fail "Orca did not say /$pattern/"
}
# press <xdotool key names...>: each through XTest, as a keyboard types it.
press() { xdotool key --delay 120 "$@"; }
# review: Orca's flat review reads the window line by line, from the top (Orca and the keypad's
# Home) down (the keypad's Page Up) to the line with Exit, the last; then flat review is left, so
# that the next review reads the board afresh. One key a line: a double press would not do, for
# Orca 48 counts two presses as one double press only while its focus stays where it was.
review() {
    local line
    set_mark
    press KP_Subtract
    hear "Entering flat review"
    xdotool keydown Insert key KP_Home keyup Insert
    for ((line = 0; line < 30; line++)); do
        heard "Exit" && break
        press KP_Page_Up
        sleep 0.1
    done
    hear "Exit"
    press KP_Subtract
    hear "Leaving flat review"
}

runs=0
run_game() {
    runs=$((runs + 1))
    game_log=$work/game$runs.log
    QT_QPA_PLATFORM=xcb "$1" >"$game_log" 2>&1 </dev/null &
    game=$!
    session_pids+=("$game")
}
end_game() {
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    unset 'session_pids[-1]'
}

# The difficulty panel greets the player with Start; an option says its state, and a press
# chooses it; Start, pressed, begins the game.
choose_and_start() {
    hear "Start (push )?button" 30
    set_mark
    press Tab
    hear "^'Easy"
    hear "not selected radio button"
    set_mark
    press space
    hear "^'selected"
    set_mark
    press shift+Tab
    hear "Start (push )?button"
    press Return
    hear "return"
}

set_mark
run_game "$program"
hear "Level_1 frame" 30
hear "Select Difficulty Level panel"
choose_and_start

# The side panel is a status bar: Orca's "read status bar" (Orca and Enter on the keypad,
# twice) speaks its four values.
# A busy Orca may take the second press for a first one, and say the title: it is asked again.
for ((try = 0; try < 5; try++)); do
    set_mark
    xdotool keydown Insert key --delay 100 KP_Enter KP_Enter keyup Insert
    for ((wait = 0; wait < 60; wait++)); do
        heard "status ?bar" && break
        sleep 0.05
    done
    heard "status ?bar" && break
done
hear "status ?bar"
for value in "Level ?: ?1" "Time ?: ?[0-9]{2}:[0-9]{2}" "Life ?: ?3" "Score ?: ?0"; do
    hear "$value"
done

# Flat review reads the whole board: the bricks left, and never a brick.
review
heard "Bricks left: 53" || fail "flat review does not read the bricks left"
heard "Brick [0-9]" && fail "flat review reads bricks one by one"

# Pause and resume are said as they happen. Space before the ball's first flight starts the
# beats rather than stopping them, so it is pressed until the game says it paused.
press ctrl
for ((try = 0; try < 3; try++)); do
    set_mark
    press space
    hear "Paused|Resumed"
    heard "Paused" && break
done
heard "Paused" || fail "Space never paused the game"
# Flat review, which read the board while Pause was hidden, reads it now that it shows.
review
heard "^'Pause" || fail "flat review does not read Pause while the game is paused"
set_mark
press space
hear "Resumed"

# Lives lost, until the game is over: the ball is launched and the paddles kept away from it,
# one way and then the other, until Orca says the life is gone.
lost=0
for ((attempt = 0; attempt < 12 && lost < 3; attempt++)); do
    set_mark
    press ctrl
    direction=Left
    ((attempt % 2)) && direction=Right
    xdotool keydown "$direction"
    for ((try = 0; try < 160; try++)); do
        heard "Life lost" && break
        sleep 0.05
    done
    xdotool keyup "$direction"
    if heard "Life lost"; then
        lost=$((lost + 1))
        hear "Life lost, (none|[0-9]+ li(fe|ves)) left"
    fi
done
((lost == 3)) || fail "the ball was lost only $lost times in $attempt tries"
hear "Game Over Continue\?"
hear "Game Over Continue\? panel"
hear "Yes (push )?button"
review
heard "^'Yes No'" || fail "flat review does not read Yes and No at game over"
heard "Brick [0-9]" && fail "flat review reads bricks under the game-over panel"
end_game

# The level's end, from the program whose layout empties as play begins; then the next level.
set_mark
run_game "$fixture"
choose_and_start
set_mark
press ctrl
hear "Congratulation!"
for ((try = 0; try < 8; try++)); do
    set_mark
    press Tab
    for ((wait = 0; wait < 40; wait++)); do
        heard "(push )?button|radio button|paddle" && break
        sleep 0.05
    done
    heard "Next Level (push )?button" && break
done
heard "Next Level (push )?button" || fail "Tab never reached Next Level"
set_mark
press space
hear "Level 2"
end_game

late=$(cat "$work"/game*.log | grep -c keyEventError || true)
echo "Qt's bridge reported $late late key replies"
echo PASS
