#!/usr/bin/env bash
# Fuzzes every reader of outside or stored data: scripts/fuzz.sh [SECONDS] [TARGET...]
#   SECONDS  per target (default 300); .ci/run uses a short fixed time.
#   TARGET   scene, save, ... (default: every fuzz_* target of build-sanitize/fuzz/)
# Builds build-sanitize/ (clang, ASan + UBSan, libFuzzer), then runs the targets LIFEGAME_JOBS at a
# time. Each target's corpus grows in build-sanitize/fuzz/corpus/<target>/, started from its seeds.
# An input that breaks a target (a sanitizer report, an oracle, a crash, a timeout) is copied to
# fuzz/regressions/<target>/, where the test suite runs it from then on: commit it with the fix.
# Prints a row per target: executions, executions per second, corpus size, outcome.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
shift || true
jobs=${LIFEGAME_JOBS:-$(nproc)}
build="$root/build-sanitize"

"$root/scripts/build.sh" sanitize >"$root/build-sanitize.log" 2>&1 || {
  tail -n 40 "$root/build-sanitize.log" >&2
  echo "fuzz.sh: the sanitizer build failed; the whole output is in $root/build-sanitize.log" >&2
  exit 1
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:handle_abort=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
logs="$build/fuzz/logs"
mkdir -p "$logs"

run_one() {
  local name=$1 seconds=$2 build=$3 root=$4
  local corpus="$build/fuzz/corpus/$name" artifacts="$build/fuzz/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  # The seeds join the corpus each time, so changed content files are fuzzed too.
  while IFS= read -r seed; do
    [ -n "$seed" ] && [ -f "$seed" ] && cp "$seed" "$corpus/seed-$(basename "$(dirname "$seed")")-$(basename "$seed")"
  done <"$build/fuzz/$name.seeds"
  local dict=()
  [ "$name" != save ] && dict=(-dict="$root/fuzz/json.dict")
  (cd "$build/fuzz" && ./"fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
     -print_final_stats=1 -artifact_prefix="$artifacts" "${dict[@]}" "$corpus") \
    >"$build/fuzz/logs/$name.log" 2>&1
}
export -f run_one

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build" "$root" || status=1

printf '%-20s %12s %10s %8s  %s\n' target executions "per s" corpus outcome
for name in "${targets[@]}"; do
  log="$logs/$name.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  corpus=$(find "$build/fuzz/corpus/$name" -type f | wc -l)
  outcome=ok
  for a in "$build/fuzz/artifacts/$name"/*; do
    [ -f "$a" ] || continue
    mkdir -p "$root/fuzz/regressions/$name"
    cp "$a" "$root/fuzz/regressions/$name/"
    outcome="FAULT: $(basename "$a") -> fuzz/regressions/$name/ (log: $log)"
    status=1
    rm -f "$a"
  done
  if [ "$outcome" = ok ] && ! grep -q '^Done ' "$log"; then outcome="did not finish (log: $log)"; status=1; fi
  printf '%-20s %12s %10s %8s  %s\n' "$name" "${execs:-?}" "${rate:-?}" "$corpus" "$outcome"
done
exit $status
