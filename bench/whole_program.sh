#!/usr/bin/env bash
# Whole-program figures of the game beside twinbreak_baseline, a bare Qt program with the same
# client area and frame rate. Both run at the same time, each on an Xvfb of its own, so that
# each X server's CPU belongs to one program.
#
#   bench/whole_program.sh [path-to-game]
#
# Start-up is exec to the first mapped top-level window, reported by twinbreak_first_map from
# the X server's MapNotify event (no polling); the median of START_RUNS launches each.
# Memory is Rss and Pss from /proc/PID/smaps_rollup at the end of a phase. CPU is the
# utime + stime delta from /proc/PID/stat, in % of one core, summed over one-second intervals
# until PHASE_SECONDS are counted. Two phases: the difficulty panel, and the ball in flight,
# driven with xdotool (Easy, Start, Ctrl). With no key held the ball is soon lost; a second in
# which the game's play clock stood still is not counted, and the ball is launched again.
# The game does not report its beat times, so beat regularity is not measured.
#
# Environment: BENCH_BUILD (build dir, default build/bench), PHASE_SECONDS (20),
# SETTLE_SECONDS (2), START_RUNS (5), BENCH_OUT (logs and screenshots, default
# $BENCH_BUILD/whole_program).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
game=${1:-$build/src/window/twinbreak}
baseline=$build/bench/twinbreak_baseline
first_map=$build/bench/twinbreak_first_map
phase_seconds=${PHASE_SECONDS:-20}
settle_seconds=${SETTLE_SECONDS:-2}
start_runs=${START_RUNS:-5}
out=${BENCH_OUT:-$build/whole_program}

for tool in Xvfb xdpyinfo xdotool import md5sum awk; do
    command -v "$tool" >/dev/null || { echo "whole_program.sh: $tool is missing" >&2; exit 1; }
done
for exe in "$game" "$baseline" "$first_map"; do
    if [[ ! -x $exe ]]; then
        echo "whole_program.sh: $exe is missing; build it with" >&2
        echo "  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTWINBREAK_BENCHMARKS=ON" >&2
        echo "  cmake --build build/bench" >&2
        exit 1
    fi
done

mkdir -p "$out"
work=$(mktemp -d)
started=() # every process this script started, ended by its pid on exit

cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Qt wants a private runtime directory; a stray Wayland session must not be chosen.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

forget() { # PID: drop a pid from the cleanup list once it is ended here
    local kept=() pid
    for pid in "${started[@]}"; do
        [[ $pid == "$1" ]] || kept+=("$pid")
    done
    started=("${kept[@]}")
}

stop() { # PID
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    forget "$1"
}

# start_x NAME: a fresh Xvfb on the first free display from :71; sets NAME_display, NAME_xpid.
start_x() {
    local name=$1 n pid
    for n in $(seq 71 140); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$out/xvfb-$name.log" 2>&1 &
        pid=$!
        started+=("$pid")
        for _ in $(seq 100); do
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                printf -v "${name}_display" ':%s' "$n"
                printf -v "${name}_xpid" '%s' "$pid"
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        stop "$pid" # another server took this display first
    done
    echo "whole_program.sh: no free X display" >&2
    exit 1
}

