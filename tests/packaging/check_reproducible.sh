#!/usr/bin/env bash
# The cheap half of a reproducible program; packaging/reproducible.sh does the whole double build.
# Usage: check_reproducible.sh <program> <resources.cpp> <epoch> <source-dir> <build-dir>
#  - the program holds no absolute path of the source or build folder (not checked when the
#    program is "-": the sanitizers record the paths of the sources they watch);
#  - the pictures, as this build compiled them into the program, carry the time <epoch> (the
#    commit's) rather than the files' own times.
set -euo pipefail

program=$1 resources=$2 epoch=$3 source=$4 build=$5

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

# rcc writes the resource tree as one commented entry per folder and file: a line of 14 bytes,
# then the 8 bytes of its time in milliseconds since 1970, most significant first.
entries=0
while read -r name stamp; do
    entries=$((entries + 1))
    ((16#$stamp == epoch * 1000)) ||
        fail "$name carries the time $((16#$stamp / 1000)), not the commit's $epoch"
done < <(awk '
    /^static const unsigned char qt_resource_struct\[\]/ { tree = 1; next }
    tree && /^};/ { exit }
    tree && $1 == "//" { name = $2; line = 0; next }
    tree && name != "" && ++line == 2 {
        gsub(/0x|,|[ \t]/, " "); stamp = ""
        for (i = 1; i <= NF; i++) stamp = stamp sprintf("%02s", $i)
        gsub(/ /, "0", stamp); print name, stamp; name = ""
    }' "$resources")
((entries > 0)) || fail "no resource entries found in $resources: has rcc changed its output?"

if ((failures > 0)); then
    exit 1
fi
echo "no build paths in the program; the $entries resource entries carry the commit's time"
