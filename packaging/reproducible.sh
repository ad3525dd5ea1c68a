#!/usr/bin/env bash
# Builds the Debian package twice, as the README's Install commands do, from two clones of the
# committed HEAD at different paths and with different file times, and compares the two .deb
# files byte for byte. Usage: packaging/reproducible.sh. Needs what scripts/deps.sh test installs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# package <clone>: the README's Install build there; the .deb's path on stdout.
package() {
    (
        cd "$1"
        cmake -S . -B build/pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
            cmake --build build/pkg -j "${JOBS:-6}" &&
            cd build/pkg && cpack -G DEB
    ) >"$1.log" 2>&1 || {
        tail -n 30 "$1.log" >&2
        exit 1
    }
    ls "$1"/build/pkg/twinbreak_*.deb
}

# The second clone lies deeper, and its files carry an old time instead of the clone's.
one=$work/one
two=$work/a/much/longer/path/two
git clone -q "$root" "$one"
git clone -q "$root" "$two"
find "$two" -path "$two/.git" -prune -o -exec touch -d '2001-02-03 04:05:06' {} +
first=$(package "$one")
second=$(package "$two")

if cmp -s "$first" "$second"; then
    echo "reproducible: $(basename "$first") is byte-identical from both builds ($(sha256sum <"$first" | cut -c1-16))"
    exit 0
fi
echo "NOT reproducible: the two $(basename "$first") files differ" >&2
# Which part differs: the control archive, the data archive, or a file in it.
for deb in "$first" "$second"; do
    mkdir -p "$deb.x/data" "$deb.x/control"
    dpkg-deb -x "$deb" "$deb.x/data"
    dpkg-deb -e "$deb" "$deb.x/control"
done
diff -r "$first.x" "$second.x" >&2 || true
diff <(dpkg-deb -c "$first" | awk '{print $1, $2, $3, $4, $5, $6}') \
    <(dpkg-deb -c "$second" | awk '{print $1, $2, $3, $4, $5, $6}') >&2 || true
exit 1
