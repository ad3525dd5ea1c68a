#!/usr/bin/env bash
# Instructions a beat at the difficulty panel, with Left held (a still panel has no beats), and
# twinbreak_baseline idle (beats only), each under callgrind on an Xvfb of its own. Counting
# starts once both are up and runs for MEASURE_SECONDS; everything either program executes in
# that time, the wake-ups and the event loop included, is divided by the beats it ran meanwhile.
# Those are counted in the dump itself, as the calls of the fprintf that logs each beat: turning
# the count on and off under valgrind takes a while of its own.
#
#   bench/beat_instructions.sh [path-to-game]
#
# Environment: BENCH_BUILD (default build/bench), MEASURE_SECONDS (10), SETTLE_SECONDS (20: a
# program under valgrind starts slowly), BENCH_OUT (default $BENCH_BUILD/beat_instructions).
set -euo pipefail

if [[ -z ${TWINBREAK_BENCH_SESSION_BUS:-} ]]; then
    TWINBREAK_BENCH_SESSION_BUS=1 exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
game=${1:-$build/src/window/twinbreak}
baseline=$build/bench/twinbreak_baseline
places_program=$build/bench/twinbreak_bench_places
measure_seconds=${MEASURE_SECONDS:-10}
settle_seconds=${SETTLE_SECONDS:-20}
out=${BENCH_OUT:-$build/beat_instructions}

for tool in Xvfb valgrind callgrind_control xdotool; do
    command -v "$tool" >/dev/null || { echo "beat_instructions.sh: $tool is missing" >&2; exit 1; }
done

# shellcheck source=whole_program/processes.sh
source "$here/whole_program/processes.sh"
# shellcheck source=whole_program/board.sh
source "$here/whole_program/board.sh"

mkdir -p "$out"
rm -f "$out"/callgrind.out.*
work=$(mktemp -d)
trap cleanup EXIT
trap 'exit 130' INT TERM
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

start_x game
start_x baseline
declare -A display=([game]=$game_display [baseline]=$baseline_display) pid
# The baseline takes the game's client size and beat, as the game's design gives them.
load_places

run() { # NAME PROGRAM [ARGS...]
    local name=$1
    shift
    DISPLAY=${display[$name]} TWINBREAK_BEAT_LOG=$work/beats-$name valgrind --tool=callgrind \
        --instr-atstart=no --callgrind-out-file="$out/callgrind.out.$name" "$@" >"$out/$name.log" 2>&1 &
    pid[$name]=$!
    started+=("$!")
}
run game "$game"
run baseline "$baseline" "${place[client_width]}" "${place[client_height]}" "${place[beat_us]}"
sleep "$settle_seconds"
kill -USR1 "${pid[baseline]}" # idle: it only beats
# The still panel lets its beats rest, so it would count none: Left held moves the hidden paddle
# on every beat, the most a beat at the panel does.
window=
for _ in $(seq 300); do # under valgrind the window may come late
    window=$(DISPLAY=${display[game]} xdotool search --onlyvisible --pid "${pid[game]}" 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { echo "beat_instructions.sh: the game showed no window" >&2; exit 1; }
DISPLAY=${display[game]} xdotool windowfocus "$window" 2>/dev/null || true
DISPLAY=${display[game]} xdotool keydown Left
sleep 1

for name in game baseline; do
    callgrind_control -i on "${pid[$name]}" >/dev/null
done
sleep "$measure_seconds"
declare -A beats
for name in game baseline; do
    callgrind_control -i off "${pid[$name]}" >/dev/null
    callgrind_control -d "${pid[$name]}" >/dev/null
done
for name in game baseline; do
    for _ in $(seq 100); do
        [[ -s $out/callgrind.out.$name.1 ]] && break
        sleep 0.1
    done
done

printf '%-10s %8s %14s %12s\n' program beats instructions "per beat"
for name in game baseline; do
    # callgrind_control's dump is the first numbered part; its totals line counts Ir.
    dump=$out/callgrind.out.$name.1
    ir=$(awk '/^totals:/ { print $2; exit }' "$dump")
    beats[$name]=$(callgrind_annotate --tree=caller "$dump" 2>/dev/null |
        sed -n 's/.*< [^ ]*:\(__fprintf_chk\|fprintf\) (\([0-9,]*\)x).*/\2/p' | head -1 | tr -d ,)
    printf '%-10s %8d %14d %12.0f\n' "$name" "${beats[$name]}" "$ir" \
        "$(awk -v i="$ir" -v b="${beats[$name]}" 'BEGIN { print (b > 0 ? i / b : 0) }')"
done
echo "Dumps: $out (callgrind_annotate shows where the instructions go)"
