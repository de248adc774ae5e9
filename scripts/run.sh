#!/usr/bin/env bash
# The main job: builds the release program and runs it (default: check the content).
# Any arguments are passed to lifegame, e.g. scripts/run.sh autoplay --levels 30.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
log="$root/build-release.log"
mkdir -p "$root/build-release"
if ! "$root/scripts/build.sh" release >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "run.sh: the release build failed; the whole output is in $log" >&2
  exit 1
fi
cd "$root"
if [ $# -eq 0 ]; then set -- check; fi
exec "$root/build-release/src/app/lifegame" "$@"
