#!/usr/bin/env bash
# Whole-program figures of the game beside twinbreak_baseline, a bare Qt program with the same
# client area and frame rate. Both run at the same time, each on an Xvfb of its own (on a free
# display that the server picks), so that each X server's CPU belongs to one program. One table
# at the end gives each figure for both, their ratio, the goal and whether it is met.
#
#   bench/whole_program.sh [path-to-game]
#
# A third program, twinbreak_yardstick, is a QMainWindow with a File menu and three labels: what
# any Qt window with a menu bar and text pays. The game's memory and start-up are set against it.
#
# Start-up: exec to the first mapped top-level window, from the X server's MapNotify event
# (twinbreak_first_map, no polling), and exec to the first drawn frame, which both programs
# stamp on stderr when TWINBREAK_BENCH_FIRST_FRAME is set; the median of START_RUNS launches.
#
# Phases, driven with xdotool: the difficulty panel; pause (Easy, Start, Ctrl, then Space);
# the ball at rest after a lost life; the ball in flight (Ctrl; with no key held the ball is
# soon lost: a second in which the game's play clock stood still is not counted and the ball
# is launched again); the game-over panel (the remaining lives lost). The level-complete panel
# needs all 53 bricks broken and is not reached here; twinbreak_window_bench times a beat there.
# In the idle phases the baseline is sent SIGUSR1 and only beats, the floor of a bare Qt
# window; in flight it repaints every beat.
#
# CPU is the time on a CPU of every thread, from /proc/PID/task/*/schedstat (exact, unlike
# the clock-tick counts of /proc/PID/stat), in % of one core, summed over one-second intervals
# until PHASE_SECONDS are counted; the X server's likewise. Memory is Rss and Pss from
# /proc/PID/smaps_rollup at the end of a phase. After an idle phase, strace counts for
# WRITE_SECONDS the writes each program makes to a socket: every X request, so a repaint too.
#
# Wake-ups: the context switches of every thread of a program (/proc/PID/task/*/status) per
# second of an idle phase; a program with nothing to do sleeps through it.
#
# Key to screen, at the ball at rest: twinbreak_key_to_screen presses and releases Left and Right
# through XTest, KEY_EVENTS in all, and times each until the window is drawn again (DAMAGE); the
# paddle moves on the beat after the key. The baseline draws a key on its next beat too: the floor.
#
# Beats: both programs log each beat's steady-clock time (TWINBREAK_BEAT_LOG). The rate, the
# 99th percentile and the largest interval between beats are taken over BEAT_SECONDS with Left
# held at the ball at rest after Yes on the game-over panel (where no timer runs and so no beat
# comes; at rest with no key held the board is still and its beats rest too), then
# over BEAT_SECONDS more with BUSY_PROCESSES busy loops on the machine, and over the in-flight phase.
#
# Every place the script clicks or reads (the option Easy, Start, Yes, the play clock, the face
# of the game-over panel) comes from twinbreak_bench_places, which computes it from the design
# and checks it on the board window built offscreen.
# The helpers it sources are in whole_program/: processes.sh (the X servers and the programs),
# board.sh (driving the game), figures.sh (the measurements) and table.sh (the closing table).
#
# The run has a D-Bus session bus of its own (dbus-run-session), ended with it: without one,
# libdbus would start a bus daemon that outlives the run. SCREEN_READER=1 runs every program as
# if a screen reader were listening (QT_LINUX_ACCESSIBILITY_ALWAYS_ON, the AT-SPI bus started on
# that session bus).
#
# Environment: BENCH_BUILD (build dir, default build/bench), PHASE_SECONDS (20),
# SETTLE_SECONDS (2), START_RUNS (5), WRITE_SECONDS (5), BEAT_SECONDS (60), BUSY_PROCESSES (4),
# KEY_EVENTS (200), SCREEN_READER (unset), BENCH_OUT (logs and screenshots, default
# $BENCH_BUILD/whole_program).
set -euo pipefail

if [[ -z ${TWINBREAK_BENCH_SESSION_BUS:-} ]]; then
    if ! command -v dbus-run-session >/dev/null; then
        echo "whole_program.sh: dbus-run-session is missing; scripts/deps.sh bench installs it" >&2
        exit 1
    fi
    TWINBREAK_BENCH_SESSION_BUS=1 exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
game=${1:-$build/src/window/twinbreak}
baseline=$build/bench/twinbreak_baseline
yardstick=$build/bench/twinbreak_yardstick
first_map=$build/bench/twinbreak_first_map
key_to_screen=$build/bench/twinbreak_key_to_screen
places_program=$build/bench/twinbreak_bench_places
phase_seconds=${PHASE_SECONDS:-20}
settle_seconds=${SETTLE_SECONDS:-2}
start_runs=${START_RUNS:-5}
write_seconds=${WRITE_SECONDS:-5}
beat_seconds=${BEAT_SECONDS:-60}
busy_processes=${BUSY_PROCESSES:-4}
key_events=${KEY_EVENTS:-200}
out=${BENCH_OUT:-$build/whole_program}

