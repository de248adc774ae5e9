#!/usr/bin/env bash
# Submits `lifegame simulate` to Slurm: a job array of TASKS shards, each one task on one node, and a
# merge job that starts once every shard has ended well. Prints the two job ids. What a shard asks of
# the cluster (cores, time) goes in --sbatch, e.g. --sbatch "--exclusive --time=1:00:00".
#
#   scripts/simulate-slurm.sh --tasks 16 --out /shared/sim [--program PATH] [--sbatch "EXTRA OPTIONS"] \
#       -- --population pop.json --players 100000 --levels 48 --seed 7 [--variant NAME=DIR ...]
#
# The shards go to OUT/shard-K (K = 1..TASKS), their Slurm logs to OUT/slurm-<job>_<K>.log, the merged
# report to OUT/report.json and OUT/report.html. OUT and the program must be on a file system every
# node sees. A shard killed midway (a node lost, a time limit) goes on from its players done when the
# array task runs again (`scontrol requeue`): each shard runs with --resume.
set -euo pipefail

tasks="" out="" program="" extra=""
usage() { sed -n '2,12p' "$0" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --tasks) tasks=${2:?}; shift 2 ;;
    --out) out=${2:?}; shift 2 ;;
    --program) program=${2:?}; shift 2 ;;
    --sbatch) extra=${2:?}; shift 2 ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
[[ "$tasks" =~ ^[1-9][0-9]*$ ]] || { echo "simulate-slurm: --tasks needs a whole number from 1 on" >&2; exit 2; }
[ -n "$out" ] || { echo "simulate-slurm: --out DIR is needed" >&2; exit 2; }
[ $# -gt 0 ] || { echo "simulate-slurm: the simulate arguments follow --" >&2; exit 2; }
for a in "$@"; do
  case "$a" in --shard|--shard=*|--out|--out=*|--resume) echo "simulate-slurm: $a is set by this script" >&2; exit 2 ;; esac
done
if [ -z "$program" ]; then
  root=$(cd "$(dirname "$0")/.." && pwd)
  program="$root/build-release/src/app/lifegame"
fi
program=$(realpath "$program")
[ -x "$program" ] || { echo "simulate-slurm: no program at $program (build it: scripts/build.sh release)" >&2; exit 2; }
command -v sbatch >/dev/null || { echo "simulate-slurm: sbatch is not on PATH" >&2; exit 2; }
mkdir -p "$out"
out=$(realpath "$out")

# The arguments as the shell reads them back, each quoted.
args=$(printf ' %q' "$@")
# Each shard uses the cores its node gives it (nproc follows the allocation), unless --jobs says otherwise.
shard="$(printf '%q' "$program") simulate --jobs \$(nproc)$args --quiet --resume --shard \$SLURM_ARRAY_TASK_ID/$tasks --out $(printf '%q' "$out")/shard-\$SLURM_ARRAY_TASK_ID"
merge_dirs=""
for k in $(seq 1 "$tasks"); do merge_dirs+=" $(printf '%q' "$out/shard-$k")"; done
merge="$(printf '%q' "$program") simulate merge$merge_dirs --out $(printf '%q' "$out")"

# shellcheck disable=SC2086  # the extra options are words for sbatch
array=$(sbatch --parsable $extra --job-name=lifegame-simulate --array="1-$tasks" --nodes=1 --ntasks=1 \
  --output="$out/slurm-%A_%a.log" --wrap="$shard")
array=${array%%;*}
# shellcheck disable=SC2086
merged=$(sbatch --parsable $extra --job-name=lifegame-simulate-merge --dependency="afterok:$array" --nodes=1 --ntasks=1 \
  --output="$out/slurm-%j-merge.log" --wrap="$merge")
merged=${merged%%;*}
echo "shards: job $array (array of $tasks), merge: job $merged; report: $out/report.json"
