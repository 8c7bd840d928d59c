# The vardo_* commands of dashboard scripts: the keyword grammar of the step
# commands, their results, directories and options, and the control
# commands sleep, empty_binary_directory, read_custom_files and run_script.
. "$TESTS/lib/vardo.sh"

# Runs a script of the given lines; its output is left in out and err.
script() { # file lines...
  f=$1; shift
  { echo 'set(VARDO_RUN_CURRENT_SCRIPT OFF)'; printf '%s\n' "$@"; } >"$f"
  "$vardo" -S "$f" >out 2>err
}

mkdir tree
i=1
while [ $i -le 10 ]; do
  echo "ADD_TEST(t$i /bin/sh -c \"echo $i >>$WORK/ran\")"
  i=$((i + 1))
done >tree/VardoTestfile.plimo
cat >>tree/VardoTestfile.plimo <<'T'
SET_TESTS_PROPERTIES(t2 t4 PROPERTIES LABELS even)
SET_TESTS_PROPERTIES(t10 PROPERTIES WILL_FAIL ON)
T
# The error output in one line, blanks squeezed (messages are wrapped).
errline() { tr '\n' ' ' <err | tr -s ' '; }
has() { # expected-text
  errline | grep -qF "$(echo "$1" | tr -s ' ')"
}
ran() { r=$(tr '\n' ' ' <ran 2>/dev/null); rm -f ran; echo "${r% }"; }

# The grammar of the step commands, as a table: arguments | error text.
while IFS='|' read -r args expected; do
  script grammar.plimo "set(VARDO_BINARY_DIRECTORY tree)" \
    "vardo_test($args)"
  has "$expected" || fail "$args: no [$expected] in: $(cat err)"
done <<'TABLE'
BUILD a b|vardo_test called with unknown argument "b".
build a|vardo_test called with unknown argument "build".
BUILD a BUILD b|Called with more than one value for BUILD
START 1 START 2|Called with more than one value for START
LABELS a|vardo_test called with unknown argument "LABELS".
TABLE
rm -f ran

# A keyword given last, or followed by APPEND, keeps no value: the build
# directory comes from the variable.
script last.plimo "set(VARDO_BINARY_DIRECTORY tree)" \
  "vardo_test(INCLUDE t1\$ RETURN_VALUE r BUILD)" 'file(WRITE r1 "${r}")' \
  "vardo_test(INCLUDE t1\$ RETURN_VALUE r BUILD APPEND)" \
  'file(WRITE r2 "${r}")' || fail "trailing keyword: $(cat err)"
check "trailing keyword" "0 0 1 1" "$(cat r1) $(cat r2) $(ran)"

# RETURN_VALUE of a passing and a failing step; an empty name sets nothing.
script result.plimo "set(VARDO_BINARY_DIRECTORY tree)" \
  "vardo_test(RETURN_VALUE ok INCLUDE t1\$)" \
  "vardo_test(RETURN_VALUE bad INCLUDE t10)" \
  'vardo_test(RETURN_VALUE "" INCLUDE t3)' \
  'file(WRITE r "${ok} ${bad}")' || fail "results: $(cat err)"
check "results" "0 -1" "$(cat r)"
check "results ran" "1 10 3" "$(ran)"
# Without vardo_start a step keeps its files in the tree it ran in.
grep -q "echo 3 >>" tree/Testing/Temporary/LastTest.log ||
  fail "no test log in the build tree: $(ls -R tree)"

# The selection keywords reach the test step; a run counts its tests.
while IFS='|' read -r args expected; do
  script select.plimo "vardo_test(BUILD tree $args)" ||
    fail "$args: $(cat err)"
  check "$args" "$expected" "$(ran | tr ' ' '\n' | sort -n | tr '\n' ' ' | sed 's/ $//')"
done <<'TABLE'
START 3 END 9 STRIDE 3|3 6 9
START 8|8 9 10
END 2|1 2
STRIDE 4|1 5 9
INCLUDE t1|1 10
EXCLUDE [1-8]|9
INCLUDE_LABEL even|2 4
EXCLUDE_LABEL even END 5|1 3 5 6 7
INCLUDE ""|1 2 3 4 5 6 7 8 9 10
EXCLUDE ""|1 2 3 4 5 6 7 8 9 10
INCLUDE_LABEL ""|2 4
EXCLUDE_LABEL ""|1 2 3 4 5 6 7 8 9 10
PARALLEL_LEVEL 4 SCHEDULE_RANDOM on|1 2 3 4 5 6 7 8 9 10
TABLE

