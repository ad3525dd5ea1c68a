#!/usr/bin/env bash
# Every test program under valgrind's memcheck: no memory errors and nothing definitely lost.
# Builds a Debug tree without sanitizers (valgrind cannot run them), then runs the game tests,
# the offscreen window tests, the command-line tests, the replay tests, the bot tests and a
# short recorded session; a few programs run at once.
#
#   scripts/memcheck.sh [build-dir]        (default build/memcheck)
#
# The soak (soak_tests) runs only with MEMCHECK_SOAK=1: its ten simulated hours take about a
# quarter of an hour under valgrind, against some three minutes for all the rest, and the bot
# tests and the recorded session already run the same bot and game code.
#
# Each program's report is kept in <build-dir>/memcheck-<program>.log and its own output in
# memcheck-<program>.out. At the end it prints, for each program, the error count, the leak
# summary and whether its tests passed. Exits non-zero if any program has an error, a definite
# leak or a failed test. JOBS (default: the number of cores) caps the build and the programs
# run at once.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build/memcheck}
jobs=${JOBS:-$(nproc)}

command -v valgrind >/dev/null || { echo "memcheck.sh: valgrind is missing; scripts/deps.sh test installs it" >&2; exit 1; }

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DTWINBREAK_WERROR=ON \
    -DTWINBREAK_SANITIZE=OFF
targets=(game_tests window_tests command_line_tests replay_tests bot_tests record_session)
[[ ${MEMCHECK_SOAK:-0} == 1 ]] && targets+=(soak_tests)
cmake --build "$dir" -j "$jobs" --target "${targets[@]}"

memcheck=(valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite
    --show-leak-kinds=definite --num-callers=40 --suppressions="$root/scripts/valgrind.supp")

# name and command line of each program, in the order of the summary
programs=(
    "game_tests $dir/tests/game_tests"
    "window_tests $dir/tests/window/window_tests"
    "command_line_tests $dir/tests/packaging/command_line_tests"
    "replay_tests $dir/tests/replay/replay_tests"
    "bot_tests $dir/tests/bot/bot_tests"
    # Two minutes of the bot's play, as a session is recorded: the session's text form and hash.
    "record_session $dir/tests/replay/record_session 20261222 120"
)
# The longest first, so that it does not start last.
[[ ${MEMCHECK_SOAK:-0} == 1 ]] && programs=("soak_tests $dir/tests/bot/soak_tests" "${programs[@]}")

# Window tests draw to memory, never to a screen, and Qt gets a runtime directory of its own.
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# Each program's exit status goes to memcheck-<name>.status, read once all have ended.
for entry in "${programs[@]}"; do
    read -r name command <<<"$entry"
    while (($(jobs -rp | wc -l) >= jobs)); do
        wait -n || true
    done
    echo "== memcheck: $name"
    rm -f "$dir/memcheck-$name.status"
    # shellcheck disable=SC2086 # the command line is split into words on purpose
    (
        rc=0
        "${memcheck[@]}" --log-file="$dir/memcheck-$name.log" $command >"$dir/memcheck-$name.out" 2>&1 || rc=$?
        echo "$rc" >"$dir/memcheck-$name.status"
    ) &
done
wait

failed=()
for entry in "${programs[@]}"; do
    read -r name _ <<<"$entry"
    status=$(cat "$dir/memcheck-$name.status" 2>/dev/null || echo "none")
    echo "== $name (exit $status)"
    grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable|All heap blocks were freed" \
        "$dir/memcheck-$name.log" 2>/dev/null | sed 's/^==[0-9]*== *//; s/ (suppressed:.*//' || true
    if grep -q -E "^\[==========\]" "$dir/memcheck-$name.out"; then
        grep -E "^\[  (PASSED|FAILED)  \]" "$dir/memcheck-$name.out" || true
    elif [[ $name == record_session ]]; then
        head -1 "$dir/memcheck-$name.out"
    else
        echo "the tests did not finish"
    fi
    [[ $status == 0 ]] || failed+=("$name")
done
if ((${#failed[@]} > 0)); then
    echo "memcheck found errors, leaks or failed tests in: ${failed[*]} (see $dir/memcheck-<name>.log and .out)" >&2
    exit 1
fi
echo "memcheck: clean"
