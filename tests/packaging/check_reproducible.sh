#!/usr/bin/env bash
# The cheap half of a reproducible package; packaging/reproducible.sh does the whole double build.
# Usage: check_reproducible.sh <program> <source-dir> <build-dir> <assets-dir> <rcc command...>
#  - the program holds no absolute path of the source or build folder (not checked when the
#    program is "-": the sanitizers record the paths of the sources they watch);
#  - the resource compiler, as the build runs it, gives the same output for the same pictures
#    with other file times.
set -euo pipefail

program=$1 source=$2 build=$3 assets=$4
shift 4
rcc=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

paths=("$source/src/" "$build/")
[[ $program != - ]] || paths=()
for path in "${paths[@]}"; do
    found=$(grep -c -a -F -- "$path" "$program" || true)
    [[ $found -eq 0 ]] || fail "the program names $path $found time(s): $(strings "$program" | grep -F -m 3 -- "$path" | tr '\n' ' ')"
done

# Same folder both times, so that only the times differ (rcc's comments name the files' paths).
compile() {
    rm -rf "$work/assets"
    cp -r "$assets" "$work/assets"
    find "$work/assets" -exec touch -d "$1" {} +
    "${rcc[@]}" --output "$work/$2" "$work/assets/assets.qrc"
}
compile '2001-02-03 04:05:06' old.cpp
compile 'now' new.cpp
cmp -s "$work/old.cpp" "$work/new.cpp" || fail "the compiled resources change with the pictures' file times"

if ((failures > 0)); then
    exit 1
fi
echo "no build paths in the program; the resources do not depend on file times"
