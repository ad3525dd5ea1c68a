#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks its control fields and its files.
# Usage: check_deb.sh <cpack> <builddir> <version> <app-id>
set -euo pipefail

cpack=$1 build=$2 version=$3 id=$4

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null

debs=("$out"/twinbreak_"$version"_*.deb)
[[ -f "${debs[0]}" && ${#debs[@]} -eq 1 ]] || {
    echo "FAIL: expected one twinbreak_${version}_<arch>.deb in:" >&2
    ls "$out" >&2
    exit 1
}
deb=${debs[0]}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
field() { dpkg-deb -f "$deb" "$1"; }

[[ "$(field Package)" == twinbreak ]] || fail "Package is $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version is $(field Version)"
[[ "$(field Section)" == games ]] || fail "Section is $(field Section)"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
# Computed from the binary: it must name the Qt libraries it links.
depends=$(field Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* ]] || fail "Depends is '$depends'"
# Qt's Wayland platform comes with the game unless the player declines recommended packages.
[[ "$(field Recommends)" == *qt6-wayland* ]] || fail "Recommends is '$(field Recommends)'"

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/twinbreak "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man6/twinbreak.6.gz \
    ./usr/share/doc/twinbreak/copyright; do
    grep -qx -- "$path" <<<"$files" || fail "$path is not in the package"
done
# Nothing outside /usr.
outside=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$files" || true)
[[ -z "$outside" ]] || fail "files outside /usr: $outside"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb"): Depends: $depends"
