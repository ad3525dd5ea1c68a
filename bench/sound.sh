#!/usr/bin/env bash
# What the sound costs: the game with Sound on, then the same game started with --mute, each on
# an Xvfb of its own, both beside one private PipeWire and its PulseAudio server, as a desktop
# has them (scripts/sound_server.sh; without a sound card its session manager plays to a null
# sink in real time). One table at the end gives each figure with Sound on and off.
#
#   bench/sound.sh [path-to-game]
#
# Phases, driven with xdotool at the places twinbreak_bench_places computes (as in
# whole_program.sh): the difficulty panel; the ball in flight (Easy, Start, Ctrl; Yes and Ctrl
# again every RELAUNCH_SECONDS, for a ball that was lost); and the board paused after play, once
# the audio device has had its four silent seconds and closed.
#
# In every phase: the game's CPU (every thread, from /proc/PID/task/*/schedstat, in % of one
# core), the sound server's (pipewire, wireplumber and pipewire-pulse together), and the game's
# context switches a second. From the game's sound log (TWINBREAK_SOUND_LOG): the time from the
# beat that broke a brick to the end of the rendering of the first device buffer that holds its
# sound, stamped in the audio callback; its count, median, 99th percentile and largest; and the
# time from a beat that sounded after silence to the device being open.
#
# Environment: BENCH_BUILD (build dir, default build/bench), PHASE_SECONDS (20),
# SETTLE_SECONDS (2), RELAUNCH_SECONDS (2), BENCH_OUT (logs, default $BENCH_BUILD/sound).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
game=${1:-$build/src/window/twinbreak}
places_program=$build/bench/twinbreak_bench_places
phase_seconds=${PHASE_SECONDS:-20}
settle_seconds=${SETTLE_SECONDS:-2}
relaunch_seconds=${RELAUNCH_SECONDS:-2}
out=${BENCH_OUT:-$build/sound}

for tool in Xvfb xdotool import md5sum awk; do
    if ! command -v "$tool" >/dev/null; then
        echo "sound.sh: $tool is missing; scripts/deps.sh bench installs it" >&2
        exit 1
    fi
done
for exe in "$game" "$places_program"; do
    if [[ ! -x $exe ]]; then
        echo "sound.sh: $exe is missing; build it with" >&2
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
# shellcheck source=../scripts/sound_server.sh
source "$root/scripts/sound_server.sh"

mkdir -p "$out"
rm -f "$out"/sound-*.log # the game appends to its log
work=$(mktemp -d)
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SDL_AUDIODRIVER PULSE_SERVER PIPEWIRE_REMOTE

load_places
if ! start_sound_server "$out"; then
    echo "sound.sh: the private sound server did not start; see $out/pipewire*.log" >&2
    exit 1
fi
echo "sound.sh: game $game; sound server pids ${sound_server_pids[*]}"

server_cpu_ns() { # the sound server's CPU time so far, all its processes' threads
    local pid
    for pid in "${sound_server_pids[@]}"; do
        cpu_ns "$pid"
    done | awk '{ n += $2 } END { printf "%d", n }'
}

declare -A sound_figure # sound_figure[PHASE,QUANTITY,MODE]

switches_by_thread() { # PID -> "TID SWITCHES" for every thread, so that a thread that ends in a
    # phase (the audio device's, when it closes) takes its earlier switches with it
    local task
    for task in /proc/"$1"/task/*; do
        awk -v t="${task##*/}" '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print t, n + 0 }' \
            "$task/status" 2>/dev/null || true
    done
}

# measure_phase MODE PHASE: PHASE_SECONDS of the game's and the server's CPU, and the game's
# context switches; in play, Yes and Ctrl every RELAUNCH_SECONDS for a ball that was lost.
measure_phase() {
    local mode=$1 phase=$2 t0 t1 server0 server1 second
    cpu_ns "$game_pid" >"$work/before"
    switches_by_thread "$game_pid" >"$work/switches-before"
    server0=$(server_cpu_ns)
    t0=$(date +%s%N)
    for ((second = 1; second <= phase_seconds; second++)); do
        sleep 1
        if [[ $phase == play ]] && ((second % relaunch_seconds == 0)); then
            relaunch
        fi
    done
    cpu_ns "$game_pid" >"$work/after"
    switches_by_thread "$game_pid" >"$work/switches-after"
    server1=$(server_cpu_ns)
    t1=$(date +%s%N)
    sound_figure[$phase,cpu,$mode]=$(cpu_share "$(cpu_delta "$work/before" "$work/after")" $((t1 - t0)))
    sound_figure[$phase,server,$mode]=$(cpu_share $((server1 - server0)) $((t1 - t0)))
    sound_figure[$phase,wakeups,$mode]=$(awk -v n="$(cpu_delta "$work/switches-before" "$work/switches-after")" \
        -v t=$((t1 - t0)) 'BEGIN { printf "%.1f", n / (t / 1e9) }')
}

