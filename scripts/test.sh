#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" debug
cd "$root/build"
ctest --output-on-failure -j "${LIFEGAME_JOBS:-$(nproc)}" --timeout 300