# A build directory that cannot be entered: -1, the current directory is
# kept and nothing is written into it.  (The error message fails the
# script as a whole, as any step's error does.)
mkdir cwd
(cd cwd && {
  printf 'ADD_TEST(here /bin/true)\n' >VardoTestfile.plimo
  script s.plimo "vardo_test(BUILD $WORK/none RETURN_VALUE r)" \
    'file(WRITE r "${r}")' 'file(WRITE where "${PLIMO_CURRENT_SOURCE_DIR}")'
  true
})
check "missing build dir" "-1" "$(cat cwd/r)"
grep -q "^Cannot change into the build directory: $WORK/none$" cwd/err ||
  fail "no message: $(cat cwd/err)"
check "files" "VardoTestfile.plimo err out r s.plimo where" "$(ls cwd | tr '\n' ' ' | sed 's/ $//')"

# vardo_memcheck runs its pre and post commands once per call.
if command -v valgrind >/dev/null; then
  script mem.plimo "set(VARDO_MEMORYCHECK_COMMAND $(command -v valgrind))" \
    "set(VARDO_CUSTOM_PRE_MEMCHECK \"/bin/sh -c 'echo pre >>$WORK/prepost'\")" \
    "set(VARDO_CUSTOM_POST_MEMCHECK \"/bin/sh -c 'echo post >>$WORK/prepost'\")" \
    "vardo_memcheck(BUILD tree INCLUDE t1\$ STOP_TIME 23:59:59 SCHEDULE_RANDOM on RETURN_VALUE a)" \
    "vardo_memcheck(BUILD tree INCLUDE t2 RETURN_VALUE b)" \
    'file(WRITE r "${a} ${b}")' || fail "memcheck: $(cat err)"
  check "memcheck" "0 0" "$(cat r)"
  check "memcheck tests" "1 2" "$(ran)"
  check "pre and post" "pre post pre post" "$(tr '\n' ' ' <prepost | sed 's/ $//')"
fi

# VARDO_TEST_TIMEOUT is the time limit of the tests.
printf 'ADD_TEST(slow /bin/sleep 5)\n' >tree/sub.plimo
mkdir slow && cp tree/sub.plimo slow/VardoTestfile.plimo
script timeout.plimo "set(VARDO_TEST_TIMEOUT 0.5)" \
  "vardo_test(BUILD slow RETURN_VALUE r)" 'file(WRITE r "${r}")' ||
  fail "timeout: $(cat err)"
check "timeout" "-1" "$(cat r)"

# The directories and the generated command lines of the other steps, read
# from the configuration log of -VV.
mkdir src && : >src/PlimoLists.txt
conf() { # name expected-line script-lines...
  name=$1 expected=$2; shift 2
  { echo 'set(VARDO_RUN_CURRENT_SCRIPT OFF)'; printf '%s\n' "$@"; } >c.plimo
  "$vardo" -VV -C Release -S c.plimo >out 2>err
  grep -qxF "$expected" out || fail "$name: no [$expected] in: $(cat out err)"
}
conf "configure" "SetVardoConfiguration:ConfigureCommand:\"$PLIMO_BIN/plimo\" \"-DA=1\" \"-DB=2\" \"-DPLIMO_BUILD_TYPE:STRING=Release\" \"-GUnix Makefiles\" \"$WORK/src\"" \
  'set(VARDO_PLIMO_GENERATOR "Unix Makefiles")' \
  'vardo_configure(BUILD b SOURCE src OPTIONS "-DA=1;;-DB=2")'
conf "configure with a build type" "SetVardoConfiguration:ConfigureCommand:\"$PLIMO_BIN/plimo\" \"-DA=1\" \"-DPLIMO_BUILD_TYPE=Debug\" \"-GUnix Makefiles\" \"$WORK/src\"" \
  'set(VARDO_PLIMO_GENERATOR "Unix Makefiles")' \
  "set(VARDO_SOURCE_DIRECTORY $WORK/src)" \
  'vardo_configure(BUILD b OPTIONS "-DA=1;-DPLIMO_BUILD_TYPE=Debug")'
