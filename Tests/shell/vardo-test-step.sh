# The test step on hand-written test lists: console lines, the log block,
# selection by number, name and label, descent and the verdicts.
. "$TESTS/lib/vardo.sh"

cat >VardoTestfile.plimo <<'T'
ADD_TEST(pass /bin/true)
ADD_TEST(fail /bin/sh -c "echo out; echo err >&2; exit 3")
SET_TESTS_PROPERTIES(pass PROPERTIES LABELS "a;abc")
T
"$vardo" >out 2>err
[ $? = 8 ] || fail "a failed test: exit not 8"
check "console" "Test project $WORK
    Start 1: pass
1/2 Test #1: pass .............................   Passed T sec
    Start 2: fail
2/2 Test #2: fail .............................***Failed T sec

50% tests passed, 1 tests failed out of 2

Label Time Summary:
a      = T sec
abc    = T sec

Total Test time (real) = T sec

The following tests FAILED:
	  2 - fail (Failed)" "$(mask <out)"
check "stderr" "Errors while running Vardo" "$(cat err)"
check "failed file" "2:fail" "$(cat Testing/Temporary/LastTestsFailed.log)"
sed -n '/^2\/2 Testing/,/^$/p' Testing/Temporary/LastTest.log | mask >block
check "log block" '2/2 Testing: fail
2/2 Test: fail
Command: "/bin/sh" "-c" "echo out; echo err >&2; exit 3"
Directory: '"$WORK"'
"fail" start time: DATE
Output:
----------------------------------------------------------
out
err
<end of output>
Test time = T sec
----------------------------------------------------------
Test Failed.
"fail" end time: DATE
"fail" time elapsed: 00:00:00
----------------------------------------------------------' "$(cat block)"

# --output-on-failure echoes the output of the failed test.
"$vardo" --output-on-failure -R fail >out 2>&1
grep -q "^out$" out || fail "--output-on-failure: $(cat out)"

# No test list, or nothing selected: a message and success.
mkdir empty && : >empty/VardoTestfile.plimo
(cd empty && "$vardo" >../out 2>../err) || fail "no tests: exit $?"
check "no tests" "No tests were found!!!" "$(cat err)"

# Ten tests for the number and name selection.
: >VardoTestfile.plimo
for n in a b c d e f g h i j; do
  echo "ADD_TEST($n /bin/true)" >>VardoTestfile.plimo
done
# A range costs nothing for the numbers no test has: under a limit of
# memory (where the build leaves room for one) a far end still selects.
limit=
(ulimit -v 400000 && "$vardo" --version) >/dev/null 2>&1 && limit="ulimit -v 400000"
ran() { (eval "$limit"; "$vardo" -N "$@") 2>/dev/null | sed -n 's/^  Test *#\([0-9]*\): \(.*\)/\1\2/p' | tr '\n' ' '; }
while read -r spec want; do
  check "-I $spec" "$want" "$(ran -I "$spec" | sed 's/[a-j] / /g; s/ $//')"
done <<'T'
3,5 3 4 5
5 5 6 7 8 9 10
,4 1 2 3 4
1,10,3 1 4 7 10
2,6,2,9 2 4 6 9
0,0,0,3,7 3 7
1,3,0.5 1 2 3
4,2 1 2 3 4 5 6 7 8 9 10
1,2000000000 1 2 3 4 5 6 7 8 9 10
3,2000000000,3 3 6 9
-2000000000,2 1 2
1,4,0.000000001 1 2 3 4
2,2000000000,0.0000001 2 3 4 5 6 7 8 9 10
9,2000000000,1000000000,2 2 9
1,5,inf 1
1,12,inf 1
3,12,nan 3
1,12,-nan 1
1,4294967297 1 2 3 4 5 6 7 8 9 10
1,4294967297,3 1 4 7 10
0,0,0,4294967299,2 2
T
printf '2,4\nrest\n' >spec.txt
check "-I file" "2b 3c 4d " "$(ran -I spec.txt)"
# -E alone drops the test before numbering; with -R it keeps its number.
check "-E" "1a 2c 3d 4e 5f 6g 7h 8i 9j " "$(ran -E b)"
check "-E -I" "2c " "$(ran -E b -I 2,2)"
check "-R -E -I" "3c " "$(ran -R . -E b -I 2,2)"
check "-U" "1a 3c " "$(ran -U -R a -I 3,3)"
check "-R -I" "" "$(ran -R a -I 3,3)"
# An empty expression selects every name and excludes none.
check "-R ''" "1a 2b 3c 4d 5e 6f 7g 8h 9i 10j " "$(ran -R '')"
check "-E ''" "1a 2b 3c 4d 5e 6f 7g 8h 9i 10j " "$(ran -E '')"
check "-R '' -I" "2b " "$(ran -R '' -I 2,2)"

