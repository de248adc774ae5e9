#!/usr/bin/env bash
# A one-node Slurm cluster of our own (munge, slurmctld, slurmd as this user, in a temporary folder,
# on loopback ports), scripts/simulate-slurm.sh submitting a four-task array and its merge job, and the
# merged report held against one run of the same players: byte for byte.
#   simulate-on-slurm.sh PROGRAM SOURCE_DIR [PLAYERS]   (default 200)
# Exit 77 (skipped) only when Slurm cannot be installed or started, with the reason.
set -uo pipefail
program=$1 root=$2 players=${3:-200}
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; for f in "$tmp"/log/*; do echo "--- $f"; tail -n 20 "$f"; done; exit 1; }

tmp=$(mktemp -d /tmp/lifegame-slurm-XXXXXX)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT

if ! command -v slurmctld >/dev/null || ! command -v slurmd >/dev/null || ! command -v munged >/dev/null ||
   ! command -v sbatch >/dev/null; then
  if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
    "$root/scripts/setup.sh" --slurm >"$tmp/install.log" 2>&1 || skip "Slurm could not be installed: $(tail -n 3 "$tmp/install.log")"
  else
    skip "Slurm is not installed and this user cannot install it (scripts/setup.sh --slurm needs root)"
  fi
fi
[ "$(id -u)" -eq 0 ] || skip "the test cluster's slurmd must run as root to start jobs as any user"

mkdir -p "$tmp"/{log,state,spool,munge,run}
# munge with a key and a socket of its own, apart from any the machine runs.
dd if=/dev/urandom of="$tmp/munge/munge.key" bs=1024 count=1 status=none
chmod 700 "$tmp/munge"; chmod 600 "$tmp/munge/munge.key"
socket="$tmp/munge/munge.socket"
munged --force --foreground --socket="$socket" --key-file="$tmp/munge/munge.key" --pid-file="$tmp/munge/munged.pid" \
  --log-file="$tmp/log/munged.log" --seed-file="$tmp/munge/seed" >"$tmp/log/munged.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || skip "munged did not start: $(tail -n 3 "$tmp/log/munged.log" 2>/dev/null)"

host=$(hostname -s)
port=$((20000 + RANDOM % 20000))
node=$(slurmd -C 2>/dev/null | head -n 1)
[ -n "$node" ] || skip "slurmd -C gave no node line"
cat >"$tmp/slurm.conf" <<EOF
ClusterName=lifegametest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$(id -un)
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/run/slurmctld.pid
SlurmdPidFile=$tmp/run/slurmd.pid
SlurmctldLogFile=$tmp/log/slurmctld.log
SlurmdLogFile=$tmp/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/backfill
$node NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP OverSubscribe=YES
EOF
export SLURM_CONF="$tmp/slurm.conf"
slurmctld -D -i >"$tmp/log/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D >"$tmp/log/slurmd.out" 2>&1 &
pids+=($!)
ready=""
for _ in $(seq 300); do
  state=$(sinfo -h -N -o '%T' 2>/dev/null | head -n 1)
  case "$state" in idle*|mix*|alloc*) ready=1; break ;; esac
  sleep 0.2
done
[ -n "$ready" ] || skip "the test cluster did not come up (node state '${state:-none}'): $(tail -n 3 "$tmp/log/slurmctld.log" 2>/dev/null)"

# Players of one level each keep the test quick; the four shards share them out.
population="$tmp/population.json"
cat >"$population" <<'EOF'
{"segments": [
  {"name": "watchers", "weight": 1, "watch_ads": 1, "offer_chance": 0.7, "countries": {"US": 1, "JP": 1}},
  {"name": "others", "weight": 2, "watch_ads": {"uniform": [0, 0.5]}, "quit_chance": 0.5, "countries": {"#N/A": 1}}
]}
EOF
args=(--population "$population" --players "$players" --levels 1 --seed 5 --content "$root/content")
out="$tmp/cluster"
submitted=$("$root/scripts/simulate-slurm.sh" --tasks 4 --out "$out" --program "$program" --sbatch "--cpus-per-task=1" \
  -- "${args[@]}") || fail "simulate-slurm.sh did not submit: $submitted"
echo "$submitted"
jobs=$(echo "$submitted" | sed -n 's/^shards: job \([0-9]*\) .*merge: job \([0-9]*\);.*/\1,\2/p')
[ -n "$jobs" ] || fail "no job ids in: $submitted"
# Waits for both jobs to leave the queue (bounded: a generous safety net, not a timing).
for _ in $(seq 1500); do
  [ -z "$(squeue -h -j "$jobs" 2>/dev/null)" ] && break
  sleep 0.2
done
[ -z "$(squeue -h -j "$jobs" 2>/dev/null)" ] && [ -f "$out/report.json" ] || {
  for f in "$out"/slurm-*.log; do echo "--- $f"; cat "$f"; done
  fail "the array and its merge did not leave a report in $out"
}
for k in 1 2 3 4; do [ -d "$out/shard-$k/players" ] || fail "shard $k wrote no players"; done

"$program" simulate "${args[@]}" --jobs 4 --quiet --out "$tmp/one" >"$tmp/log/one.out" 2>&1 || fail "the single run failed: $(cat "$tmp/log/one.out")"
if ! cmp -s "$out/report.json" "$tmp/one/report.json"; then
  diff "$out/report.json" "$tmp/one/report.json" | head -n 20
  fail "the merged report differs from one run's"
fi
echo "PASSED: the merged report of four Slurm shards equals one run's"
