#!/usr/bin/env bash
# Replays a session natively and on arm64 under qemu's user-mode emulator, and fails unless both
# print the same final hash and the same digest of every beat's hash.
# Usage: check_arm64.sh <native replay_hash> <qemu-aarch64> <arm64 replay_hash> <session>
set -euo pipefail

native=$("$1" "$4")
arm64=$("$2" "$3" "$4")
echo "x86-64: $native"
echo "arm64:  $arm64"
if [[ "$native" != "$arm64" ]]; then
    echo "the arm64 replay parts from the x86-64 one" >&2
    exit 1
fi
