#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks that every file is where the desktop looks
# for it, and that the desktop entry and the AppStream metadata pass their validators cleanly.
# Usage: check_install.sh <cmake> <builddir> <version> <app-id>
set -euo pipefail

cmake=$1 build=$2 version=$3 id=$4
sizes=(16 32 48 64 128 256)

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expected=(
    bin/twinbreak
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
    share/man/man6/twinbreak.6.gz
    share/doc/twinbreak/copyright
    share/doc/twinbreak/changelog.gz
)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

# Exactly these files, nothing missing and nothing stray.
actual=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [[ "$actual" != "$wanted" ]]; then
    fail "installed files differ from the expected ones (< expected, > installed):"
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi

[[ -x "$prefix/bin/twinbreak" ]] || fail "bin/twinbreak is not executable"

# A PNG's width and height are the two big-endian words after its 16-byte header.
for size in "${sizes[@]}"; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ -f "$png" ]] || continue
    hex=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')
    w=$((16#${hex:0:8})) h=$((16#${hex:8:8}))
    ((w == size && h == size)) || fail "the ${size}x${size} icon is ${w}x${h}"
done

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
man="$prefix/share/man/man6/twinbreak.6.gz"

# Every remark counts, hints included.
if [[ -f "$desktop" ]]; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
    [[ -z "$out" ]] || fail "desktop-file-validate: $out"
    grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's Icon is not $id"
    grep -qx "Exec=twinbreak" "$desktop" || fail "the desktop entry does not start twinbreak"
fi

# --strict fails on every issue but the pedantic ones: one of those asks for a lowercase id,
# and the id is kept as the desktop file's name. AppStream before 1.0 (Debian 12) does not know
# <developer>, which 1.0 requires in place of <developer_name>: there, that one remark is allowed.
if [[ -f "$metainfo" ]]; then
    if ! out=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then
        remarks=$(grep -E '^[EWI]: ' <<<"$out" || true)
        if [[ $(appstreamcli --version) != *"version: 0."* ]] ||
            [[ -z $remarks || -n $(grep -Ev ': unknown-tag developer$' <<<"$remarks") ]]; then
            fail "appstreamcli validate: $out"
        fi
    fi
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
    grep -q '<url type="homepage">https://' "$metainfo" || fail "the metainfo has no homepage"
fi

if [[ -f "$man" ]]; then
    gzip -dc "$man" | grep -q "^\.TH TWINBREAK 6 .*\"TwinBreak $version\"" ||
        fail "the man page is not for TwinBreak $version"
fi

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install tree, desktop entry and metainfo: all good"
