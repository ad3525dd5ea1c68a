#!/usr/bin/env bash
# Whole-program figures of the game beside twinbreak_baseline, a bare Qt program with the same
# client area and frame rate. Both run at the same time, each on an Xvfb of its own, so that
# each X server's CPU belongs to one program. One table at the end gives each figure for both,
# their ratio, the goal and whether it is met.
#
#   bench/whole_program.sh [path-to-game]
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
# Beats: both programs log each beat's steady-clock time (TWINBREAK_BEAT_LOG). The rate, the
# 99th percentile and the largest interval between beats are taken over BEAT_SECONDS at the
# game-over panel, then over BEAT_SECONDS more with BUSY_PROCESSES busy loops on the machine,
# and over the in-flight phase.
#
# Environment: BENCH_BUILD (build dir, default build/bench), PHASE_SECONDS (20),
# SETTLE_SECONDS (2), START_RUNS (5), WRITE_SECONDS (5), BEAT_SECONDS (60), BUSY_PROCESSES (4),
# BENCH_OUT (logs and screenshots, default $BENCH_BUILD/whole_program).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
game=${1:-$build/src/window/twinbreak}
baseline=$build/bench/twinbreak_baseline
first_map=$build/bench/twinbreak_first_map
phase_seconds=${PHASE_SECONDS:-20}
settle_seconds=${SETTLE_SECONDS:-2}
start_runs=${START_RUNS:-5}
write_seconds=${WRITE_SECONDS:-5}
beat_seconds=${BEAT_SECONDS:-60}
busy_processes=${BUSY_PROCESSES:-4}
out=${BENCH_OUT:-$build/whole_program}

for tool in Xvfb xdpyinfo xdotool import md5sum awk strace; do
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

