#!/usr/bin/env bash
# Builds the package of a build tree again as another builder would, and compares its bytes with
# the reference package; packaging/reproducible.sh varies the whole build instead.
# Usage: check_same_bytes.sh <cpack> <builddir> <reference-deb-dir>
#  - under umask 027 cpack refuses to build, or gives the same bytes;
#  - under umask 022, in another time zone and locale, with another HOME and one CPU, it gives
#    the same bytes.
set -euo pipefail

cpack=$1 build=$2 reference=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
debs=("$reference"/*.deb)
ref=${debs[0]}

# cmp_deb <out-dir> <how>: the package in <out-dir> has the reference's bytes.
cmp_deb() {
    local deb=("$1"/*.deb)
    cmp -s "$ref" "${deb[0]}" && return 0
    fail "the package built $2 differs from the reference:"
    diff <(dpkg-deb -c "$ref") <(dpkg-deb -c "${deb[0]}") >&2 || true
    cmp "$ref" "${deb[0]}" >&2 || true
}

if (umask 027 && "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/027") >"$work/027.log" 2>&1; then
    cmp_deb "$work/027" "under umask 027"
elif ! grep -q 'build the Debian package under umask 022' "$work/027.log"; then
    fail "cpack under umask 027 failed for another reason than the umask:"
    cat "$work/027.log" >&2
fi

cpus=()
command -v taskset >/dev/null && cpus=(taskset -c 0)
mkdir "$work/home"
if (umask 022 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8 HOME=$work/home \
    "${cpus[@]}" "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/other") >"$work/other.log" 2>&1; then
    cmp_deb "$work/other" "in another time zone, locale and HOME on one CPU"
else
    fail "cpack failed:"
    cat "$work/other.log" >&2
fi

if ((failures > 0)); then
    exit 1
fi
echo "the same bytes under umask 027 (or a refusal), another time zone, locale, HOME and CPU count"
