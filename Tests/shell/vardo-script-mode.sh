# Dashboard scripts: their variables and arguments, the order of -S, -SR and
# -SP, new-process runs and the environment between scripts.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}

cat >show.plimo <<'SCRIPT'
if(DEFINED VARDO_SCRIPT_ARG)
  message("${VARDO_SCRIPT_NAME} arg=[${VARDO_SCRIPT_ARG}] ENV=[$ENV{VARDO_T}]")
else()
  message("${VARDO_SCRIPT_NAME} no arg ENV=[$ENV{VARDO_T}]")
endif()
set(ENV{VARDO_T} "${VARDO_SCRIPT_NAME}")
set(VARDO_RUN_CURRENT_SCRIPT OFF)
SCRIPT
cp show.plimo other.plimo
cat >vars.plimo <<'SCRIPT'
message("${VARDO_SCRIPT_DIRECTORY}|${VARDO_EXECUTABLE_NAME}|${PLIMO_EXECUTABLE_NAME}|${PLIMO_CURRENT_SOURCE_DIR}|${VARDO_ELAPSED_TIME}|${VARDO_RUN_CURRENT_SCRIPT}")
set(VARDO_RUN_CURRENT_SCRIPT OFF)
SCRIPT

"$vardo" -S vars.plimo >out 2>err || fail "vars: exit $?"
check "variables" "$WORK|$PLIMO_BIN/vardo|$PLIMO_BIN/plimo|$WORK|0|ON" "$(cat err)"

"$vardo" -S show.plimo,abc -S show.plimo, -S "show.plimo,a,b" >out 2>err ||
  fail "arguments: exit $?"
check "arguments" "show.plimo arg=[abc] ENV=[]
show.plimo no arg ENV=[]
show.plimo arg=[a,b] ENV=[]" "$(cat err)"

"$vardo" -SR show.plimo,a -S other.plimo >out 2>err || fail "-SR: exit $?"
check "-SR first" "show.plimo arg=[a] ENV=[]" "$(cat err)"
"$vardo" -S other.plimo -SR show.plimo,a >out 2>err || fail "-S -SR: $?"
check "-S then -SR" "other.plimo no arg ENV=[]
show.plimo arg=[a] ENV=[]" "$(cat err)"

# A status message is a "-- " line on standard output, also without -V;
# -Q silences it.
printf 'message(STATUS "step one")\nset(VARDO_RUN_CURRENT_SCRIPT OFF)\n' >status.plimo
"$vardo" -S status.plimo >out 2>err || fail "status: exit $?"
check "status" "-- step one" "$(cat out)"
"$vardo" -Q -S status.plimo >out 2>err || fail "status -Q: exit $?"
check "status -Q" "" "$(cat out)"

# A failing script does not stop the next one; the result is 255.
printf 'message(FATAL_ERROR "stop")\n' >stop.plimo
"$vardo" -S stop.plimo -S other.plimo >out 2>err
[ $? = 255 ] || fail "failing script: exit not 255"
grep -q "^Error in read script: $WORK/stop.plimo$" err || fail "no read error"
grep -q "^other.plimo no arg" err || fail "second script did not run"

# A script in a new process: its output comes through the parent.
"$vardo" -SP show.plimo,x -VV >out 2>err || fail "-SP: exit $?"
grep -q "^Executable for Vardo is: $PLIMO_BIN/vardo$" out || fail "-SP: $(cat out)"
grep -q "^Output: show.plimo arg=\[x\] ENV=\[\]$" out || fail "-SP output"
grep -qx "show.plimo arg=\[x\] ENV=\[\]" err || fail "-SP error line"

# A child that dies: its command line is shown, password values hidden.
printf 'execute_process(COMMAND sh -c "kill -TERM $PPID")\n' >crash.plimo
"$vardo" -SP crash.plimo --overwrite DropSitePassword=secret \
  --overwrite Site=s >out 2>err
[ $? = 255 ] || fail "crashing child: exit not 255"
grep -q "^	There was an exception: " err || fail "no exception: $(cat err)"
grep -q "^Error running command: \[2\] $PLIMO_BIN/vardo -SR $WORK/crash.plimo -SP crash.plimo --overwrite DropSitePassword=\*\*\*\*\*\* --overwrite Site=s $PLIMO_BIN/vardo$" err ||
  fail "command line: $(cat err)"
grep -q secret err out && fail "the password was shown"

# The configuration type reaches the children of a classic dashboard.
cat >type.sh <<'SH'
#!/bin/sh
echo "[$PLIMO_CONFIG_TYPE]" >"$1"
SH
chmod +x type.sh
mkdir src
cat >dash.plimo <<SCRIPT
set(VARDO_SOURCE_DIRECTORY $WORK/src)
set(VARDO_BINARY_DIRECTORY $WORK/bin)
set(VARDO_COMMAND "$WORK/type.sh $WORK/type.txt")
SCRIPT
"$vardo" -C Release -S dash.plimo >out 2>err || fail "classic: exit $? $(cat err)"
check "config type" "[Release]" "$(cat type.txt)"
exit 0