# launch NAME PROGRAM RUN: starts PROGRAM on NAME's display; sets NAME_pid, NAME_window and
# NAME_beats (its beat log), and appends the start-up in microseconds to NAME_starts and the
# first drawn frame to NAME_frames.
launch() {
    local name=$1 program=$2 run=$3 result pid line exec_ns map_ns window
    local -n display=${name}_display starts=${name}_starts frames=${name}_frames
    result=$work/start-$name-$run
    DISPLAY=$display TWINBREAK_BENCH_FIRST_FRAME=1 TWINBREAK_BEAT_LOG=$work/beats-$name-$run \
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
    printf -v "${name}_beats" '%s' "$work/beats-$name-$run"
    starts+=($(((map_ns - exec_ns) / 1000)))
    line=
    for _ in $(seq 500); do # the first frame follows the map
        line=$(grep -m1 '^first-frame ' "$out/$name-$run.log" || true)
        [[ -n $line ]] && break
        sleep 0.01
    done
    if [[ -n $line ]]; then
        frames+=($(((${line#first-frame } - exec_ns) / 1000)))
    fi
}

median_ms() { # microsecond values -> median in ms
    (($# > 0)) || { printf 'n/a'; return; }
    printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}

range_ms() {
    (($# > 0)) || { printf 'n/a'; return; }
    printf '%s\n' "$@" | sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END { printf "%.1f-%.1f", lo / 1000, hi / 1000 }'
}

cpu_ns() { # PID -> "TID NS" for every thread, NS its time on a CPU so far
    local task
    for task in /proc/"$1"/task/*; do
        read -r ns _ <"$task/schedstat" 2>/dev/null && echo "${task##*/} $ns"
    done
    return 0
}

cpu_delta() { # BEFORE AFTER (files of cpu_ns) -> ns used in between by the threads alive at the end
    awk 'NR == FNR { was[$1] = $2; next } { used += $2 - ($1 in was ? was[$1] : 0) } END { printf "%d", used }' "$1" "$2"
}

mem_kb() { # PID FIELD -> kB
    awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/smaps_rollup"
}

# Set by start_x and launch, through the names they are given, and read through namerefs.
# shellcheck disable=SC2034
{
    game_display='' game_xpid='' game_pid='' game_window='' game_beats=''
    baseline_display='' baseline_xpid='' baseline_pid='' baseline_window='' baseline_beats=''
}
menu_height=0

declare -A figure # figure[phase,quantity,program]

cpu_share() { # NANOSECONDS-USED NANOSECONDS -> % of one core
    awk -v d="$1" -v t="$2" 'BEGIN { if (t > 0) printf "%.2f", d / t * 100; else printf "n/a" }'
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

clock_moves() { # true if the game's play clock moves within 1.5 s: the ball is in flight
    local before
    before=$(grab_hash game)
    sleep 1.5
    [[ $(grab_hash game) != "$before" ]]
}

panel_face_shown() { # true if the game-over (or difficulty) panel covers the middle of the field
    local pixel
    pixel=$(DISPLAY=$game_display import -window "$game_window" \
        -crop "1x1+368+$((menu_height + 207))" -depth 8 txt:- 2>/dev/null | tail -1)
    [[ $pixel == *"#C0C0C0"* ]]
}

read_cpu() { # PREFIX: the CPU time of both programs and their X servers, to PREFIX-NAME files
    cpu_ns "$game_pid" >"$1-game"
    cpu_ns "$game_xpid" >"$1-game_x"
    cpu_ns "$baseline_pid" >"$1-baseline"
    cpu_ns "$baseline_xpid" >"$1-baseline_x"
}

click() { # X Y in client-area pixels
    DISPLAY=$game_display xdotool mousemove --window "$game_window" "$1" $((menu_height + $2)) click 1
    sleep 0.2
}

key() { # KEY: to the game window
    DISPLAY=$game_display xdotool windowfocus "$game_window" 2>/dev/null || true
    DISPLAY=$game_display xdotool key "$1"
    sleep 0.1
}

# After a lost ball: Yes, in case that was the last life (elsewhere the click lands on the field,
# where it does nothing), then Ctrl once the ball tick has seen the ball at rest.
relaunch() {
    click "$(px $((2520 + 105 + 1800 / 2)))" "$(px $((2205 + 1785 + 435 / 2)))"
    key ctrl
}

baseline_idle() { kill -USR1 "$baseline_pid"; }
baseline_busy() { kill -USR2 "$baseline_pid"; }

lost_balls=0
declare -A counted_seconds wall_seconds

# measure PHASE: samples once a second until PHASE_SECONDS have been counted: the CPU time of
# both programs and their X servers, and the game's play clock. In the play phase a second in
# which the clock stood still had the ball at rest: it is not counted, and the ball is launched
# again. Memory is read at the end.
measure() {
    local phase=$1 key now start t_before t_after hash_before hash counted=0
    local -A sum
    for key in game game_x baseline baseline_x; do
        sum[$key]=0
    done
    hash_before=$(clock_hash)
    read_cpu "$work/before"
    t_before=$(date +%s%N)
    start=$t_before
    while ((counted < phase_seconds * 1000000000)); do
        now=$(date +%s%N)
        if ((now - start > 5 * phase_seconds * 1000000000)); then
            echo "whole_program.sh: $phase: only $((counted / 1000000)) ms counted; giving up" >&2
            break
        fi
        sleep 1
        hash=$(clock_hash)
        read_cpu "$work/after"
        t_after=$(date +%s%N)
        if [[ $phase != play || $hash != "$hash_before" ]]; then
            for key in "${!sum[@]}"; do
                sum[$key]=$((sum[$key] + $(cpu_delta "$work/before-$key" "$work/after-$key")))
                cp "$work/after-$key" "$work/before-$key"
            done
            counted=$((counted + t_after - t_before))
            t_before=$t_after
            hash_before=$hash
        else
            lost_balls=$((lost_balls + 1))
            relaunch
            hash_before=$(clock_hash)
            read_cpu "$work/before"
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

# count_writes PHASE: the writes each program makes to a socket in WRITE_SECONDS (X requests,
# D-Bus messages); the beat log is a file and does not count.
count_writes() {
    local phase=$1 name tracers=() pid
    for name in game baseline; do
        local -n traced=${name}_pid
        timeout -s INT "$write_seconds" strace -f -qq -yy -e trace=write,writev,sendmsg,sendto,sendmmsg \
            -p "$traced" -o "$work/writes-$phase-$name" 2>/dev/null &
        tracers+=("$!")
        started+=("$!")
    done
    for pid in "${tracers[@]}"; do
        wait "$pid" 2>/dev/null || true
        forget "$pid"
    done
    for name in game baseline; do
        figure[$phase,writes,$name]=$(grep -c -E '^[0-9]+ +[a-z]+\([0-9]+<(UNIX|TCP|UDP)' \
            "$work/writes-$phase-$name" || true)
    done
}

lines() { # FILE -> its number of lines so far
    if [[ -f $1 ]]; then
        wc -l <"$1"
    else
        echo 0
    fi
}

# beat_stats STAGE NAME FROM TO: rate, 99th percentile and largest interval of the beats logged
# in lines FROM+1 .. TO of NAME's beat log.
beat_stats() {
    local stage=$1 name=$2 from=$3 to=$4 stats
    local -n log=${name}_beats
    stats=$(sed -n "$((from + 1)),${to}p" "$log" | awk '
        NR == 1 { first = $1 }
        NR > 1 { printf "i %.3f\n", ($1 - prev) / 1000 }
        { prev = $1 }
        END { if (NR > 1) printf "r %.3f\n", (NR - 1) / ((prev - first) / 1e6) }' |
        sort -k1,1 -k2,2n | awk '
        $1 == "r" { rate = $2 }
        $1 == "i" { d[++n] = $2 }
        END {
            if (n == 0) { print "n/a n/a n/a"; exit }
            i = int(n * 0.99 + 0.5); if (i < 1) i = 1
            printf "%.3f %.2f %.2f\n", rate, d[i], d[n]
        }')
    read -r "figure[$stage,rate,$name]" "figure[$stage,p99,$name]" "figure[$stage,max,$name]" <<<"$stats"
}

# beats_during STAGE SECONDS: the beats of both programs over the next SECONDS.
beats_during() {
    local stage=$1 seconds=$2 game_from baseline_from
    game_from=$(lines "$game_beats")
    baseline_from=$(lines "$baseline_beats")
    sleep "$seconds"
    beat_stats "$stage" game "$game_from" "$(lines "$game_beats")"
    beat_stats "$stage" baseline "$baseline_from" "$(lines "$baseline_beats")"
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
game_frames=()
baseline_starts=()
baseline_frames=()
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

# The difficulty panel, as the game starts.
baseline_idle
sleep "$settle_seconds"
snapshot panel
echo "whole_program.sh: difficulty panel"
measure panel
count_writes panel

# Easy, Start, Ctrl launches the ball; Space pauses it.
panel_left=2520 panel_top=2205
# The option's indicator sits at its left end: aim there, where a click always selects it.
click "$(px $((panel_left + 315 + 120)))" "$(px $((panel_top + 525 + 165)))"
click "$(px $((panel_left + 2730 + 1485 / 2)))" "$(px $((panel_top + 1785 + 435 / 2)))"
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

# The ball in flight, launched again whenever it is lost.
baseline_busy
key ctrl
sleep 0.5
snapshot launched
echo "whole_program.sh: ball in flight"
game_from=$(lines "$game_beats")
baseline_from=$(lines "$baseline_beats")
measure play
beat_stats play game "$game_from" "$(lines "$game_beats")"
beat_stats play baseline "$baseline_from" "$(lines "$baseline_beats")"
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

# The regularity of the beats, at the game-over panel, with the baseline repainting each beat.
baseline_busy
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

echo
echo "Start-up, median of $start_runs launches (ranges: map" \
    "game $(range_ms "${game_starts[@]}"), baseline $(range_ms "${baseline_starts[@]}") ms;" \
    "first frame game $(range_ms "${game_frames[@]}"), baseline $(range_ms "${baseline_frames[@]}") ms)."
for phase in panel pause rest play over; do
    printf '%s: %s s measured' "$phase" "${counted_seconds[$phase]}"
    [[ $phase == play ]] && printf ' within %s s; the ball was lost %s times and launched again' \
        "${wall_seconds[$phase]}" "$lost_balls"
    echo
done
echo "In the idle phases the baseline beats without repainting; in flight and for the beats it" \
    "repaints every beat. The level-complete panel is not reached (see twinbreak_window_bench)."
echo

ratio() { awk -v g="$1" -v b="$2" 'BEGIN { if (b + 0 > 0) printf "%.2f", g / b; else printf "n/a" }'; }

# met GAME BASELINE KIND LIMIT: whether the goal holds. KIND: at-most (the game's figure),
# ratio (game / baseline), plus (game - baseline), within (|game - 64|).
met() {
    awk -v g="$1" -v b="$2" -v kind="$3" -v limit="$4" 'BEGIN {
        if (g == "n/a" || g == "") { print "n/a"; exit }
        if (kind == "at-most") ok = g <= limit
        else if (kind == "ratio") ok = b > 0 ? g / b <= limit : g == 0
        else if (kind == "plus") ok = g - b <= limit
        else if (kind == "within") ok = (g - 64 <= limit && 64 - g <= limit)
        else { print ""; exit }
        print ok ? "yes" : "NO"
    }'
}

row() { # LABEL GAME BASELINE [GOAL KIND LIMIT]
    local goal=${4:-} kind=${5:-} limit=${6:-}
    printf '%-46s %9s %9s %7s  %-12s %s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")" "$goal" \
        "$([[ -n $kind ]] && met "$2" "$3" "$kind" "$limit")"
}

printf '%-46s %9s %9s %7s  %-12s %s\n' figure game baseline ratio goal met
row "start-up: exec to first mapped window (ms)" "$(median_ms "${game_starts[@]}")" \
    "$(median_ms "${baseline_starts[@]}")" "base + 40" plus 40
row "start-up: exec to first drawn frame (ms)" "$(median_ms "${game_frames[@]}")" \
    "$(median_ms "${baseline_frames[@]}")" "base + 40" plus 40
for phase in panel pause rest over; do
    case $phase in
    panel) label="difficulty panel" ;;
    pause) label="pause" ;;
    rest) label="ball at rest" ;;
    over) label="game over" ;;
    esac
    row "$label: CPU (% of a core)" "${figure[$phase,cpu,game]}" "${figure[$phase,cpu,baseline]}" \
        "<= 0.5 %" at-most 0.5
    row "$label: X server CPU (% of a core)" "${figure[$phase,xcpu,game]}" "${figure[$phase,xcpu,baseline]}"
    row "$label: socket writes in ${write_seconds} s" "${figure[$phase,writes,game]}" \
        "${figure[$phase,writes,baseline]}" "none" at-most 0
done
row "ball in flight: CPU (% of a core)" "${figure[play,cpu,game]}" "${figure[play,cpu,baseline]}" \
    "<= 1.00 x" ratio 1
row "ball in flight: X server CPU (% of a core)" "${figure[play,xcpu,game]}" "${figure[play,xcpu,baseline]}" \
    "<= 1.00 x" ratio 1
for phase in panel play; do
    case $phase in
    panel) label="difficulty panel" ;;
    play) label="ball in flight" ;;
    esac
    row "$label: RSS (MiB)" "${figure[$phase,rss,game]}" "${figure[$phase,rss,baseline]}" "base + 15" plus 15
    row "$label: PSS (MiB)" "${figure[$phase,pss,game]}" "${figure[$phase,pss,baseline]}" "base + 10" plus 10
done
for stage in idle loaded play; do
    case $stage in
    idle) label="beats, ${beat_seconds} s idle" ;;
    loaded) label="beats, ${beat_seconds} s, $busy_processes busy" ;;
    play) label="beats, ball in flight" ;;
    esac
    row "$label: rate (per s)" "${figure[$stage,rate,game]}" "${figure[$stage,rate,baseline]}" \
        "64 +- 0.05" within 0.05
    row "$label: p99 interval (ms)" "${figure[$stage,p99,game]}" "${figure[$stage,p99,baseline]}" \
        "<= 17.5" at-most 17.5
    row "$label: max interval (ms)" "${figure[$stage,max,game]}" "${figure[$stage,max,baseline]}" \
        "<= 31" at-most 31
done
echo
echo "Logs and screenshots: $out"