for tool in Xvfb xdpyinfo xdotool import md5sum awk strace; do
    if ! command -v "$tool" >/dev/null; then
        echo "whole_program.sh: $tool is missing; scripts/deps.sh bench installs it" >&2
        exit 1
    fi
done
for exe in "$game" "$baseline" "$yardstick" "$first_map" "$key_to_screen" "$places_program"; do
    if [[ ! -x $exe ]]; then
        echo "whole_program.sh: $exe is missing; build it with" >&2
        echo "  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTWINBREAK_BENCHMARKS=ON" >&2
        echo "  cmake --build build/bench" >&2
        exit 1
    fi
done

# shellcheck source=whole_program/processes.sh
source "$here/whole_program/processes.sh"
# shellcheck source=whole_program/board.sh
source "$here/whole_program/board.sh"
# shellcheck source=whole_program/figures.sh
source "$here/whole_program/figures.sh"
# shellcheck source=whole_program/table.sh
source "$here/whole_program/table.sh"

mkdir -p "$out"
work=$(mktemp -d)
trap cleanup EXIT
trap 'exit 130' INT TERM

# Qt wants a private runtime directory; a stray Wayland session must not be chosen.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
if [[ -n ${SCREEN_READER:-} ]]; then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    echo "whole_program.sh: as if a screen reader listened (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)"
fi

load_places
echo "whole_program.sh: game $game"
echo "whole_program.sh: baseline $baseline"
echo "whole_program.sh: yardstick $yardstick"
start_x game
start_x baseline
start_x yardstick
echo "whole_program.sh: X displays $game_display (game), $baseline_display (baseline)" \
    "and $yardstick_display (yardstick)"

for run in $(seq "$start_runs"); do
    launch game "$game" "$run"
    if ((run < start_runs)); then
        stop "$game_pid"
    fi
    launch baseline "$baseline" "$run" "${place[client_width]}" "${place[client_height]}" "${place[beat_us]}"
    if ((run < start_runs)); then
        stop "$baseline_pid"
    fi
    launch yardstick "$yardstick" "$run" "${place[client_width]}" "${place[client_height]}"
    if ((run < start_runs)); then
        stop "$yardstick_pid"
    fi
done
measure_menu

# The difficulty panel, as the game starts.
baseline_idle
sleep "$settle_seconds"
snapshot panel
echo "whole_program.sh: difficulty panel"
measure panel
figure[panel,rss,yardstick]=$(mem_mib "$yardstick_pid" Rss)
figure[panel,pss,yardstick]=$(mem_mib "$yardstick_pid" Pss)
stop "$yardstick_pid"
count_writes panel

# Easy, Start, Ctrl launches the ball; Space pauses it.
click easy
click start
key ctrl
sleep 0.3
key space
sleep "$settle_seconds"
snapshot pause
clock_moves && echo "whole_program.sh: pause: the play clock still moves" >&2
echo "whole_program.sh: pause"
measure pause
count_writes pause

# Space again, and with no key held the ball is soon lost: it rests on the paddle.
key space
for _ in $(seq 60); do
    clock_moves || break
done
sleep "$settle_seconds"
snapshot rest
echo "whole_program.sh: ball at rest"
measure rest
count_writes rest
echo "whole_program.sh: key to screen, $key_events key events"
key_latencies rest

# The ball in flight, launched again whenever it is lost.
baseline_busy
key ctrl
sleep 0.5
snapshot launched
echo "whole_program.sh: ball in flight"
game_from=$(lines "$game_beats")
baseline_from=$(lines "$baseline_beats")
measure play
beats_from play "$game_from" "$baseline_from"
snapshot play-end

# The remaining lives lost: the game-over panel.
baseline_idle
for _ in $(seq 60); do
    panel_face_shown && break
    # Ctrl behind the game-over panel would start the timers again: look once more first.
    if ! clock_moves && ! panel_face_shown; then
        key ctrl
    fi
done
panel_face_shown || echo "whole_program.sh: the game-over panel did not come" >&2
sleep "$settle_seconds"
snapshot game-over
echo "whole_program.sh: game over"
measure over
count_writes over

# The regularity of the beats, with the baseline repainting each beat. The game has no beats at
# the game-over panel, where no timer runs, nor with the ball at rest and no key held, where the
# board is still: Yes starts a new game, and Left held moves the paddle and its ball on every beat.
click yes
baseline_busy
DISPLAY=$game_display xdotool windowfocus "$game_window" 2>/dev/null || true
DISPLAY=$game_display xdotool keydown Left
echo "whole_program.sh: beats, ${beat_seconds} s"
beats_during idle "$beat_seconds"
busy=()
for _ in $(seq "$busy_processes"); do
    sh -c 'while :; do :; done' &
    busy+=("$!")
    started+=("$!")
done
echo "whole_program.sh: beats, ${beat_seconds} s with $busy_processes busy processes"
beats_during loaded "$beat_seconds"
for pid in "${busy[@]}"; do
    stop "$pid"
done
DISPLAY=$game_display xdotool keyup Left

print_table
echo
echo "Logs and screenshots: $out"
