# The batch script on a real one-node Slurm cluster on this machine:
# munged, slurmctld and slurmd start from a configuration in the working
# directory, sbatch --wait runs the script, and each test's output is
# checked.  Skips when the daemons are missing or cannot start.
. "$TESTS/lib/vardo.sh"
for p in munged slurmctld slurmd sbatch srun; do
  command -v $p >/dev/null || { echo "$p is not installed"; exit 77; }
done
[ "$(id -u)" = 0 ] || { echo "the Slurm daemons need root here"; exit 77; }

D=$WORK/slurm
mkdir -p $D/state $D/spool $D/munge
pids=
# The daemons still write their state as they stop: wait for each, so that
# the working directory is removable when the case ends.
cleanup() {
  for f in $D/slurmd.pid $D/slurmctld.pid $D/munge/munged.pid; do
    [ -s $f ] || continue
    p=$(cat $f)
    kill "$p" 2>/dev/null || continue
    i=0
    while kill -0 "$p" 2>/dev/null && [ $i -lt 100 ]; do
      sleep 0.1; i=$((i + 1))
    done
  done
}
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
skip() { echo "$1"; for f in $D/*.log $D/munge/*.log; do [ -f $f ] && tail -3 $f; done; exit 77; }

dd if=/dev/urandom of=$D/munge/key bs=1024 count=1 2>/dev/null
chmod 700 $D/munge && chmod 400 $D/munge/key
munged --force --key-file=$D/munge/key --socket=$D/munge/sock \
  --pid-file=$D/munge/munged.pid --log-file=$D/munge/munged.log \
  --seed-file=$D/munge/seed >/dev/null 2>&1 || skip "munged cannot start"

host=$(hostname -s)
cat >$D/slurm.conf <<T
ClusterName=vardotest
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$D/munge/sock
CredType=cred/munge
StateSaveLocation=$D/state
SlurmdSpoolDir=$D/spool
SlurmctldPidFile=$D/slurmctld.pid
SlurmdPidFile=$D/slurmd.pid
SlurmctldLogFile=$D/slurmctld.log
SlurmdLogFile=$D/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=4 State=UNKNOWN
PartitionName=local Nodes=ALL Default=YES MaxTime=INFINITE State=UP
T
export SLURM_CONF=$D/slurm.conf
slurmctld -i >/dev/null 2>&1 || skip "slurmctld cannot start"
slurmd >/dev/null 2>&1 || skip "slurmd cannot start"
i=0
until sinfo -h -o %T 2>/dev/null | grep -q idle; do
  i=$((i + 1))
  [ $i -gt 100 ] && skip "the node did not come up"
  sleep 0.1
done

cat >VardoTestfile.plimo <<T
ADD_TEST(hello /bin/sh -c "echo hello from \\\$SLURM_JOB_NAME")
ADD_TEST(args /bin/echo "two words" "it's")
ADD_TEST(wide /bin/sh -c "echo tasks \\\$SLURM_NTASKS")
SET_TESTS_PROPERTIES(wide PROPERTIES PROCESSORS 2 RUN_SERIAL ON)
T
"$vardo" -B >out 2>err || fail "-B: $(cat err)"
# Two tasks in the allocation, for the test of PROCESSORS 2.
sbatch --wait -n 2 -o Testing/VardoBatch.out Testing/VardoBatch.txt >sbatch.out 2>&1 ||
  fail "sbatch: $(cat sbatch.out Testing/VardoBatch.out 2>/dev/null)"
# A step without -n runs once per task of the allocation.
out=$(sort -u Testing/VardoBatch.out)
# "-J=" makes srun take the name with its "=".
check "test output" "hello from =hello
tasks 2
two words it's" "$out"
exit 0
