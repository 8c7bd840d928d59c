# plimo -E time, chdir and md5sum.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }

# time: the child's output, then the report; the exit value passes through.
# Each word reaches the child whole.
"$P" -E time sh -c 'echo hi; exit 3' >out 2>err; rc=$?
[ $rc = 3 ] || fail "time exit $rc"
sed -n 1p out | grep -qx 'hi' || fail "time output: $(cat out)"
sed -n 2p out | grep -Eq '^Elapsed time: [0-9]+ s\. \(time\), [0-9.e-]+ s\. \(clock\)$' \
  || fail "time report: $(sed -n 2p out)"
[ "$(wc -l <out)" = 2 ] || fail "time wrote extra lines"
"$P" -E time sh -c 'echo "$1"' x 'a  "b"' >out 2>&1 || fail "time: exit $?"
sed -n 1p out | grep -qx 'a  "b"' || fail "time must keep words whole: $(sed -n 1p out)"
"$P" -E time ./no-such-program >out 2>&1; rc=$?
[ $rc = 1 ] || fail "time of a missing program: exit $rc"
grep -q '^Elapsed time: ' out || fail "time must report even when the command fails"

# chdir: runs in the directory, passes the exit value, keeps words whole.
mkdir sub
"$P" -E chdir sub sh -c 'pwd; exit 4' >out 2>err; rc=$?
[ $rc = 4 ] || fail "chdir exit $rc"
[ "$(cat out)" = "$WORK/sub" ] || [ "$(cat out)" = "$(cd sub && pwd -P)" ] || fail "chdir ran in $(cat out)"
"$P" -E chdir sub sh -c 'printf "[%s]" "$@"' x 'a "b" c' '' >out 2>err || fail "chdir words"
[ "$(cat out)" = '[a "b" c][]' ] || fail "chdir changed the words: $(cat out)"
"$P" -E chdir nowhere true >out 2>err; rc=$?
[ $rc = 1 ] || fail "chdir nowhere: exit $rc"
[ "$(cat err)" = "Plimo Error: Directory does not exist for chdir command: nowhere" ] \
  || fail "chdir message: $(cat err)"
"$P" -E chdir sub ./no-such-program >out 2>&1; rc=$?
[ $rc = 1 ] || fail "chdir of a missing program: exit $rc"

# md5sum: one line per good file, a message per bad one, failures counted.
printf 'abc' >present.txt
mkdir somedir
"$P" -E md5sum somedir missing.txt present.txt >out 2>err; rc=$?
[ $rc = 2 ] || fail "md5sum exit $rc"
[ "$(cat out)" = "900150983cd24fb0d6963f7d28e17f72  present.txt" ] || fail "md5sum: $(cat out)"
printf 'Error: somedir is a directory\nmissing.txt: No such file or directory\n' >want
cmp -s want err || fail "md5sum errors: $(cat err)"
: >empty
"$P" -E md5sum empty present.txt >out 2>err || fail "md5sum of good files"
printf 'd41d8cd98f00b204e9800998ecf8427e  empty\n900150983cd24fb0d6963f7d28e17f72  present.txt\n' >want
cmp -s want out || fail "md5sum of two files: $(cat out)"
exit 0
