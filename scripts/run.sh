#!/usr/bin/env bash
# Installs what is missing, builds the generator and starts it.
# Arguments go to the program (for example: scripts/run.sh systemtime 25fps).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/deps.sh"

build="${KELVANE_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANE_BUILD_TESTS=OFF -DKELVANE_BUILD_TOOLS=OFF
cmake --build "$build" --target kelvane

exec "$build/app/kelvane" "$@"
