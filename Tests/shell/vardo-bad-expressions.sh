# A selection expression that does not compile is an error naming it: no
# test runs and the run fails, from the command line and from the script
# commands alike.  A pass or fail expression that does not compile fails
# its test, whatever WILL_FAIL says, with a reason naming it.
. "$TESTS/lib/vardo.sh"

cat >VardoTestfile.plimo <<T
ADD_TEST(a /bin/sh -c "echo a >>$WORK/ran")
ADD_TEST(b /bin/sh -c "echo b >>$WORK/ran")
SET_TESTS_PROPERTIES(a PROPERTIES LABELS x)
T
# options | the expression and what it is for
while IFS='|' read -r options expected; do
  rm -f ran
  "$vardo" $options >out 2>err
  rc=$?
  [ $rc = 8 ] || fail "$options: exit $rc"
  grep -qxF "Regular expression $expected does not compile." err ||
    fail "$options: $(cat err)"
  grep -q "No tests were found" err && fail "$options: $(cat err)"
  [ ! -f ran ] || fail "$options: ran $(cat ran)"
done <<'TABLE'
-R (|"(" to select tests by name
-E [|"[" to exclude tests by name
-R a -E [|"[" to exclude tests by name
-L (|"(" to select tests by label
-LE [|"[" to exclude tests by label
TABLE

script() { # lines...
  { echo 'set(VARDO_RUN_CURRENT_SCRIPT OFF)'; printf '%s\n' "$@"; } >s.plimo
  "$vardo" -S s.plimo >out 2>err
}
script "vardo_test(BUILD $WORK INCLUDE \"(\" RETURN_VALUE r)" \
  'file(WRITE r "${r}")'
[ $? != 0 ] || fail "script: exit 0"
check "script" "-1" "$(cat r)"
grep -qxF 'Regular expression "(" to select tests by name does not compile.' err ||
  fail "script: $(cat err)"
[ ! -f ran ] || fail "script: ran $(cat ran)"
if command -v valgrind >/dev/null; then
  script "set(VARDO_MEMORYCHECK_COMMAND $(command -v valgrind))" \
    "vardo_memcheck(BUILD $WORK EXCLUDE_LABEL \"[\" RETURN_VALUE r)" \
    'file(WRITE r "${r}")'
  check "memcheck" "-1" "$(cat r)"
  grep -qxF 'Regular expression "[" to exclude tests by label does not compile.' err ||
    fail "memcheck: $(cat err)"
  [ ! -f ran ] || fail "memcheck: ran $(cat ran)"
fi

# properties % the reason after "***Failed  "
while IFS='%' read -r props expected; do
  printf 'ADD_TEST(t /bin/sh -c "echo ERROR")\nSET_TESTS_PROPERTIES(t PROPERTIES %s)\n' \
    "$props" >VardoTestfile.plimo
  "$vardo" >out 2>err
  rc=$?
  [ $rc = 8 ] || fail "$props: exit $rc $(cat out)"
  got=$(grep "Test #1:" out | mask | sed 's/.*\*\*\*Failed  //; s/ *T sec$//')
  check "$props" "$expected" "$got"
  grep -A1 -x "Test Fail Reason:" Testing/Temporary/LastTest.log |
    grep -qxF "$expected" || fail "$props: log: $(cat Testing/Temporary/LastTest.log)"
  grep -q "RegularExpression::" out err && fail "$props: $(cat out err)"
done <<'TABLE'
FAIL_REGULAR_EXPRESSION "[ERROR"%Error regular expression does not compile: Unmatched []. Regex=[[ERROR]
FAIL_REGULAR_EXPRESSION "(a*)*ERROR"%Error regular expression does not compile: *+ operand could be empty. Regex=[(a*)*ERROR]
FAIL_REGULAR_EXPRESSION "x;[ERROR" WILL_FAIL ON%Error regular expression does not compile: Unmatched []. Regex=[[ERROR]
PASS_REGULAR_EXPRESSION "ERROR;(ERROR"%Required regular expression does not compile: Unmatched parentheses. Regex=[(ERROR]
PASS_REGULAR_EXPRESSION "(ERROR" WILL_FAIL ON%Required regular expression does not compile: Unmatched parentheses. Regex=[(ERROR]
TABLE
exit 0
