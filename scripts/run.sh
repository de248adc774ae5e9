#!/usr/bin/env bash
# The main job: builds the release program and lets the bot play the game.
#   scripts/run.sh            a fresh life on a temporary save: `lifegame autoplay` for as many levels
#                             as the build list can play (a whole round and the next round's opening,
#                             or up to the first level scene the build list lacks), then `lifegame check`
#   scripts/run.sh ARGS...    passes the arguments to lifegame, e.g. scripts/run.sh autoplay --levels 30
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
lifegame="$root/build-release/src/app/lifegame"
if [ $# -gt 0 ]; then exec "$lifegame" "$@"; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lifegame-run.XXXXXX")
echo "run.sh: a fresh save in $work/save; the run's files go to $work/run"
status=0
"$lifegame" autoplay --levels 25 --stop-at-missing --seed 1 --save "$work/save" --out "$work/run" || status=$?
echo
echo "run.sh: checking the content"
check=$("$lifegame" check content) || status=1
grep -v ': ok$' <<<"$check" || true
exit $status
