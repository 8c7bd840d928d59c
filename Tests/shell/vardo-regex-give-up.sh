# A match that the regular-expression engine gives up on is never taken as
# "no match": a test whose verdict turns on it fails and says why, and a
# selection expression that gives up on a label stops the run.
. "$TESTS/lib/vardo.sh"

# One line of 600 000 a's and a c: "(a|b)*c" matches it, but the match
# needs more backtracking than one search may hold.
long=$(head -c 600000 /dev/zero | tr '\0' a)c
printf '#!/bin/sh\necho %s\n' "$long" >long.sh
chmod +x long.sh
deep='Error regular expression could not be matched against the output: it needs too much backtracking. Regex=[(a|b)*c]'
# name % properties % result on the console
while IFS='%' read -r name props expected; do
  printf 'ADD_TEST(%s %s/long.sh)\nSET_TESTS_PROPERTIES(%s PROPERTIES %s)\n' \
    "$name" "$WORK" "$name" "$props" >VardoTestfile.plimo
  "$vardo" >out 2>err
  rc=$?
  got=$(grep "Test #1:" out | mask | sed 's/.*\.\.\. *//; s/ *T sec$//')
  check "$name" "$expected" "$got"
  case $expected in
    Passed) [ $rc = 0 ] || fail "$name: exit $rc" ;;
    *) [ $rc = 8 ] || fail "$name: exit $rc" ;;
  esac
done <<TABLE
fail%FAIL_REGULAR_EXPRESSION "(a|b)*c"%***Failed  $deep
willfail%FAIL_REGULAR_EXPRESSION "(a|b)*c" WILL_FAIL ON%***Failed  $deep
pass%PASS_REGULAR_EXPRESSION "(a|b)*c"%***Failed  Required${deep#Error}
passother%PASS_REGULAR_EXPRESSION "(a|b)*c;a"%Passed
failfound%FAIL_REGULAR_EXPRESSION "(a|b)*c;c" WILL_FAIL ON%Passed
TABLE
# The log gives the same reason.
printf 'ADD_TEST(f %s/long.sh)\nSET_TESTS_PROPERTIES(f PROPERTIES FAIL_REGULAR_EXPRESSION "(a|b)*c")\n' \
  "$WORK" >VardoTestfile.plimo
"$vardo" >out 2>err
grep -A1 -x "Test Fail Reason:" Testing/Temporary/LastTest.log | grep -qxF "$deep" ||
  fail "log: $(grep -A1 Reason Testing/Temporary/LastTest.log)"

# A label the label expressions give up on: nothing runs.
printf 'ADD_TEST(t %s/long.sh)\nSET_TESTS_PROPERTIES(t PROPERTIES LABELS %s)\n' \
  "$WORK" "$long" >VardoTestfile.plimo
for opt in -L:select -LE:exclude; do
  "$vardo" "${opt%:*}" '(a|b)*c' >out 2>err
  rc=$?
  [ $rc = 8 ] || fail "$opt: exit $rc"
  grep -qxF "Regular expression \"(a|b)*c\" to ${opt#*:} tests by label needs too much backtracking on a text of 600001 characters." err ||
    fail "$opt: $(cat err)"
  grep -q "Start" out && fail "$opt: a test ran: $(cat out)"
done
exit 0
