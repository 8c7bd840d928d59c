# The scheduler: dependencies, resource locks, RUN_SERIAL, PROCESSORS and
# cycles; the cost file and the checkpoint; the stop time.
. "$TESTS/lib/vardo.sh"

# Each test writes "+name" when it starts and "-name" when it ends.
span() { echo "ADD_TEST($1 /bin/sh -c \"echo +$1 >>$WORK/trace; sleep ${2:-0.3}; echo -$1 >>$WORK/trace\")"; }
# Whether name ran with another test beside it.
overlapped() {
  awk -v t="$1" '
    /^\+/ { n = substr($0, 2); if (n == t) { inside = 1; if (running) hit = 1 }
            else if (inside) hit = 1; running++ }
    /^-/  { n = substr($0, 2); if (n == t) inside = 0; running-- }
    END { exit hit ? 0 : 1 }' trace
}
before() { # first-event second-event
  [ "$(grep -n -x -- "$1" trace | cut -d: -f1)" -lt \
    "$(grep -n -x -- "$2" trace | cut -d: -f1)" ]
}

{ span a; span b; span c; span d; span s; span p
  echo "SET_TESTS_PROPERTIES(a PROPERTIES DEPENDS c)"
  echo "SET_TESTS_PROPERTIES(b d PROPERTIES RESOURCE_LOCK db)"
  echo "SET_TESTS_PROPERTIES(s PROPERTIES RUN_SERIAL ON)"
  echo "SET_TESTS_PROPERTIES(p PROPERTIES PROCESSORS 8)"
  echo "SET_TESTS_PROPERTIES(c PROPERTIES DEPENDS missing)"
} >VardoTestfile.plimo
"$vardo" -j4 >out 2>err || fail "schedule: $(cat out err)"
before -c +a || fail "a ran before its dependency c: $(cat trace)"
{ before -b +d || before -d +b; } || fail "the lock was shared: $(cat trace)"
overlapped s && fail "RUN_SERIAL ran beside another: $(cat trace)"
overlapped p && fail "PROCESSORS 8 ran beside another: $(cat trace)"
overlapped a || overlapped b || fail "nothing ran in parallel: $(cat trace)"

# A cycle stops the run before any test, with exit 8.
cat >VardoTestfile.plimo <<'T'
ADD_TEST(x /bin/true)
ADD_TEST(y /bin/true)
ADD_TEST(z /bin/true)
SET_TESTS_PROPERTIES(y PROPERTIES DEPENDS z)
SET_TESTS_PROPERTIES(z PROPERTIES DEPENDS y)
T
rm -f trace
"$vardo" >out 2>err
[ $? = 8 ] || fail "cycle: exit not 8"
check "cycle" 'Error: a cycle exists in the test dependency graph for the test "y".
Please fix the cycle and run vardo again.
No tests were found!!!
Errors while running Vardo' "$(cat err)"

# The cost file: run counts and means of passed tests, then the failed.
cat >VardoTestfile.plimo <<'T'
ADD_TEST(quick /bin/true)
ADD_TEST(broken /bin/false)
ADD_TEST(long /bin/sleep 0.3)
ADD_TEST("two words" /bin/true)
SET_TESTS_PROPERTIES(quick PROPERTIES COST 5)
T
cost=Testing/Temporary/VardoCostData.txt
mkdir -p Testing/Temporary
printf 'other 3 2.5\ntwo words 2 1.5\n---\nlong\n' >$cost
"$vardo" -j4 >out 2>&1
check "first start" "1: quick" "$(sed -n 's/^ *Start *//p' out | head -2 | tail -1)"
check "failed last time starts first" "3: long" "$(sed -n 's/^ *Start *//p' out | head -1)"
awk '{ if (NF >= 3) $NF = ($NF > 0) ? "x" : "0"; print }' $cost >costs
check "cost file" "other 3 x
two words 3 x
quick 1 x
broken 0 0
long 1 x
---
broken" "$(cat costs)"
# At -j1 only COST orders; the rest keep their numbers.
"$vardo" >out 2>&1
check "-j1 order" "1: quick 2: broken 3: long 4: two words " \
  "$(sed -n 's/^ *Start *//p' out | tr '\n' ' ')"
check "-j1 mean kept" "two words 4 x" "$(awk '{ if (NF >= 3) $NF = ($NF > 0) ? "x" : "0"; print }' $cost | sed -n 2p)"

# A checkpoint: with -F the listed tests are skipped, without it removed.
printf '1\n3\n' >Testing/Temporary/VardoCheckpoint.txt
"$vardo" -F >out 2>&1
check "resume" "2: broken 4: two words " "$(sed -n 's/^ *Start *//p' out | tr '\n' ' ')"
grep -q "^Resuming previously interrupted test set$" Testing/Temporary/LastTest.log ||
  fail "no resume notice"
[ -f Testing/Temporary/VardoCheckpoint.txt ] && fail "checkpoint kept"
printf '1\n3\n' >Testing/Temporary/VardoCheckpoint.txt
"$vardo" >out 2>&1
check "no -F" "4" "$(grep -c ' Start ' out)"

# The stop time: the running test ends at it, later tests never start, the
# checkpoint stays and the cost file is not rewritten.
cat >VardoTestfile.plimo <<'T'
ADD_TEST(first /bin/sleep 10)
ADD_TEST(second /bin/true)
T
rm -f $cost
stop=$(date -d '+2 seconds' +%H:%M:%S)
"$vardo" --stop-time "$stop" >out 2>err
[ $? = 8 ] || fail "stop time: exit not 8"
grep -q "^1/2 Test #1: first .*\*\*\*Timeout" out || fail "stop: $(cat out)"
grep -q "Test #2" out && fail "second has a result: $(cat out)"
grep -q "^The stop time has been passed. Stopping all tests.$" err ||
  fail "stop message: $(cat err)"
check "checkpoint" "1" "$(cat Testing/Temporary/VardoCheckpoint.txt)"
[ -f $cost ] && fail "cost file written after the stop time"
# A cost file that cannot be put in place (a directory stands where it
# goes) fails the run, saying once why, and leaves that directory alone.
rm -rf Testing
mkdir -p $cost/keep
printf 'ADD_TEST(ok /bin/true)\n' >VardoTestfile.plimo
"$vardo" >out 2>&1
[ $? = 8 ] || fail "unwritable cost file: $(cat out)"
check "unwritable cost file" "Plimo Error: Cannot rename \"$WORK/$cost.tmp\" to \"$WORK/$cost\": Is a directory" \
  "$(grep '^Plimo Error' out | sed 's/\.plimo-[0-9a-f]*-[0-9]*-[0-9]*-[0-9a-f]*\.tmp/.tmp/g')"
[ -d $cost/keep ] || fail "the directory in the way was touched"
exit 0
