# Tests/run-tests on a tree of its own: its usage, how many cases it runs
# at a time (JOBS, else the -jN of a make, else one per processor), and a
# summary that names the skipped cases and unit tests right above the
# closing line.
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p T/lib T/shell build || exit 1
cp "$SRC/../run-tests" T/ && cp "$SRC/../lib/cases.sh" T/lib/ || exit 1
printf 'exit 0\n' >T/shell/pass.sh
printf 'echo "no frobnicator here"\nexit 77\n' >T/shell/skip.sh
printf 'echo oops\nexit 1\n' >T/shell/fail.sh
# A unit-test binary that passes one test and skips one.
cat >build/unittests <<'UNIT'
#!/bin/sh
for a; do case $a in --gtest_output=xml:*) xml=${a#--gtest_output=xml:} ;; esac; done
cat >"$xml" <<'XML'
<testsuites tests="2">
  <testsuite name="Disk" tests="2" skipped="1">
    <testcase name="Reads" file="a.cxx" line="3" status="run" result="completed" classname="Disk" />
    <testcase name="Unreadable" file="a.cxx" line="9" status="run" result="skipped" time="0" classname="Disk">
      <skipped message="a.cxx:10&#x0A;root reads every file"><![CDATA[a.cxx:10
root reads every file]]></skipped>
    </testcase>
  </testsuite>
</testsuites>
XML
echo '[==========] 2 tests from 1 test suite ran. (1 ms total)'
echo '[  PASSED  ] 1 test.'
echo '[  SKIPPED ] 1 test.'
UNIT
chmod 755 build/unittests
unset JOBS MAKEFLAGS
export BUILD=$WORK/build

for opt in --help -h; do
  T/run-tests $opt >usage.txt 2>&1 || fail "$opt: status $?"
  grep -q '^Usage: Tests/run-tests \[PATTERN\]' usage.txt || fail "$opt: $(cat usage.txt)"
  grep -q 'JOBS=N' usage.txt || fail "$opt names no JOBS: $(cat usage.txt)"
done
T/run-tests --frobnicate >bad.txt 2>&1
[ $? = 2 ] || fail "an unknown option is not refused: $(cat bad.txt)"
grep -q '^Usage:' bad.txt || fail "no usage for an unknown option"

# JOBS, then make's -jN (not a -j among the variables after "--"), then
# one per processor.
n=$(nproc)
while IFS='|' read -r jobs flags want; do
  [ "$want" = nproc ] && want=$n
  JOBS=$jobs MAKEFLAGS=$flags T/run-tests pass.sh >out.txt 2>&1 ||
    fail "JOBS='$jobs' MAKEFLAGS='$flags': $(cat out.txt)"
  grep -qx "Running 1 case, $want at a time" out.txt ||
    fail "JOBS='$jobs' MAKEFLAGS='$flags': want $want: $(cat out.txt)"
done <<'TABLE'
||nproc
|s|nproc
| -j3 --jobserver-auth=3,4|3
|k -j5 -l2 --jobserver-auth=3,4|5
| -j|nproc
|s -- JOBS=9 FOO=a\ -j7|nproc
2| -j3 --jobserver-auth=3,4|2
TABLE

# The whole tree: the skipped names stand right above the closing line,
# the failed case's output before them, and the status says it failed.
JOBS=2 T/run-tests >all.txt 2>&1 && fail "a failed case passed the run: $(cat all.txt)"
tail -n 3 all.txt >tail.txt
cat >want.txt <<'WANT'
skipped: unit Disk.Unreadable: root reads every file
skipped: shell_skip.sh: no frobnicator here
2 passed, 1 failed, 2 skipped
WANT
diff want.txt tail.txt || fail "summary: $(cat all.txt)"
grep -q '^FAILED: shell_fail.sh$' all.txt && grep -q '^    oops$' all.txt ||
  fail "no output of the failed case: $(cat all.txt)"
exit 0