# launch NAME PROGRAM RUN: starts PROGRAM on NAME's display; sets NAME_pid and NAME_window, and
# appends the start-up in microseconds to NAME_starts (to NAME_paints the first paint, if the
# program reports it).
launch() {
    local name=$1 program=$2 run=$3 result pid line exec_ns map_ns window
    local -n display=${name}_display starts=${name}_starts paints=${name}_paints
    result=$work/start-$name-$run
    DISPLAY=$display TWINBREAK_BENCH_FIRST_FRAME=1 \
        "$first_map" "$result" "$program" >"$out/$name-$run.log" 2>&1 </dev/null &
    pid=$!
    started+=("$pid")
    for _ in $(seq 6000); do
        if [[ -s $result ]]; then
            break
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "whole_program.sh: $program exited at start; see $out/$name-$run.log" >&2
            exit 1
        fi
        sleep 0.01
    done
    read -r exec_ns map_ns window <"$result" || true
    if [[ ${exec_ns:-timeout} == timeout || -z ${window:-} ]]; then
        echo "whole_program.sh: $program mapped no window" >&2
        exit 1
    fi
    printf -v "${name}_pid" '%s' "$pid"
    printf -v "${name}_window" '%s' "$window"
    starts+=($(((map_ns - exec_ns) / 1000)))
    sleep 0.5 # the first paint follows the map
    line=$(grep -m1 '^first-frame ' "$out/$name-$run.log" || true)
    if [[ -n $line ]]; then
        paints+=($(((${line#first-frame } - exec_ns) / 1000)))
    fi
}

median_ms() { # microsecond values -> median in ms
    printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}

range_ms() {
    printf '%s\n' "$@" | sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END { printf "%.1f-%.1f", lo / 1000, hi / 1000 }'
}

ticks() { # PID -> utime + stime in clock ticks; the command name may hold blanks
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    awk '{print $12 + $13}' <<<"$stat"
}

mem_kb() { # PID FIELD -> kB
    awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/smaps_rollup"
}

# Set by start_x and launch, through the names they are given, and read through namerefs.
# shellcheck disable=SC2034
{
    game_display='' game_xpid='' game_pid='' game_window=''
    baseline_display='' baseline_xpid='' baseline_pid='' baseline_window=''
}
menu_height=0

clk_tck=$(getconf CLK_TCK)
declare -A figure # figure[phase,quantity,program]

cpu_share() { # TICKS NANOSECONDS -> % of one core
    awk -v d="$1" -v t="$2" -v hz="$clk_tck" 'BEGIN { if (t > 0) printf "%.2f", d / hz / (t / 1e9) * 100; else printf "n/a" }'
}

# Client-area pixel of a place in twips; the menu bar sits above the client area.
px() { echo $(($1 / 15)); }

grab_hash() { # NAME: a hash of the game's play clock "Time:mm:ss", which moves only while the
    # ball is in flight; the same region of the baseline is grabbed too, so both X servers pay alike.
    local -n display=${1}_display window=${1}_window
    DISPLAY=$display import -window "$window" \
        -crop "90x23+$(px 10500)+$((menu_height + $(px 525)))" +repage rgb:- 2>/dev/null | md5sum
}

clock_hash() { # the game's clock, after the same grab of the baseline
    grab_hash baseline >/dev/null
    grab_hash game
}

# shellcheck disable=SC2034 # the array is the caller's
read_ticks() { # ARRAY: the CPU ticks of both programs and their X servers
    local -n into=$1
    into["game"]=$(ticks "$game_pid")
    into["game_x"]=$(ticks "$game_xpid")
    into["baseline"]=$(ticks "$baseline_pid")
    into["baseline_x"]=$(ticks "$baseline_xpid")
}

click() { # X Y in client-area pixels
    DISPLAY=$game_display xdotool mousemove --window "$game_window" "$1" $((menu_height + $2)) click 1
    sleep 0.2
}

# After a lost ball: Yes, in case that was the last life (elsewhere the click lands on the field,
# where it does nothing), then Ctrl once the ball tick has seen the ball at rest.
relaunch() {
    click "$(px $((2520 + 105 + 1800 / 2)))" "$(px $((2205 + 1785 + 435 / 2)))"
    DISPLAY=$game_display xdotool key ctrl
    sleep 0.1
}

lost_balls=0
declare -A counted_seconds wall_seconds

# measure PHASE: samples once a second until PHASE_SECONDS have been counted: the CPU ticks of
# both programs and their X servers, and the game's play clock. In the play phase a second in
# which the clock stood still had the ball at rest: it is not counted, and the ball is launched
# again. Memory is read at the end.
measure() {
    local phase=$1 key now start t_before t_after hash_before hash counted=0
    local -A sum before after
    hash_before=$(clock_hash)
    read_ticks before
    t_before=$(date +%s%N)
    start=$t_before
    for key in "${!before[@]}"; do
        sum[$key]=0
    done
    while ((counted < phase_seconds * 1000000000)); do
        now=$(date +%s%N)
        if ((now - start > 5 * phase_seconds * 1000000000)); then
            echo "whole_program.sh: $phase: only $((counted / 1000000)) ms counted; giving up" >&2
            break
        fi
        sleep 1
        hash=$(clock_hash)
        read_ticks after
        t_after=$(date +%s%N)
        if [[ $phase != play || $hash != "$hash_before" ]]; then
            for key in "${!after[@]}"; do
                sum[$key]=$((sum[$key] + after[$key] - before[$key]))
                before[$key]=${after[$key]}
            done
            counted=$((counted + t_after - t_before))
            t_before=$t_after
            hash_before=$hash
        else
            lost_balls=$((lost_balls + 1))
            relaunch
            hash_before=$(clock_hash)
            read_ticks before
            t_before=$(date +%s%N)
        fi
    done
    counted_seconds[$phase]=$(awk -v n="$counted" 'BEGIN { printf "%.1f", n / 1e9 }')
    wall_seconds[$phase]=$(awk -v n="$(($(date +%s%N) - start))" 'BEGIN { printf "%.1f", n / 1e9 }')
    for name in game baseline; do
        local -n pid=${name}_pid
        figure[$phase,cpu,$name]=$(cpu_share "${sum[$name]}" "$counted")
        figure[$phase,xcpu,$name]=$(cpu_share "${sum[${name}_x]}" "$counted")
        figure[$phase,rss,$name]=$(awk -v k="$(mem_kb "$pid" Rss)" 'BEGIN { printf "%.1f", k / 1024 }')
        figure[$phase,pss,$name]=$(awk -v k="$(mem_kb "$pid" Pss)" 'BEGIN { printf "%.1f", k / 1024 }')
    done
}

snapshot() { # NAME: a picture of the game window, to check the clicks by eye
    DISPLAY=$game_display import -window "$game_window" "$out/game-$1.png" 2>/dev/null || true
}

echo "whole_program.sh: game $game"
echo "whole_program.sh: baseline $baseline"
start_x game
start_x baseline
echo "whole_program.sh: X displays $game_display (game) and $baseline_display (baseline)"

game_starts=()
game_paints=()
baseline_starts=()
baseline_paints=()
for run in $(seq "$start_runs"); do
    launch game "$game" "$run"
    if ((run < start_runs)); then
        stop "$game_pid"
    fi
    launch baseline "$baseline" "$run"
    if ((run < start_runs)); then
        stop "$baseline_pid"
    fi
done

geometry=$(DISPLAY=$game_display xdotool getwindowgeometry "$game_window")
window_height=$(awk '/Geometry:/ {split($2, g, "x"); print g[2]}' <<<"$geometry")
menu_height=$((window_height - 490))

# Phase 1: the game just started, at the difficulty panel.
sleep "$settle_seconds"
snapshot panel
measure panel

# Phase 2: Easy, Start, then Ctrl launches the ball. Nothing is held, so the paddle stays put and
# the ball is soon lost; measure counts only the seconds with the ball in flight.
panel_left=2520 panel_top=2205
# The option's indicator sits at its left end: aim there, where a click always selects it.
click "$(px $((panel_left + 315 + 120)))" "$(px $((panel_top + 525 + 165)))"
click "$(px $((panel_left + 2730 + 1485 / 2)))" "$(px $((panel_top + 1785 + 435 / 2)))"
DISPLAY=$game_display xdotool windowfocus "$game_window" 2>/dev/null || true
DISPLAY=$game_display xdotool key ctrl
sleep 0.5
snapshot launched
measure play
snapshot play-end

echo
echo "Start-up, exec to first mapped window (MapNotify), median of $start_runs:"
echo "  game     $(median_ms "${game_starts[@]}") ms (range $(range_ms "${game_starts[@]}"))"
echo "  baseline $(median_ms "${baseline_starts[@]}") ms (range $(range_ms "${baseline_starts[@]}"))"
if ((${#baseline_paints[@]} > 0)); then
    echo "  baseline first paint $(median_ms "${baseline_paints[@]}") ms after exec"
fi
if ((${#game_paints[@]} > 0)); then
    echo "  game first paint $(median_ms "${game_paints[@]}") ms after exec"
fi
echo "Difficulty panel: ${counted_seconds[panel]} s measured."
echo "Ball in flight: ${counted_seconds[play]} s measured within ${wall_seconds[play]} s;" \
    "the ball was lost $lost_balls times and launched again."
echo

ratio() { awk -v g="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", g / b; else printf "n/a" }'; }
row() { # LABEL GAME BASELINE
    printf '%-44s %10s %10s %8s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"
}
printf '%-44s %10s %10s %8s\n' "figure" "game" "baseline" "ratio"
row "start-up to first mapped window (ms)" "$(median_ms "${game_starts[@]}")" \
    "$(median_ms "${baseline_starts[@]}")"
for phase in panel play; do
    case $phase in
    panel) label="difficulty panel" ;;
    play) label="ball in flight" ;;
    esac
    row "$label: RSS (MiB)" "${figure[$phase,rss,game]}" "${figure[$phase,rss,baseline]}"
    row "$label: PSS (MiB)" "${figure[$phase,pss,game]}" "${figure[$phase,pss,baseline]}"
    row "$label: CPU (% of a core)" "${figure[$phase,cpu,game]}" "${figure[$phase,cpu,baseline]}"
    row "$label: X server CPU (% of a core)" "${figure[$phase,xcpu,game]}" "${figure[$phase,xcpu,baseline]}"
done
echo
echo "Logs and screenshots: $out"
