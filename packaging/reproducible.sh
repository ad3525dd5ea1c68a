#!/usr/bin/env bash
# Builds the Debian package twice with the README's Install command, in a clone of the committed
# HEAD, under Debian's reprotest, and compares the two .deb files byte for byte. The second build
# differs from the first in everything a builder's machine can vary here:
#   the build path, the umask (0022 and 0002; the command sets 022 for itself, and the package
#   test checks that cpack refuses 027), the time zone (GMT+12 and GMT-14), the locale (C.UTF-8
#   and fr_CH.UTF-8), the build time (one day later, through faketime), HOME, the number of CPUs,
#   the kernel's name and version, address-space randomisation, the host and domain names, PATH
#   and an extra environment variable. The clone's files all carry a time in 2001.
# The build user stays the same, and so does the order of a folder's entries: reprotest varies
# those only with other users and with disorderfs, which a build machine here does not have.
# Usage: packaging/reproducible.sh. Needs what scripts/deps.sh test installs. Prints reprotest's
# verdict, and diffoscope's report of the differences if there are any. Set JOBS (default 4) to
# the number of CPUs the builds may use.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package is built exactly as the README says: its first command under "## Install".
command=$(awk '/^## Install/ { section = 1; next }
               section && /^## / { exit }
               section && /^```sh/ { block = 1; next }
               block { print; exit }' "$root/README.md")
[[ $command == *cpack* ]] || {
    echo "reproducible: no package command found under the README's Install heading" >&2
    exit 1
}

git clone -q "$root" "$work/source"
find "$work/source" -path "$work/source/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +

# The other locale, compiled into a folder of the run's own, so that the machine's are left alone.
locales=$work/locales
mkdir "$locales"
localedef -i fr_CH -f UTF-8 "$locales/fr_CH.UTF-8"
localedef -i C -f UTF-8 "$locales/C.UTF-8" 2>/dev/null || true

cpus=$(seq -s, 0 $((${JOBS:-4} - 1)))
echo "reproducible: building twice with: $command"
LOCPATH=$locales taskset -c "$cpus" reprotest --verbosity 1 --min-cpus 1 \
    --variations '+all,-user_group,-fileordering,time.faketimes=+1days,locales.locale=fr_CH.UTF-8' \
    --store-dir "$work/result" -s "$work/source" "$command" 'build/pkg/twinbreak_*.deb' -- null
