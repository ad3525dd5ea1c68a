#!/usr/bin/env bash
# Reads the hardening of the program from the binaries themselves, with binutils: the one in the
# Debian package for PIE, the stack protector, fortified calls and full RELRO with BIND_NOW, and
# for being stripped of its symbols and the compilers' names; the build's own, which keeps its
# symbols, for the control-flow protection.
# Usage: check_hardening.sh <deb-dir> <program> <cf-protection: ON|OFF>
#
# readelf rather than devscripts' hardening-check: the latter's checks change between releases
# (Debian 13's asks for arm64's branch protection on amd64 too), while these are the features
# this build asks for.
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

header=$(readelf -h -W "$shipped")
segments=$(readelf -l -W "$shipped")
dynamic=$(readelf -d -W "$shipped")
symbols=$(readelf --dyn-syms -W "$shipped")
sections=$(readelf -S -W "$shipped")

grep -Eq 'Type: +DYN' <<<"$header" && grep -Eq 'FLAGS_1.*\bPIE\b' <<<"$dynamic" ||
    fail "the packaged program is not position-independent"
grep -q ' UND __stack_chk_fail@' <<<"$symbols" || fail "the packaged program has no stack protector"
# A fortified call goes to the checking variant of the function, __<name>_chk.
fortified=$(grep -Eo ' UND __[a-z0-9_]+_chk@' <<<"$symbols" | grep -v __stack_chk_fail | sed -E 's/ UND (.*)@/\1/' || true)
[[ -n $fortified ]] || fail "the packaged program calls no fortified function"
grep -q ' GNU_RELRO ' <<<"$segments" || fail "the packaged program has no RELRO segment"
grep -Eq '\(FLAGS\) +.*\bBIND_NOW\b|FLAGS_1.*\bNOW\b' <<<"$dynamic" ||
    fail "the packaged program binds lazily: RELRO is only partial"
grep -q ' \.symtab ' <<<"$sections" && fail "the packaged program is not stripped"
grep -q ' \.comment ' <<<"$sections" && fail "the packaged program keeps its .comment section"

# Debian 12's C library starts every program from objects without the control-flow note, so the
# linker cannot mark any program as protected there. With -fcf-protection every function the
# compiler writes starts with endbr64, main among them.
if [[ $cf == ON ]]; then
    first=$(objdump -d --disassemble=main "$program" | awk 'seen == 1 { print; seen = 2 } /<main>:/ { seen = 1 }')
    [[ $first == *endbr64* ]] || fail "main does not start with endbr64: $first"
fi

if ((failures > 0)); then
    exit 1
fi
echo "the packaged program is PIE with full RELRO, a stack protector and fortified calls" \
    "($(paste -s -d, <<<"$fortified")), stripped and without .comment"
