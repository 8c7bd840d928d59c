# plimo -E plimo_link_script: runs line by line, stops at the first failure.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }

cat >ok.txt <<'LINES'
sh -c "echo one >>log"
sh -c "echo two >>log"
LINES
"$P" -E plimo_link_script ok.txt --verbose=0 >out 2>err || fail "ok script: exit $?"
[ -s out ] && fail "--verbose=0 echoed: $(cat out)"
printf 'one\ntwo\n' >want
cmp -s want log || fail "lines run: $(cat log)"

# Verbose echoes each line before it runs; the children share stdout.
rm -f log
"$P" -E plimo_link_script ok.txt --verbose=1 >out 2>err || fail "verbose: exit $?"
printf 'sh -c "echo one >>log"\nsh -c "echo two >>log"\n' >want
cmp -s want out || fail "verbose echo: $(cat out)"
for v in '--verbose=' '--verbose=OFF' '--verbosity=1' 'x'; do
  "$P" -E plimo_link_script ok.txt "$v" >out 2>err || fail "$v: exit $?"
  [ -s out ] && fail "$v echoed"
done
cat >say.txt <<'LINES'
sh -c "echo out; echo err >&2"
LINES
"$P" -E plimo_link_script say.txt >out 2>err || fail "say: exit $?"
[ "$(cat out)" = out ] && [ "$(cat err)" = err ] || fail "child streams: $(cat out) / $(cat err)"

cat >stop.txt <<'LINES'
sh -c "echo first >>stop.log"
sh -c "exit 3"
sh -c "echo third >>stop.log"
LINES
"$P" -E plimo_link_script stop.txt >out 2>err; rc=$?
[ $rc = 3 ] || fail "failing line: exit $rc"
[ "$(cat stop.log)" = first ] || fail "the line after a failure ran"

printf './no-such-linker a b\n' >norun.txt
"$P" -E plimo_link_script norun.txt >out 2>err; rc=$?
[ $rc = 2 ] || fail "missing program: exit $rc"
grep -q '^Error running link command: .' err || fail "missing program message: $(cat err)"

printf 'sh -c "kill -9 $$"\n' >kill.txt
"$P" -E plimo_link_script kill.txt >out 2>err; rc=$?
[ $rc = 1 ] || fail "killed line: exit $rc"
grep -q '^Error running link command: .' err || fail "signal message: $(cat err)"

"$P" -E plimo_link_script missing.txt >out 2>err; rc=$?
[ $rc = 1 ] || fail "missing script: exit $rc"
[ "$(cat err)" = 'Error opening link script "missing.txt"' ] || fail "open message: $(cat err)"
exit 0
