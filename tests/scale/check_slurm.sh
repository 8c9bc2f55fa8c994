#!/usr/bin/env bash
# The split search as a Slurm job array, on a one-node cluster started here:
# MUNGE and the two Slurm daemons run from a temporary folder with a
# configuration written for them, the array of `quarven-design --part I/N`
# is submitted with `sbatch --wait`, the slices are merged with `--merge`,
# and the merged table must be byte for byte that of the whole run. Every
# daemon started here is stopped at the end. Where Slurm or MUNGE is
# missing and cannot be installed (not root), or the daemons cannot start
# (a container without the rights), the test is skipped with a message.
#   tests/scale/check_slurm.sh BUILD_FOLDER [SLICES]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
slices=${2:-4}
design=$build/quarven-design
[[ -x $design ]] || { echo "check_slurm: $design not built" >&2; exit 2; }

skip() {
  echo "check_slurm: skipped: $*"
  exit 0
}

tools=(munged slurmctld slurmd sbatch sinfo)
missing() {
  local t
  for t in "${tools[@]}"; do
    command -v "$t" >/dev/null 2>&1 || [[ -x /usr/sbin/$t ]] || return 0
  done
  return 1
}
if missing && [[ $(id -u) == 0 ]]; then
  "$root/tools/install_packages.sh" --optional --no-recommends "Slurm and MUNGE" slurm-wlm munge
fi
export PATH="$PATH:/usr/sbin"
missing && skip "Slurm or MUNGE is not installed (Debian: slurm-wlm, munge)"
[[ $(id -u) == 0 ]] || skip "the daemons of a one-node cluster are started as root"

work=$(mktemp -d)
chmod 700 "$work"
pids=()
stop_daemons() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
  done
}
finish() {
  stop_daemons
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

# Shows a daemon's log when it did not come up.
show_log() {
  [[ -f $1 ]] && sed 's/^/    /' "$1" | tail -20
}

# MUNGE: its own key, socket and files in the folder.
mkdir -p "$work/munge"
chmod 700 "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge/munge.key"
socket=$work/munge/munge.socket
munged --force --key-file="$work/munge/munge.key" --socket="$socket" \
  --pid-file="$work/munge/munged.pid" --log-file="$work/munge/munged.log" \
  --seed-file="$work/munge/munged.seed" >/dev/null 2>&1 ||
  { show_log "$work/munge/munged.log"; skip "munged does not start"; }
for _ in $(seq 50); do [[ -s $work/munge/munged.pid ]] && break; sleep 0.1; done
[[ -s $work/munge/munged.pid ]] || skip "munged does not start"
pids+=("$(cat "$work/munge/munged.pid")")

# Slurm: one node, this machine, all its processors; ports from the
# process number so that two runs do not meet.
host=$(hostname -s)
port=$((20000 + ($$ % 20000)))
mkdir -p "$work/state" "$work/spool" "$work/jobs"
cat > "$work/slurm.conf" <<END
ClusterName=quarventest
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SwitchType=switch/none
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
END
export SLURM_CONF=$work/slurm.conf

slurmctld -D -i -f "$SLURM_CONF" >"$work/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" >"$work/slurmd.out" 2>&1 &
pids+=($!)
ready=0
for _ in $(seq 100); do
  if sinfo -h -N -o '%T' 2>/dev/null | grep -qE '^(idle|mixed|allocated)'; then
    ready=1
    break
  fi
  sleep 0.2
done
if ((!ready)); then
  show_log "$work/slurmctld.log"
  show_log "$work/slurmd.log"
  skip "the one-node Slurm cluster does not come up"
fi

# The search: the design example's cases, unmirrored stacks of 4 to 10
# plies, the best three of each count.
cp "$root"/examples/{PROPERTY,FSTRS.DAT} "$root/examples/design/cases.csv" "$work/jobs/"
cp "$design" "$work/jobs/quarven-design"
args=(cases.csv --no-symmetry --plies 4-10 --top 3)
cat > "$work/jobs/search.sh" <<END
#!/bin/sh
#SBATCH --array=1-$slices
#SBATCH --cpus-per-task=1
#SBATCH --output=slice-%a.log
# A slice's own exit status says only whether it holds a laminate that
# meets the factor: 1 is not a failure.
./quarven-design ${args[*]} -j 1 --part "\$SLURM_ARRAY_TASK_ID/$slices" \\
  -o "part-\$SLURM_ARRAY_TASK_ID.csv"
status=\$?
[ \$status -le 1 ]
END
cd "$work/jobs" || exit 1
if ! timeout 300 sbatch --wait --array="1-$slices" search.sh >sbatch.out 2>&1; then
  echo "check_slurm: the array job failed:"
  sed 's/^/    /' sbatch.out slice-*.log 2>/dev/null
  show_log "$work/slurmd.log"
  exit 1
fi
parts=()
for i in $(seq "$slices"); do parts+=("part-$i.csv"); done
./quarven-design --merge --top 3 "${parts[@]}" -o merged.csv 2>merge.err
./quarven-design "${args[@]}" -j 1 >whole.csv 2>whole.err
status=$?
if ((status > 1)); then
  echo "check_slurm: the whole run failed:"
  sed 's/^/    /' whole.err
  exit 1
fi
if ! cmp -s merged.csv whole.csv; then
  echo "check_slurm: the merged slices differ from the whole run:"
  diff merged.csv whole.csv | head -20 | sed 's/^/    /'
  exit 1
fi
echo "check_slurm: $slices slices run as a Slurm array, merged: byte for byte the whole run ($(($(wc -l <whole.csv) - 1)) rows)"
