#!/usr/bin/env bash
# Soak: scripts/soak.sh [N] [SEED]   (default 10000 levels, seed 1)
# Builds the release program and lets the bot play N levels in one `lifegame autoplay` run on a fresh
# save, printing the program's resident memory (VmRSS) every 100 levels. The memory must stay flat:
# no reading after the first round (24 levels) may exceed the first reading past it by more than 5%.
# Exit 0 when the run ended as aimed and the memory stayed flat. Not part of CI (it takes minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
levels=${1:-10000}
seed=${2:-1}
log="$root/build-release.log"
if ! "$root/scripts/build.sh" release >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "soak.sh: the release build failed; the whole output is in $log" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/lifegame-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$root"
rows="$work/rows.txt"
started=$(date +%s%N)
build-release/src/app/lifegame autoplay --levels "$levels" --stop-at-missing --seed "$seed" --save "$work/save" \
  --out "$work/run" >"$rows" 2>"$work/stderr.txt" &
pid=$!

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true; }
played() { grep -cE '^ +[0-9]+ +[0-9]+  ' "$rows" || true; }
echo "soak: $levels levels, seed $seed, one run, a fresh save in $work/save"
printf '%8s %10s %10s\n' levels "rss KiB" "wall s"
next=100
baseline=""
peak=0
readings=0
while kill -0 "$pid" 2>/dev/null; do
  n=$(played)
  if [ "$n" -ge "$next" ]; then
    r=$(rss)
    [ -z "$r" ] && break
    printf '%8d %10d %10.1f\n' "$n" "$r" "$(awk -v a="$(date +%s%N)" -v b="$started" 'BEGIN { print (a - b) / 1e9 }')"
    # The first round fills the caches that stay (scenes' templates, tables); the baseline follows it.
    if [ -z "$baseline" ] && [ "$n" -gt 24 ]; then baseline=$r; fi
    [ "$r" -gt "$peak" ] && peak=$r
    readings=$((readings + 1))
    while [ "$next" -le "$n" ]; do next=$((next + 100)); done
  fi
  sleep 0.05
done
status=0
wait "$pid" || status=$?
tail -n 5 "$rows"
if [ "$status" -ne 0 ]; then
  echo "soak: the run failed (exit $status)"
  tail -n 5 "$work/stderr.txt"
  exit 1
fi
if [ -z "$baseline" ]; then
  echo "soak: the run played too few levels for a reading after the first round"
  exit 1
fi
growth=$(awk -v p="$peak" -v b="$baseline" 'BEGIN { printf "%.1f", (p - b) * 100 / b }')
echo "soak: $(played) levels, $readings readings, rss after the first round ${baseline} KiB, peak ${peak} KiB (+${growth}%)"
if [ $((peak * 100)) -gt $((baseline * 105)) ]; then
  echo "soak: the memory grew by more than 5%"
  exit 1
fi
echo "soak: the memory stayed flat"
