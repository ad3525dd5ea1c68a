# shellcheck shell=bash
# Sourced by whole_program.sh: the processes it starts, the X servers and the two programs.
# Reads: out, work, first_map. Sets: started, and the NAME_* variables named below.

started=() # every process the benchmark started, ended by its pid on exit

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

# start_x NAME: a fresh Xvfb on a display it finds free itself; sets NAME_display and NAME_xpid.
start_x() {
    local name=$1 pid number=
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$work/display-$name" >"$out/xvfb-$name.log" 2>&1 &
    pid=$!
    started+=("$pid")
    for _ in $(seq 200); do # the display's number is written once the server takes clients
        read -r number <"$work/display-$name" 2>/dev/null || true
        [[ -n $number ]] && break
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "whole_program.sh: Xvfb did not start; see $out/xvfb-$name.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    if [[ -z $number ]]; then
        echo "whole_program.sh: Xvfb chose no display; see $out/xvfb-$name.log" >&2
        exit 1
    fi
    printf -v "${name}_display" ':%s' "$number"
    printf -v "${name}_xpid" '%s' "$pid"
}

# launch NAME PROGRAM RUN [ARGS...]: starts PROGRAM with ARGS on NAME's display; sets NAME_pid, NAME_window and
# NAME_beats (its beat log), and appends the start-up in microseconds to NAME_starts and the
# first drawn frame to NAME_frames.
launch() {
    local name=$1 program=$2 run=$3 result pid line exec_ns map_ns window
    local -n display=${name}_display starts=${name}_starts frames=${name}_frames
    result=$work/start-$name-$run
    DISPLAY=$display TWINBREAK_BENCH_FIRST_FRAME=1 TWINBREAK_BEAT_LOG=$work/beats-$name-$run \
        "$first_map" "$result" "$program" "${@:4}" >"$out/$name-$run.log" 2>&1 </dev/null &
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

# Set by start_x and launch, through the names they are given, and read through namerefs.
# shellcheck disable=SC2034
{
    game_display='' game_xpid='' game_pid='' game_window='' game_beats=''
    baseline_display='' baseline_xpid='' baseline_pid='' baseline_window='' baseline_beats=''
    yardstick_display='' yardstick_xpid='' yardstick_pid='' yardstick_window='' yardstick_beats=''
    game_starts=() game_frames=() baseline_starts=() baseline_frames=()
    yardstick_starts=() yardstick_frames=()
}
