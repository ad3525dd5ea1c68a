#!/usr/bin/env bash
# Builds the Debian package of a build tree into a folder of its own, under umask 022 as the
# README's Install commands do, for the package tests that read it.
# Usage: build_deb.sh <cpack> <builddir> <outdir>
set -euo pipefail

cpack=$1 build=$2 out=$3

rm -rf "$out"
umask 022
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log" >&2
    exit 1
}
rm -rf "$out/_CPack_Packages"
debs=("$out"/*.deb)
[[ -f "${debs[0]}" && ${#debs[@]} -eq 1 ]] || {
    echo "FAIL: expected one .deb in $out:" >&2
    ls "$out" >&2
    exit 1
}
echo "built $(basename "${debs[0]}")"