conf "configuration type of the script" "SetVardoConfiguration:ConfigureCommand:\"$PLIMO_BIN/plimo\" \"-DPLIMO_BUILD_TYPE:STRING=MinSizeRel\" \"-GUnix Makefiles\" \"$WORK/src\"" \
  'set(VARDO_PLIMO_GENERATOR "Unix Makefiles")' \
  'set(VARDO_CONFIGURATION_TYPE MinSizeRel)' 'vardo_configure(BUILD b SOURCE src)'
conf "configure command" "SetVardoConfiguration:ConfigureCommand:my configure" \
  'set(VARDO_CONFIGURE_COMMAND "my configure")' \
  'vardo_configure(BUILD "" OPTIONS "-DA=1")'
grep -qx "SetVardoConfiguration:BuildDirectory:$WORK" out ||
  fail "empty BUILD: $(cat out)"
conf "coverage labels" "SetVardoConfiguration:BuildDirectory:$WORK/b" \
  'vardo_coverage(LABELS a b BUILD b)'
conf "update source" "SetVardoConfiguration:SourceDirectory:$WORK/src" \
  'vardo_update(SOURCE src BUILD b)'
conf "build line" 'SetMakeCommand:mymake -i -j2 "tgt"' \
  'set(VARDO_PLIMO_GENERATOR "Unix Makefiles")' 'set(PLIMO_MAKE_PROGRAM mymake)' \
  'set(VARDO_BUILD_TARGET tgt)' 'set(VARDO_BUILD_FLAGS -j2)' \
  'vardo_build(BUILD b PROJECT_NAME p TARGET "")'
conf "build line from the keywords" 'SetMakeCommand:mymake -i -k "t2"' \
  'set(VARDO_PLIMO_GENERATOR "Unix Makefiles")' 'set(PLIMO_MAKE_PROGRAM mymake)' \
  'set(VARDO_PROJECT_NAME p)' 'set(VARDO_BUILD_TARGET tgt)' \
  'vardo_build(BUILD b TARGET t2 FLAGS -k)'
conf "build command" "SetVardoConfiguration:MakeCommand:my make" \
  'set(VARDO_BUILD_COMMAND "my make")' 'vardo_build(BUILD b)'

# The failures of the step commands, as a table: lines | error text.
while IFS='|' read -r lines expected; do
  { echo 'set(VARDO_RUN_CURRENT_SCRIPT OFF)'; echo "$lines" | tr ';' '\n'; } >f.plimo
  "$vardo" -S f.plimo >out 2>err
  has "$expected" || fail "$lines: no [$expected] in: $(cat err)"
