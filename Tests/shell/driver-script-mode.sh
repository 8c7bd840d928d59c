# -P scripts with -D before and after them, their errors, and the
# unused-variable switches' messages.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
cat >show.plimo <<'SCRIPT'
message("A=${A} B=${B} C=${C} dir=${PLIMO_CURRENT_SOURCE_DIR}")
SCRIPT

out=$("$plimo" -D A=1 -DB:BOOL=ON -P show.plimo -DC=3 -P show.plimo 2>&1) ||
  fail "-P: exit $?"
check "-D around -P" "A=1 B=ON C= dir=$WORK
A=1 B=ON C=3 dir=$WORK" "$out"
ls | grep -qv show.plimo && fail "script mode wrote: $(ls)"

out=$("$plimo" --warn-unused-vars --no-warn-unused-cli -DA=1 -P show.plimo 2>/dev/null) ||
  fail "switches: exit $?"
check "switches" "Finding unused variables.
Not searching for unused variables given on the command line." "$out"

# Errors: an empty script name, a script that fails, a bad -D before it.
"$plimo" -P "" >out 2>err && fail "empty -P: succeeded"
check "empty -P" "Plimo Error: No plimo script provided.
Plimo Error: Problem processing arguments. Aborting." "$(cat err)"
printf 'message(FATAL_ERROR "stop")\nmessage("not reached")\n' >stop.plimo
"$plimo" -P stop.plimo >out 2>err
[ $? = 1 ] || fail "failing script: not 1"
grep -q "not reached" err && fail "script went on after FATAL_ERROR"
grep -q "stop" err || fail "no message from failing script"
"$plimo" -D -P show.plimo >out 2>err && fail "-D -P: succeeded"
check "-D then -P" "Parse error in command line argument: -P
Should be: VAR:type=value
Plimo Error: Problem processing arguments. Aborting." "$(cat err)"
exit 0