# run MODE [ARGS...]: starts the game on its own Xvfb, measures its three phases, and ends it.
run() {
    local mode=$1 pid
    shift
    start_x "$mode"
    game_display=${mode}_display
    game_display=${!game_display}
    game_xpid=${mode}_xpid
    game_xpid=${!game_xpid}
    DISPLAY=$game_display TWINBREAK_SOUND_LOG=$out/sound-$mode.log "$game" "$@" \
        >"$out/game-$mode.log" 2>&1 </dev/null &
    game_pid=$!
    started+=("$game_pid")
    game_window=
    for _ in $(seq 200); do
        game_window=$(DISPLAY=$game_display xdotool search --pid "$game_pid" --onlyvisible --name TwinBreak \
            2>/dev/null | head -1 || true)
        [[ -n $game_window ]] && break
        sleep 0.05
    done
    if [[ -z $game_window ]]; then
        echo "sound.sh: the game ($mode) showed no window; see $out/game-$mode.log" >&2
        exit 1
    fi
    measure_menu
    sleep "$settle_seconds"
    echo "sound.sh: Sound $mode: difficulty panel"
    measure_phase "$mode" panel
    click easy
    click start
    key ctrl
    echo "sound.sh: Sound $mode: ball in flight"
    measure_phase "$mode" play
    key space
    # The device closes after four silent seconds, and the session manager suspends the sink
    # five seconds after its last stream; the still board is measured after both. The beats stop
    # while no timer runs, so a paused board costs the game nothing at all.
    sleep 11
    echo "sound.sh: Sound $mode: paused after play"
    measure_phase "$mode" pause
    snapshot "sound-$mode"
    stop "$game_pid"
    stop "$game_xpid"
}

run on
run off --mute

# The beat that broke a brick to the first buffer of its sound, from the Sound-on log.
latency=$(awk '$1 == "sounded" { print ($3 - $2) / 1000 }' "$out/sound-on.log" | sort -n | awk '
    { v[++n] = $1 }
    END {
        if (n == 0) { print "0 n/a n/a n/a"; exit }
        i = int(n * 0.99 + 0.5); if (i < 1) i = 1
        m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "%d %.2f %.2f %.2f\n", n, m, v[i], v[n]
    }')
read -r bricks latency_median latency_p99 latency_max <<<"$latency"
opens=$(grep -c '^open' "$out/sound-on.log" || true)
# Opening the device at the first sound after silence: from the beat that asked for it.
open_ms=$(awk '$1 == "event" { beat = $2 } $1 == "open" && beat { printf "%s%.1f", sep, ($2 - beat) / 1000; sep = ", " }' \
    "$out/sound-on.log")

echo
echo "Each phase ${phase_seconds} s; in flight Yes and Ctrl every ${relaunch_seconds} s for a lost ball."
echo "Sound on opened the audio device $opens times, each ${open_ms:-n/a} ms after the beat that asked;" \
    "Sound off (--mute) opened it $(grep -c '^open' "$out/sound-off.log" || true) times."
printf '%-44s %9s %9s\n' figure "sound on" "sound off"
for phase in panel play pause; do
    case $phase in
    panel) label="difficulty panel" ;;
    play) label="ball in flight" ;;
    pause) label="paused after play" ;;
    esac
    printf '%-44s %9s %9s\n' "$label: game CPU (%)" "${sound_figure[$phase,cpu,on]}" "${sound_figure[$phase,cpu,off]}"
    printf '%-44s %9s %9s\n' "$label: sound server CPU (%)" "${sound_figure[$phase,server,on]}" \
        "${sound_figure[$phase,server,off]}"
    printf '%-44s %9s %9s\n' "$label: game context switches (/s)" "${sound_figure[$phase,wakeups,on]}" \
        "${sound_figure[$phase,wakeups,off]}"
done
printf '%-44s %9s\n' "brick beat to its first buffer: count" "$bricks"
printf '%-44s %9s\n' "  median (ms)" "$latency_median"
printf '%-44s %9s\n' "  99th percentile (ms)" "$latency_p99"
printf '%-44s %9s\n' "  largest (ms)" "$latency_max"
echo
echo "Logs: $out"
