# shellcheck shell=bash
# Sourced by whole_program.sh: the figures of both programs and their X servers. Reads: work,
# phase_seconds, write_seconds, the game_* and baseline_* variables, and from board.sh
# clock_hash and relaunch. Sets: figure, counted_seconds, wall_seconds, lost_balls.

declare -A figure # figure[PHASE,QUANTITY,PROGRAM]
declare -A counted_seconds wall_seconds
lost_balls=0

cpu_ns() { # PID... -> "TID NS" for every thread, NS its time on a CPU so far
    local task pid
    for pid in "$@"; do
        for task in /proc/"$pid"/task/*; do
            read -r ns _ <"$task/schedstat" 2>/dev/null && echo "${task##*/} $ns"
        done
    done
    return 0
}

cpu_delta() { # BEFORE AFTER (files of "TID COUNT") -> the count in between, of the threads alive at the end
    awk 'NR == FNR { was[$1] = $2; next } { used += $2 - ($1 in was ? was[$1] : 0) } END { printf "%d", used }' "$1" "$2"
}

cpu_share() { # NANOSECONDS-USED NANOSECONDS -> % of one core
    awk -v d="$1" -v t="$2" 'BEGIN { if (t > 0) printf "%.2f", d / t * 100; else printf "n/a" }'
}

switches() { # PID -> "TID N" for every thread, N its context switches so far
    local task
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print tid, n + 0 }' \
            "$task/status" 2>/dev/null
    done
    return 0
}

mem_mib() { # PID FIELD -> MiB, from smaps_rollup
    awk -v f="$2:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$1/smaps_rollup"
}

read_cpu() { # PREFIX: the CPU time of both programs and their X servers, to PREFIX-NAME files
    cpu_ns "$game_pid" >"$1-game"
    cpu_ns "$game_xpid" >"$1-game_x"
    cpu_ns "$baseline_pid" >"$1-baseline"
    cpu_ns "$baseline_xpid" >"$1-baseline_x"
}

# measure PHASE: samples once a second until PHASE_SECONDS have been counted: the CPU time of
# both programs and their X servers, and the game's play clock. In the play phase a second in
# which the clock stood still had the ball at rest: it is not counted, and the ball is launched
# again. Memory is read at the end.
measure() {
    local phase=$1 key name now start t_before t_after hash_before hash counted=0
    local -A sum
    for key in game game_x baseline baseline_x; do
        sum[$key]=0
    done
    for name in game baseline; do
        local -n of=${name}_pid
        switches "$of" >"$work/switches-$name"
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
        figure[$phase,rss,$name]=$(mem_mib "$pid" Rss)
        figure[$phase,pss,$name]=$(mem_mib "$pid" Pss)
        # In flight the ball is launched again now and then, so only the idle phases count them.
        # Threads that ended meanwhile are not counted, as in the CPU figures.
        if [[ $phase != play ]]; then
            switches "$pid" >"$work/switches-$name-after"
            figure[$phase,wakeups,$name]=$(awk -v t="$counted" \
                -v n="$(cpu_delta "$work/switches-$name" "$work/switches-$name-after")" \
                'BEGIN { printf "%.1f", n / (t / 1e9) }')
        fi
    done
}

# key_latencies PHASE: key to screen in both programs at once, Left and Right pressed and
# released in turn; the figures k2s_mean, k2s_p99, k2s_max and k2s_missed.
key_latencies() {
    local phase=$1 name pids=() pid
    for name in game baseline; do
        local -n display=${name}_display window=${name}_window
        DISPLAY=$display xdotool windowfocus "$window" 2>/dev/null || true
        DISPLAY=$display "$key_to_screen" "$window" "$key_events" Left Right >"$work/keys-$name" 2>&1 &
        pids+=("$!")
        started+=("$!")
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
        forget "$pid"
    done
    for name in game baseline; do
        read -r _ _ _ "figure[$phase,k2s_mean,$name]" _ "figure[$phase,k2s_p99,$name]" _ \
            "figure[$phase,k2s_max,$name]" _ "figure[$phase,k2s_missed,$name]" <"$work/keys-$name" || true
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
    # A "stopped" line ends a run of beats: the time until the next is no interval.
    stats=$(sed -n "$((from + 1)),${to}p" "$log" | awk '
        $1 == "stopped" { have = 0; next }
        have { d = $1 - prev; printf "i %.3f\n", d / 1000; spanned += d; intervals++ }
        { prev = $1; have = 1 }
        END { if (intervals > 0) printf "r %.3f\n", intervals / (spanned / 1e6) }' |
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

# beats_from STAGE GAME-FROM BASELINE-FROM: the beats of both programs since those log lines.
beats_from() {
    beat_stats "$1" game "$2" "$(lines "$game_beats")"
    beat_stats "$1" baseline "$3" "$(lines "$baseline_beats")"
}

# beats_during STAGE SECONDS: the beats of both programs over the next SECONDS.
beats_during() {
    local game_from baseline_from
    game_from=$(lines "$game_beats")
    baseline_from=$(lines "$baseline_beats")
    sleep "$2"
    beats_from "$1" "$game_from" "$baseline_from"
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