# Descent: subdirs before a test numbers its tests first; the directory is
# the subdirectory; add_subdirectory with one argument enters it.
mkdir -p s1 s2/deep s3
cat >VardoTestfile.plimo <<'T'
subdirs(s1)
ADD_TEST(top /bin/pwd)
add_subdirectory(s2)
add_subdirectory(src s3)
SUBDIRS(missing plainfile)
T
: >plainfile
echo 'ADD_TEST(one /bin/pwd)' >s1/VardoTestfile.plimo
printf 'ADD_TEST(two /bin/pwd)\nsubdirs(deep)\n' >s2/VardoTestfile.plimo
echo 'ADD_TEST(deep /bin/pwd)' >s2/deep/TolvaTestfile.txt
echo 'ADD_TEST(three /bin/pwd)' >s3/VardoTestfile.plimo
check "descent" "1one 2top 3two 4deep 5three " "$(ran)"
"$vardo" -V -R deep >out 2>&1 || fail "descent run: $(cat out)"
grep -q "^4: $WORK/s2/deep$" out || fail "directory: $(cat out)"

# Labels: -L needs a matching label, -LE drops one; --print-labels.
cat >VardoTestfile.plimo <<'T'
ADD_TEST(x /bin/true)
ADD_TEST(y /bin/true)
ADD_TEST(z /bin/true)
SET_TESTS_PROPERTIES(x y PROPERTIES LABELS "Fast;slow")
SET_TESTS_PROPERTIES(y PROPERTIES LABELS gpu)
T
check "-L" "1x 2y " "$(ran -L slow)"
check "-LE" "1x 3z " "$(ran -LE gpu)"
# An empty one matches every label (a test without labels has none to
# match) and, to exclude by, none.
check "-L ''" "1x 2y " "$(ran -L '')"
check "-LE ''" "1x 2y 3z " "$(ran -LE '')"
check "labels" "All Labels:
  Fast
  gpu
  slow" "$("$vardo" --print-labels -N 2>&1 | sed 1d)"

# Verdicts: exit codes, WILL_FAIL, expressions, signals, time limits and
# missing files or programs.
cat >segv.c <<'T'
#include <signal.h>
int main(void) { raise(SIGSEGV); return 0; }
T
cat >fpe.c <<'T'
#include <signal.h>
int main(void) { raise(SIGFPE); return 0; }
T
gcc -o segv segv.c && gcc -o fpe fpe.c || fail "gcc"
cat >VardoTestfile.plimo <<T
ADD_TEST(ok /bin/sh -c "echo fine")
ADD_TEST(exit1 /bin/sh -c "exit 1")
ADD_TEST(willfail /bin/sh -c "exit 1")
ADD_TEST(willpass /bin/true)
ADD_TEST(passre /bin/sh -c "echo needle; exit 3")
ADD_TEST(nopassre /bin/sh -c "echo hay")
ADD_TEST(failre /bin/sh -c "echo bad one; echo worse")
ADD_TEST(segv $WORK/segv)
ADD_TEST(fpe $WORK/fpe)
ADD_TEST(slow /bin/sleep 5)
ADD_TEST(noreq /bin/true)
ADD_TEST(noprog $WORK/nothing-here)
ADD_TEST(timeout0 /bin/sleep 1)
SET_TESTS_PROPERTIES(willfail willpass PROPERTIES WILL_FAIL ON)
SET_TESTS_PROPERTIES(passre nopassre PROPERTIES PASS_REGULAR_EXPRESSION needle)
SET_TESTS_PROPERTIES(failre PROPERTIES FAIL_REGULAR_EXPRESSION "bad;worse")
SET_TESTS_PROPERTIES(slow PROPERTIES TIMEOUT 0.5)
SET_TESTS_PROPERTIES(noreq PROPERTIES REQUIRED_FILES "$WORK/gone1;$WORK/gone2")
SET_TESTS_PROPERTIES(timeout0 PROPERTIES TIMEOUT 0)
T
"$vardo" -j4 --timeout 0.3 >out 2>err
[ $? = 8 ] || fail "verdicts: exit not 8"
while IFS='|' read -r name verdict; do
  grep -q "Test *#[0-9]*: $name \.*\**$verdict" out ||
    fail "verdict of $name: $(grep ": $name " out)"
done <<'T'
ok|   Passed
exit1|Failed
willfail|   Passed
willpass|Failed
passre|   Passed
nopassre|Failed  Required regular expression not found.Regex=\[needle
failre|Failed  Error regular expression found in output. Regex=\[worse\]
segv|Exception: SegFault
fpe|Exception: Numerical
slow|Timeout
noreq|Not Run
noprog|Not Run
timeout0|Timeout
T
check "not run" "Unable to find required file: $WORK/gone1
Unable to find executable: $WORK/nothing-here
Errors while running Vardo" "$(cat err)"
grep -q "^	 13 - timeout0 (Timeout)$" out || fail "failed list: $(cat out)"
exit 0
