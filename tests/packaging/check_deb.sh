#!/usr/bin/env bash
# Checks the Debian package's control fields, its files and their modes, and its changelog.
# Usage: check_deb.sh <deb-dir> <version> <app-id> <maintainer>
set -euo pipefail

dir=$1 version=$2 id=$3 maintainer=$4

debs=("$dir"/twinbreak_"$version"_*.deb)
[[ -f "${debs[0]}" && ${#debs[@]} -eq 1 ]] || {
    echo "FAIL: expected one twinbreak_${version}_<arch>.deb in:" >&2
    ls "$dir" >&2
    exit 1
}
deb=${debs[0]}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
field() { dpkg-deb -f "$deb" "$1"; }

[[ "$(field Package)" == twinbreak ]] || fail "Package is $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version is $(field Version)"
[[ "$(field Section)" == games ]] || fail "Section is $(field Section)"
[[ "$(field Maintainer)" == "$maintainer" ]] || fail "Maintainer is '$(field Maintainer)', not '$maintainer'"
# Computed from the binary: it must name the Qt and SDL libraries it links, whatever else it links.
depends=$(field Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libsdl2-2.0-0* && "$depends" == *libc6* ]] ||
    fail "Depends is '$depends'"
# Qt's Wayland platform comes with the game unless the player declines recommended packages.
[[ "$(field Recommends)" == *qt6-wayland* ]] || fail "Recommends is '$(field Recommends)'"

# Every folder 0755 and every file 0644 but the program, all root's: whatever the umask and the
# user of the build, the players can read all of it.
listing=$(dpkg-deb -c "$deb" | awk '{print $1, $2, $NF}')
files=$(awk '{print $3}' <<<"$listing")
for path in ./usr/games/twinbreak "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man6/twinbreak.6.gz \
    ./usr/share/doc/twinbreak/copyright ./usr/share/doc/twinbreak/changelog.gz; do
    grep -qx -- "$path" <<<"$files" || fail "$path is not in the package"
done
odd=$(awk '{
    mode = "-rw-r--r--"
    if ($3 ~ /\/$/) mode = "drwxr-xr-x"
    if ($3 == "./usr/games/twinbreak") mode = "-rwxr-xr-x"
    if ($1 != mode || $2 != "root/root") print
}' <<<"$listing")
[[ -z "$odd" ]] || fail "modes or owners other than 0755 and 0644 for root:"$'\n'"$odd"
# Nothing outside /usr, and no program outside /usr/games.
outside=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$files" || true)
[[ -z "$outside" ]] || fail "files outside /usr: $outside"
grep -q '^\./usr/bin/' <<<"$files" && fail "the package has /usr/bin: $(grep '^\./usr/bin/' <<<"$files")"

# The changelog's latest entry is this version's, and the copyright file is machine-readable
# (DEP-5), as python3-debian reads it strictly.
dpkg-deb -x "$deb" "$work"
dep5=$(/usr/bin/python3 -c '
import sys
from debian.copyright import Copyright
with open(sys.argv[1]) as f:
    Copyright(f, strict=True)' "$work/usr/share/doc/twinbreak/copyright" 2>&1) ||
    fail "the copyright file is not DEP-5: $(tail -n 1 <<<"$dep5")"
gzip -dc "$work/usr/share/doc/twinbreak/changelog.gz" >"$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[[ "$logged" == "$version" ]] || fail "the changelog's latest entry is $logged, not $version"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb"): Depends: $depends"
