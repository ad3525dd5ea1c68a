#!/usr/bin/env bash
# Runs lintian on the Debian package with every tag shown, informational and pedantic ones
# included. The package passes when lintian has nothing to say: each tag that is right for it
# is overridden, with its reason, in packaging/lintian-overrides.
# Usage: check_lintian.sh <deb-dir>
set -euo pipefail

debs=("$1"/*.deb)
# Root is warned against, not refused: that warning is not about the package.
out=$(lintian --info --pedantic --display-experimental "${debs[@]}" 2>&1 |
    grep -v '^running with root privileges is not recommended!$' || true)
if [[ -n "$out" ]]; then
    echo "FAIL: lintian $(lintian --print-version) reports:" >&2
    echo "$out" >&2
    exit 1
fi
echo "lintian $(lintian --print-version): nothing to report on $(basename "${debs[@]}")"