done <<'TABLE'
vardo_configure()|vardo_configure Build directory not specified. Either use BUILD argument to VARDO_CONFIGURE command or set VARDO_BINARY_DIRECTORY variable
vardo_configure(BUILD b)|vardo_configure Configure command is not specified. If this is a "built with Plimo" project, set VARDO_PLIMO_GENERATOR. If not, set VARDO_CONFIGURE_COMMAND.
set(VARDO_CONFIGURE_COMMAND "");vardo_configure(BUILD b)|vardo_configure Configure command is not specified.
set(VARDO_PLIMO_GENERATOR x);vardo_configure(BUILD b)|vardo_configure Source directory not specified. Either use SOURCE argument to VARDO_CONFIGURE command or set VARDO_SOURCE_DIRECTORY variable
set(VARDO_PLIMO_GENERATOR x);vardo_configure(BUILD b SOURCE none)|PlimoLists.txt file does not exist [
vardo_configure(BUILD b)|Cannot instantiate test handler vardo_configure
vardo_update()|vardo_update source directory not specified. Please use SOURCE tag
vardo_build(BUILD b)|vardo_build has no project to build. If this is a "built with Plimo" project, verify that VARDO_PLIMO_GENERATOR and VARDO_PROJECT_NAME are set.
set(VARDO_PLIMO_GENERATOR nosuch);vardo_build(BUILD b PROJECT_NAME p)|vardo_build could not create generator named "nosuch"
vardo_test()|VARDO_BINARY_DIRECTORY not set
TABLE

# No make program on the search path: the build line is not made.
printf '%s\n' 'set(VARDO_RUN_CURRENT_SCRIPT OFF)' \
  'set(VARDO_PLIMO_GENERATOR "Unix Makefiles")' \
  'vardo_build(BUILD b PROJECT_NAME p)' >nomake.plimo
PATH=/nonexistent "$vardo" -VV -S nomake.plimo >out 2>err
has 'vardo_build could not find a make program for generator "Unix Makefiles"' ||
  fail "no make program: $(cat out err)"
grep -q "MakeCommand" out && fail "a build line without make: $(cat out)"

# NUMBER_ERRORS and NUMBER_WARNINGS are stored when a build handler was
# obtained, also when the call failed; not after a grammar error.
script count.plimo "vardo_build(BUILD b NUMBER_ERRORS ne NUMBER_WARNINGS nw)" \
  'file(WRITE r "${ne} ${nw}")'
check "counts" "0 0" "$(cat r)"
script count.plimo "set(ne x)" "vardo_build(BUILD b NUMBER_ERRORS ne extra)" \
  'file(WRITE r "${ne}")'
check "no counts" "x" "$(cat r)"

# vardo_sleep: one or three arguments; a negative count is 0.  The
# elapsed time is updated before every command, so it shows only whether
# a second went by.
while IFS='|' read -r args status elapsed; do
  script sleep.plimo "vardo_sleep($args)" \
    'file(WRITE r "${VARDO_ELAPSED_TIME}")'
  [ $? = "$status" ] || fail "sleep $args: exit not $status: $(cat err)"
  if [ "$status" = 0 ]; then
    check "sleep $args" "$elapsed" "$(cat r)"
  else
    has "vardo_sleep called with incorrect number of arguments" ||
      fail "sleep $args: $(cat err)"
  fi
done <<'TABLE'
0|0|0
-5|0|0
abc|0|0
5 10 20|0|0
0 1 0|0|1
-3 -4 0|0|0
|255|
1 2|255|
1 2 3 4|255|
TABLE

# vardo_empty_binary_directory removes only a tree with a cache.
mkdir -p cache/sub plain
: >cache/PlimoCache.txt; : >cache/sub/f; : >plain/f
script empty.plimo "vardo_empty_binary_directory($WORK/cache)" \
  "vardo_empty_binary_directory($WORK/plain)" || fail "empty: $(cat err)"
[ -e cache ] && fail "the tree with a cache was kept"
[ -f plain/f ] || fail "the tree without a cache was touched"
for args in / "" "a b"; do
  script empty.plimo "vardo_empty_binary_directory($args)" &&
    fail "empty [$args] succeeded"
done
script empty.plimo "vardo_empty_binary_directory(/)"
has "vardo_empty_binary_directory problem removing the binary directory: / " ||
  fail "empty /: $(cat err)"

# vardo_read_custom_files reads the settings into the script; the custom
# lists reach the steps.
mkdir -p custom1 custom2
printf 'set(FROM_ONE 1)\nset(VARDO_CUSTOM_TESTS_IGNORE t3)\n' >custom1/VardoCustom.plimo
printf 'set(FROM_TWO 2)\n' >custom2/VardoCustom.vardo
script custom.plimo "vardo_read_custom_files(custom1 none custom2)" \
  'file(WRITE r "${FROM_ONE}${FROM_TWO}")' \
  "vardo_test(BUILD tree END 4)" || fail "custom: $(cat err)"
check "custom files" "12" "$(cat r)"
check "custom ignore" "1 2 4 5" "$(ran)"
script custom.plimo "vardo_read_custom_files()" &&
  fail "read_custom_files without arguments succeeded"

# vardo_run_script: in this process or in new ones; RETURN_VALUE holds the
# last script's result.
printf 'file(APPEND %s/runs "a")\nset(VARDO_RUN_CURRENT_SCRIPT OFF)\n' "$WORK" >a.plimo
printf 'file(APPEND %s/runs "b")\nmessage(FATAL_ERROR "b fails")\n' "$WORK" >b.plimo
while IFS='|' read -r args expected runs; do
  rm -f runs
  script run.plimo "set(r unset)" "vardo_run_script($args)" \
    'file(WRITE r "${r}")'
  # The command never fails; a failing script's errors still show.
  check "run $args" "$expected" "$(cat r)"
  check "run $args: scripts" "$runs" "$(cat runs 2>/dev/null)"
done <<'TABLE'
a.plimo RETURN_VALUE r b.plimo|-1|ab
b.plimo a.plimo RETURN_VALUE r|0|ba
NEW_PROCESS b.plimo RETURN_VALUE r a.plimo|0|ba
NEW_PROCESS a.plimo b.plimo RETURN_VALUE r|-1|ab
NEW_PROCESS|unset|
a.plimo RETURN_VALUE|unset|a
TABLE
exit 0
