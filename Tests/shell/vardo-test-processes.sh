# What a test leaves running ends with vardo: at the time limit its group
# and a process of its own session that holds its output; once the test's
# own process has ended, the same without waiting for them (the test is
# judged by its own end); at its end what it detached; when vardo is
# terminated, the running tests.
. "$TESTS/lib/vardo.sh"
command -v setsid >/dev/null || { echo "setsid is not installed"; exit 77; }

# (30 seconds bound the run should what it leaves be waited for.)
cat >left.sh <<'T'
#!/bin/sh
sleep 30 & echo $! >group.pid
setsid sh -c 'echo $$ >session.pid; echo early; exec sleep 30' &
while [ ! -s session.pid ]; do sleep 0.01; done
echo started
[ "$1" = wait ] && sleep 30
exit "$1"
T
chmod +x left.sh
# the test's argument | its TIMEOUT property | exit of vardo | the result
while IFS='|' read -r arg props rc result; do
  printf 'ADD_TEST(left %s/left.sh %s)\n' "$WORK" "$arg" >VardoTestfile.plimo
  [ -z "$props" ] ||
    printf 'SET_TESTS_PROPERTIES(left PROPERTIES %s)\n' "$props" >>VardoTestfile.plimo
  rm -f group.pid session.pid
  "$vardo" >out 2>err
  [ $? = "$rc" ] || fail "left $arg: exit $? $(cat out err)"
  got=$(grep "Test #1:" out | mask | sed 's/.*\.\.\. *//; s/  *T sec$//')
  check "left $arg $props" "$result" "$got"
  [ -s group.pid ] && [ -s session.pid ] || fail "left $arg: did not start both"
  gone "$(cat group.pid)" || fail "left $arg: the child in the test's group still runs"
  gone "$(cat session.pid)" || fail "left $arg: the child in its own session still runs"
  log=Testing/Temporary/LastTest.log
  grep -qx "early" $log && grep -qx "started" $log || fail "left $arg: output: $(cat $log)"
  # A test killed at its limit takes its own children with it.
  [ "$arg" = wait ] && continue
  grep -qx "Killed process $(cat session.pid), left running by the test with its output" \
    $log || fail "left $arg: log: $(cat $log)"
  # Its own time, not the wait for what it left.
  t=$(grep "Test #1:" out | sed 's/.* \([0-9]*\)\.[0-9]* sec$/\1/')
  [ "$t" = 0 ] || fail "left $arg: $(cat out)"
done <<'TABLE'
wait|TIMEOUT 1|8|***Timeout
0|TIMEOUT 4|0|Passed
0||0|Passed
3||8|***Failed
TABLE

# A test that detaches a child properly (a double fork into a session of
# its own, keeping no stream) leaves nothing running once it has ended:
# alone, beside a longer test at -j2 (it is ended with its test, which the
# log tells), with its environment cleared (it is ended once no test runs),
# and when it and its own child ignore SIGTERM.
cat >detach.sh <<'T'
#!/bin/sh
pidfile=$1
shift
( "$@" </dev/null >/dev/null 2>&1 & echo $! >"$pidfile" )
T
cat >stubborn.sh <<'T'
#!/bin/sh
trap '' TERM
sleep 300 &
echo $! >"$1"
wait
T
chmod +x detach.sh stubborn.sh
d="$WORK/detach.sh $WORK"
# options | the tests | the pid file of one the log names as ended by its
# test
while IFS='|' read -r options tests logged; do
  printf '%s\n' "$tests" | tr ';' '\n' >VardoTestfile.plimo
  rm -f d*.pid
  "$vardo" $options >out 2>err || fail "$options: exit $? $(cat out err)"
  for f in d*.pid; do
    [ -s "$f" ] || fail "$options $tests: no $f"
    gone "$(cat "$f")" || fail "$options $tests: $f still runs after vardo"
  done
  grep -qx "Ended process $(cat "$logged"), left running by the test" \
    Testing/Temporary/LastTest.log ||
    fail "$options $tests: log: $(cat Testing/Temporary/LastTest.log)"
done <<TABLE
|ADD_TEST(d $d/d.pid setsid sleep 300)|d.pid
-j2|ADD_TEST(d $d/d.pid setsid sleep 300);ADD_TEST(slow sleep 1)|d.pid
-j2|ADD_TEST(d $d/d1.pid setsid sleep 300);ADD_TEST(e $d/d2.pid env -i setsid sleep 300);ADD_TEST(slow sleep 1)|d1.pid
|ADD_TEST(d $d/d3.pid setsid $WORK/stubborn.sh $WORK/d4.pid)|d3.pid
TABLE

# vardo terminated while a test runs: the test ends too.
cat >long.sh <<'T'
#!/bin/sh
echo $$ >long.pid
exec sleep 300
T
chmod +x long.sh
printf 'ADD_TEST(long %s/long.sh)\n' "$WORK" >VardoTestfile.plimo
rm -f long.pid
"$vardo" >out 2>err &
v=$!
n=0
while [ ! -s long.pid ] && [ $n -lt 200 ]; do n=$((n + 1)); sleep 0.05; done
[ -s long.pid ] || fail "the long test did not start"
kill -TERM $v
wait $v
[ $? = 143 ] || fail "vardo was not ended by the signal"
gone "$(cat long.pid)" || fail "the test outlived vardo"
exit 0
