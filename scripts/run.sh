#!/usr/bin/env bash
# The main job: builds the release program and runs it (default: check the content).
# Any arguments are passed to lifegame, e.g. scripts/run.sh autoplay --levels 30.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" release >/dev/null
cd "$root"
if [ $# -eq 0 ]; then set -- check; fi
exec "$root/build-release/src/app/lifegame" "$@"
