# The entry of vardo: the notice and usage without a test list, help, the
# launcher stand-in, rejected dashboard values and the exit codes of runs.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}

"$vardo" >out 2>err || fail "no arguments: exit $?"
check "notice" "*********************************
No test configuration file found!
*********************************" "$(cat err)"
grep -q "^  vardo \[options\]$" out || fail "no usage: $(cat out)"
grep -q -- "--build-and-test" out || fail "usage lacks the options"

# With a test list present, no arguments run the tests (none here).
touch TolvaTestfile.txt
"$vardo" >out 2>err || fail "test list: exit $?"
check "test step" "No tests were found!!!" "$(cat err)"
"$vardo" --help >out 2>err || fail "--help: exit $?"
grep -q "^  vardo \[options\]$" out || fail "--help: no usage"
options=$(sed -n 's/^  \(-[^=]*[^ =]\) *= .*/\1/p' out)
echo "$options" | grep -qx -- "-j <jobs>, --parallel <jobs>" ||
  fail "--help: no parallel option: $options"
"$vardo" -N >out 2>err || fail "-N: exit $?"
grep -q "^Total Tests: 0$" out || fail "-N: $(cat out)"
rm -r TolvaTestfile.txt Testing

"$vardo" --help-command vardo_start >out 2>err || fail "help-command: $?"
grep -q "vardo_start" out || fail "help-command: $(cat out)"
"$vardo" --help-command-list >out || fail "help-command-list"
grep -qx "vardo_empty_binary_directory" out || fail "list lacks vardo_*"
grep -qx "add_executable" out && fail "list has unscriptable commands"
"$vardo" --help-full full.html >out 2>err || fail "--help-full file"
grep -q "<html" full.html || fail "no HTML help"
# vardo shows no generators, so its full help has no Generators section.
"$vardo" --help-full >out 2>err || fail "--help-full"
grep -q "^Commands$" out || fail "--help-full lacks Commands"
echo "$options" | while read -r option; do
  grep -qxF "  $option" out || fail "--help-full lacks $option"
done || exit 1
grep -q "^Generators$" out && fail "--help-full has an empty Generators section"

"$vardo" --launch >out 2>err
[ $? = 1 ] || fail "--launch: exit not 1"
check "--launch" "vardo --launch: this mode is for internal Vardo use only" \
  "$(cat err)"

"$vardo" -D Nonsense >out 2>err
[ $? = 1 ] || fail "-D Nonsense: exit not 1"
grep -q "^Vardo -D called with incorrect option: Nonsense$" err ||
  fail "-D message: $(cat err)"
[ -d Testing ] && fail "-D Nonsense made a Testing directory"
"$vardo" -T bogus -M Nightly >out 2>err
[ $? = 1 ] || fail "-T bogus: exit not 1"
grep -q "^  vardo -T submit$" err || fail "-T list: $(cat err)"
"$vardo" -M weekly >out 2>err
[ $? = 1 ] || fail "-M weekly: exit not 1"
grep -q "^  vardo -M Nightly$" err || fail "-M list"

# A missing script: the handler fails, and -1 exits 255.
"$vardo" -S missing.plimo >out 2>err
[ $? = 255 ] || fail "missing script: exit not 255"
check "missing script" "Plimo Error: Cannot find file: $WORK/missing.plimo" \
  "$(cat err)"

# Without a working directory there is nothing to run.  (With PWD set the
# system library stops the program before main.)
mkdir gone
(cd gone && rmdir "$WORK/gone" &&
  env -u PWD "$vardo" -N >"$WORK/out" 2>"$WORK/err")
[ $? = 1 ] || fail "no working directory: exit not 1"
grep -q "^Current working directory cannot be established.$" err ||
  fail "no working directory: $(cat err)"

# -Q silences the console; -O still gets the messages.
"$vardo" -Q -O log.txt -D Nonsense >out 2>err
[ -s out ] || [ -s err ] && fail "-Q printed: $(cat out err)"
head -1 log.txt | grep -qx "\[ERROR_MESSAGE\] " || fail "-O: $(cat log.txt)"
grep -q "^Vardo -D called with incorrect option: Nonsense$" log.txt ||
  fail "-O lacks the message"
# The exit status of a test run: 8 for a test that failed, timed out or
# could not be run, 0 when every selected test passed or none was.
mkdir status && cd status
printf '%s\n' "add_test(ok \"$(command -v true)\")" \
  "add_test(bad \"$(command -v false)\")" \
  "add_test(slow \"$(command -v sleep)\" 10)" \
  "set_tests_properties(slow PROPERTIES TIMEOUT 1)" \
  "add_test(absent \"$WORK/no-such-program\")" >VardoTestfile.plimo
for run in "8 -R ^bad$" "8 -R ^slow$" "8 -R ^absent$" "0 -R ^ok$" "0 -R none"; do
  set -- $run
  status=$1
  shift
  "$vardo" "$@" >out 2>err
  rc=$?
  [ $rc = "$status" ] || fail "vardo $*: exit $rc, not $status: $(cat out err)"
done
cd ..
exit 0
