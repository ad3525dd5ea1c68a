#!/usr/bin/env bash
# Installs the Debian packages TwinBreak needs, and only those that are missing.
# Usage: scripts/deps.sh play|test|bench
# Calls no package tool at all when everything is already there.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive

# Compiler, build tools, Qt (libgl-dev because Qt6Gui's CMake package wants the OpenGL
# headers), the extra platform plugins, Qt's Wayland platform for desktops without X, SDL's
# audio (which brings ALSA's headers), and the fonts the game draws with.
play_packages=(
    g++ cmake ninja-build
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins qt6-wayland
    libsdl2-dev
    fonts-liberation2 fonts-comic-neue fonts-dejavu-core
)
# Tests, benchmarks, the release's default clang and its runtime for the sanitizer and fuzzer
# passes, the validators of the desktop entry and the AppStream metadata, dpkg-shlibdeps and
# file for the package test, a Wayland compositor to run the game under, what the
# accessibility test runs beside the game, what the arm64 replay is built and run with, and what
# the sound tests play the game with.
test_packages=(
    "${play_packages[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-dev valgrind xvfb xauth
    desktop-file-utils appstream dpkg-dev file
    # The package's checks: lintian, readelf and objdump for its hardening, a reader of its
    # copyright file, and the double build of packaging/reproducible.sh with the time it moves,
    # the locale it compiles and the report of what differs.
    lintian binutils python3-debian reprotest faketime locales diffoscope-minimal
    weston
    # The accessibility test: a session bus, the AT-SPI registry, a client, a window manager, and
    # xkbcomp, which the client reads the display's keymap with.
    dbus-daemon dbus-bin at-spi2-core
    python3-pyatspi
    openbox x11-xkb-utils
    # The screen reader test: Orca, its speech server with espeak-ng and the server's ALSA
    # output; xdotool, below, types its keys through XTest.
    orca speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins espeak-ng
    # The replay on arm64: a cross compiler for a static binary, and qemu to run it.
    g++-aarch64-linux-gnu qemu-user-static
    # The sound tests: keys to the game, the played file read back, and a private sound server.
    xdotool sox pipewire pipewire-pulse wireplumber pulseaudio-utils
)
# The whole-program benchmark drives the game on Xvfb: xdotool, xdpyinfo, import and strace.
bench_packages=(
    "${test_packages[@]}"
    x11-utils imagemagick strace
    # The key-to-screen client (XTest, DAMAGE), and XWayland to measure the X flush under weston.
    libxtst-dev libxdamage-dev xwayland
)

case "${1:-}" in
    play) wanted=("${play_packages[@]}") ;;
    test) wanted=("${test_packages[@]}") ;;
    bench) wanted=("${bench_packages[@]}") ;;
    *) echo "usage: $0 play|test|bench" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
    # Not a Debian system: let the build report what it cannot find.
    echo "deps: no dpkg-query here; make sure these (or their equivalents) are installed: ${wanted[*]}" >&2
    exit 0
fi

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "deps: missing packages: ${missing[*]}"

# Fresh machines often ship with empty lists; apt-get install would find nothing.
need_update=true
compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null && need_update=false

manual="apt-get install -y --no-install-recommends ${missing[*]}"
$need_update && manual="apt-get update && $manual"

give_up() {
    echo "deps: $1" >&2
    echo "deps: install them with (as root):" >&2
    echo "    $manual" >&2
    echo "deps: then run this command again." >&2
    exit 1
}

if [[ $EUID -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    # sudo may drop the environment, so pass the frontend setting explicitly.
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
    give_up "cannot install: not root and no sudo."
fi

if $need_update; then
    echo "deps: package lists are empty, running apt-get update"
    "${as_root[@]}" apt-get update || give_up "apt-get update failed."
fi
echo "deps: installing ${missing[*]}"
if ! "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    # Old package lists can name versions the mirror no longer has: refresh them once.
    $need_update && give_up "apt-get install failed."
    echo "deps: install failed; refreshing the package lists and trying once more"
    "${as_root[@]}" apt-get update || give_up "apt-get update failed."
    "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}" \
        || give_up "apt-get install failed."
fi
