# vardo --build-and-test: its failure paths, and full runs of a project
# configured in the driver's own process and built with make.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }

mkdir src
"$vardo" --build-and-test src >out 2>err
[ $? = 1 ] || fail "one directory: exit $?"
grep -qx -- "--build-and-test must have source and binary dir" err ||
  fail "$(cat err)"

"$vardo" --build-and-test src bin >out 2>err
[ $? = 1 ] || fail "no generator: exit $?"
[ -d bin ] || fail "binary directory not made while reading the options"
[ "$(cat out)" = "--build-and-test requires that both the generator and makeprogram be provided using the --build-generator and --build-makeprogram command line options. " ] ||
  fail "$(cat out)"

"$vardo" --build-and-test src bin --build-noplimo --build-generator Nope \
  --build-makeprogram make >out 2>err
[ $? = 1 ] || fail "unknown generator: exit $?"
grep -qx 'Could not create generator named "Nope"' out || fail "$(cat out)"
grep -q "Using config sample" out && fail "no sample was searched"

touch afile
"$vardo" --build-and-test src afile --build-generator "Unix Makefiles" \
  --build-makeprogram make >out 2>err
[ $? = 1 ] || fail "binary directory is a file: exit $?"
grep -qx "Cannot change into the binary directory: $WORK/afile" out ||
  fail "$(cat out)"
[ -e PlimoCache.txt ] && fail "configured into the start directory"

# A project that configures without compilers.
cat >src/PlimoLists.txt <<'EOF2'
project(p NONE)
add_custom_target(hello ALL COMMAND echo built-hello)
EOF2
"$vardo" --build-and-test src b1 --build-generator "Unix Makefiles" \
  --build-makeprogram make --build-two-config --build-config-sample nothing \
  --test-command missing-prog >out 2>err
[ $? = 1 ] || fail "missing test program: exit $? $(cat out)"
[ "$(grep -c '^======== Plimo output     ======$' out)" = 1 ] || fail "$(cat out)"
grep -qx "Using config sample with results:  and " out || fail "sample line"
grep -q "^built-hello$" out || fail "no build output: $(cat out)"
grep -qx "Could not find path to executable, perhaps it was not built: missing-prog" out ||
  fail "$(cat out)"
grep -qx "Debug/missing-prog" out || fail "places tried"

printf '#!/bin/sh\necho "args: $*"\nexit ${1:-0}\n' >tool.sh
chmod +x tool.sh
"$vardo" --build-and-test src b1 --build-generator "Unix Makefiles" \
  --build-makeprogram make --build-noplimo --build-target hello \
  --test-command "$WORK/tool.sh" 3 -V >out 2>err
[ $? = 1 ] || fail "failing test: exit $?"
grep -q "======== Plimo output" out && fail "configured with --build-noplimo"
grep -qx "Running test command: \"$WORK/tool.sh\" \"3\" \"-V\"" out ||
  fail "$(cat out)"
grep -qx "Test command failed: $WORK/tool.sh" out || fail "failure line"
grep -qx "args: 3 -V" out || fail "test output"
"$vardo" --build-and-test src b1 --build-generator "Unix Makefiles" \
  --build-makeprogram make --build-noplimo --build-run-dir "$WORK/src" \
  --test-command "$WORK/tool.sh" >out 2>err || fail "passing test: $?"
grep -qx "Run test in directory: $WORK/src" out || fail "run dir"

# A C program, configured, built and run.
if ! command -v gcc >/dev/null; then
  echo "gcc is needed for the C project"; exit 77
fi
mkdir csrc
cat >csrc/PlimoLists.txt <<'EOF2'
project(c C)
add_executable(hello hello.c)
EOF2
printf '#include <stdio.h>\nint main(void) { puts("hello from C"); return 0; }\n' \
  >csrc/hello.c
"$vardo" --build-and-test csrc cbin --build-generator "Unix Makefiles" \
  --build-makeprogram make --test-command hello >out 2>err
[ $? = 0 ] || fail "C project: exit $? $(cat out)"
grep -qx "hello from C" out || fail "$(cat out)"
grep -q "^Linking C executable hello$" out || fail "no build output"

# A time limit used up by the configure: nothing is built.
"$vardo" --build-and-test csrc cbin2 --build-generator "Unix Makefiles" \
  --build-makeprogram make --test-timeout 0.001 >out 2>err
[ $? = 1 ] || fail "time limit: exit $?"
[ "$(cat out)" = "--build-and-test timeout exceeded. " ] || fail "$(cat out)"
exit 0
