# The check modules and FindThreads as a project calls them: the answers
# known on this machine, the INTERNAL cache entries, the logs of the
# trials, a program built from the results, and a second configure that
# checks nothing again.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
# The library that only the second of the link directories holds.
mkdir -p "$WORK/lib/none" "$WORK/build" && cd "$WORK/lib" || exit 1
gcc -c "$SRC/second.c" && ar rcs libsecond.a second.o || fail "library second"
cd "$WORK/build" || exit 1

results() {
  sed -n 's/^-- result //p' configure.log >results.got
  diff "$SRC/results.txt" results.got || fail "results of the checks differ"
}

lang_configure -DSECOND_LIB="$WORK/lib"
results
for line in "Looking for stdio.h - found" "Looking for no_such_header.h - not found" \
  "Looking for sizeof(int) - 4" "Looking for sizeof(struct no_such_struct) - not found" \
  "Looking for include files HAVE_FIRST_THEN_NEEDS - found" \
  "Looking for include files LISTED_SYS_TYPES_H - found" \
  "Looking for include files LISTED_SYS_SOCKET_H - found" \
  "Looking for C compiler flag -fmade-up-flag - not found" \
  "Looking for the byte order - little endian"; do
  expect_in configure.log "-- $line"
done
for entry in HAVE_STDIO_H:INTERNAL=1 HAVE_NO_SUCH_HEADER:INTERNAL= \
  SIZEOF_INT:INTERNAL=4 HAVE_SIZEOF_INT:INTERNAL=1 SIZEOF_NO_SUCH:INTERNAL= \
  C_RUNS:INTERNAL=1 C_WARNS:INTERNAL= WORDS_BIGENDIAN:INTERNAL=0; do
  grep -qx "$entry" PlimoCache.txt || fail "PlimoCache.txt lacks $entry"
done
expect_not_in PlimoCache.txt "_COMPILED"

errors=PlimoFiles/PlimoError.log
expect_in $errors "Looking for no_such_header.h failed with the following output:"
expect_in $errors "no_such_header.h: No such file or directory"
expect_in $errors "#include <no_such_header.h>"
sed -n '/^Looking for include files LISTED_SYS_SOCKET_H succeeded/,/^int main/p' \
  PlimoFiles/PlimoOutput.log | grep -A1 -x "#include <sys/types.h>" |
  grep -qx "#include <sys/socket.h>" ||
  fail "the accumulated headers are not included in order"
expect_in $errors 'The output matches "plimo-check-marker".'
expect_in $errors "The program exited with 3 and printed:"
expect_in $errors "unrecognized command-line option '-fmade-up-flag'"
expect_not_in $errors "Looking for stdio.h"
expect_in PlimoFiles/PlimoOutput.log "Looking for stdio.h succeeded with the following output:"
grep -A1 -F "The program exited with 0 and printed:" PlimoFiles/PlimoOutput.log |
  grep -qx ran || fail "PlimoOutput.log lacks the output of the program run"
[ -z "$(find PlimoFiles -name '*.bin')" ] || fail "the size trials left their copies"

# One program includes a header made from the results, one links with
# the thread flag.
project_make
./checked || fail "checked: exit $?"
./threaded || fail "threaded: exit $?"
expect_in PlimoFiles/threaded.dir/link.txt " -pthread"

# The cache holds: nothing is checked again, the results stay.
lang_configure
results
expect_not_in configure.log "Looking for"

# Cross-compiling: the run check asks for its exit status and is checked
# again once the status is given with -C.
mkdir "$WORK/cross" && cd "$WORK/cross" || exit 1
if "$PLIMO_BIN/plimo" -DPLIMO_CROSSCOMPILING=TRUE "$SRC/cross" >configure.log 2>&1; then
  fail "cross: configured without the run result"
fi
for line in "result SIZEOF_INT=[4]" "result WORDS_BIGENDIAN=[0]" "result C_RUNS=[]" \
  "result C_RUNS_EXITCODE=[PLEASE_FILL_OUT-FAILED_TO_RUN]" \
  "Looking for C_RUNS - unknown until the run result is given"; do
  expect_in configure.log "-- $line"
done
expect_not_in PlimoCache.txt "C_RUNS:"
sed 's/PLEASE_FILL_OUT-FAILED_TO_RUN/0/' TryRunResults.plimo >filled.plimo
"$PLIMO_BIN/plimo" -C filled.plimo . >configure.log 2>&1 ||
  fail "cross with the result: $(cat configure.log)"
expect_in configure.log "-- Looking for C_RUNS - found"
expect_in configure.log "-- result C_RUNS=[1]"
exit 0
