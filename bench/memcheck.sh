#!/usr/bin/env bash
# The game tests and the offscreen window tests under valgrind's memcheck: no memory errors and
# nothing definitely lost. Builds a Debug tree without sanitizers (valgrind cannot run them).
#
#   bench/memcheck.sh [build-dir]        (default build/memcheck)
#
# Each program's report is kept in <build-dir>/memcheck-<program>.log and its own output in
# memcheck-<program>.out; the summary lines are printed at the end. Exits non-zero if either program has an error or a definite leak.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build/memcheck}

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DTWINBREAK_WERROR=ON \
    -DTWINBREAK_SANITIZE=OFF
cmake --build "$dir" -j "$(nproc)" --target game_tests window_tests

memcheck=(valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite
    --show-leak-kinds=definite --num-callers=40 --suppressions="$root/bench/valgrind.supp")
failed=()

# check <name> <program> [arguments...]
check() {
    local name=$1
    shift
    echo "== memcheck: $name"
    if ! "${memcheck[@]}" --log-file="$dir/memcheck-$name.log" "$@" >"$dir/memcheck-$name.out" 2>&1; then
        failed+=("$name")
    fi
}

# The soak plays hours of game time: too long under valgrind, and it adds no code paths.
check game_tests "$dir/tests/game_tests" --gtest_filter='-*Soak*'
QT_QPA_PLATFORM=offscreen check window_tests "$dir/tests/window/window_tests"

for name in game_tests window_tests; do
    echo "== $name"
    grep -E "ERROR SUMMARY|definitely lost|All heap blocks were freed" "$dir/memcheck-$name.log" |
        sed 's/^==[0-9]*== *//'
    grep -E "^\[  (PASSED|FAILED)  \]" "$dir/memcheck-$name.out" || echo "the tests did not finish"
done
if ((${#failed[@]} > 0)); then
    echo "memcheck found errors in: ${failed[*]} (see $dir/memcheck-<name>.log)" >&2
    exit 1
fi
echo "memcheck: clean"
