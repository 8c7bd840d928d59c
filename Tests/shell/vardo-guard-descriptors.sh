# vardo's guard keeps none of the descriptors vardo inherited, however
# many: it would hold open what another process waits to see closed.
. "$TESTS/lib/vardo.sh"
command -v bash >/dev/null || { echo "SKIP: no bash"; exit 77; }
[ -d /proc/self/task ] || { echo "SKIP: no /proc"; exit 77; }

echo "ADD_TEST(t sh -c \"touch $WORK/started; exec sleep 300\")" >VardoTestfile.plimo
# 1100 descriptors from 200 on, more than a guard that stops counting at
# 1024 closes; those below 200 stay free for vardo's own pipes.
bash -c '
  [ "$(ulimit -n)" = unlimited ] || [ "$(ulimit -n)" -ge 1400 ] ||
    ulimit -n 1400 2>/dev/null || exit 3
  fd=200
  while [ $fd -lt 1300 ]; do eval "exec $fd>/dev/null"; fd=$((fd + 1)); done
  exec "$0"' "$vardo" >out 2>err &
v=$!
n=0
while [ ! -e started ] && kill -0 $v 2>/dev/null && [ $n -lt 200 ]; do n=$((n + 1)); sleep 0.05; done
if [ ! -e started ]; then
  wait $v
  [ $? = 3 ] && { echo "SKIP: cannot open 1400 descriptors"; exit 77; }
  fail "the test did not start: $(cat out err)"
fi
guard=
for p in $(cat /proc/$v/task/*/children); do
  [ "$(cat /proc/$p/comm 2>/dev/null)" = plsys-guard ] && guard=$p
done
[ -n "$guard" ] || { kill -9 $v; fail "no guard among vardo's children"; }
n=0
while [ "$(ls /proc/$guard/fd | wc -l)" -gt 4 ] && [ $n -lt 100 ]; do n=$((n + 1)); sleep 0.05; done
fds=$(ls /proc/$guard/fd | sort -n | tr '\n' ' ')
kill -9 $v
wait $v
check "the guard's descriptors" "0 1 2 3 " "$fds"
exit 0
