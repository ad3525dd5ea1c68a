#!/usr/bin/env bash
# Reads the hardening of the program from the binaries themselves: the one in the Debian package
# with hardening-check (stack protector, fortified calls, full RELRO, BIND_NOW, PIE), stripped
# and without the compilers' names; and the build's own, for the control-flow protection.
# Usage: check_hardening.sh <deb-dir> <program> <cf-protection: ON|OFF>
set -euo pipefail

dir=$1 program=$2 cf=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

debs=("$dir"/*.deb)
dpkg-deb -x "${debs[0]}" "$work"
shipped=$work/usr/games/twinbreak

# Debian 12's C library starts every program from objects without the control-flow note, so the
# linker cannot mark any program as protected there; the instructions are checked below instead.
hardening-check --nocfprotection "$shipped" || fail "hardening-check fails"

sections=$(readelf -S -W "$shipped")
grep -q ' \.symtab ' <<<"$sections" && fail "the packaged program is not stripped"
grep -q ' \.comment ' <<<"$sections" && fail "the packaged program keeps its .comment section"

# With -fcf-protection every function the compiler writes starts with endbr64.
if [[ $cf == ON ]]; then
    first=$(objdump -d --disassemble=main "$program" | awk 'seen == 1 { print; seen = 2 } /<main>:/ { seen = 1 }')
    [[ $first == *endbr64* ]] || fail "main does not start with endbr64: $first"
fi

if ((failures > 0)); then
    exit 1
fi
echo "the packaged program is hardened, stripped and has no .comment"
