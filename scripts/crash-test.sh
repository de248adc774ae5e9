#!/usr/bin/env bash
# The crash test at length: scripts/crash-test.sh [KILLS] [LEVELS] [SEED] [PAIRS]
# Builds the debug build and runs tests/app/CrashTests.cpp: KILLS kills (default 1000) of runs that
# ask for LEVELS levels each (default 10): `lifegame autoplay` is killed with SIGKILL at a random
# moment, started again on the same save, and the save is checked after every kill; then PAIRS
# pairs (default 100) of autoplays started together on one save, the second at a random moment of
# the first's run: the one is refused naming the other, or plays on after it, and no level is lost.
# CI runs the same tests with 100 kills and 10 pairs of 2-level runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export LIFEGAME_CRASH_KILLS=${1:-1000} LIFEGAME_CRASH_LEVELS=${2:-10} LIFEGAME_CRASH_SEED=${3:-24}
export LIFEGAME_CRASH_PAIRS=${4:-100}
log="$root/build.log"
if ! "$root/scripts/build.sh" debug >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "crash-test.sh: the debug build failed; the whole output is in $log" >&2
  exit 1
fi
cd "$root"
export LIFEGAME_SOURCE_DIR="$root"
exec build/tests/app/app_tests --gtest_filter='CrashTest.*'
