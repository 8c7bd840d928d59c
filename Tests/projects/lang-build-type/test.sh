# A build type given with -D and no type becomes a STRING entry with its
# help, which the listings and tplimo show; a plain variable set before
# project() still chooses the build type, on the first configure too.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
unset CFLAGS
project_configure -DPLIMO_BUILD_TYPE=Release
help="Choose the type of build: None (empty), Debug, Release, RelWithDebInfo or MinSizeRel."
for opt in -L -LA -LH; do
  "$PLIMO_BIN/plimo" -N $opt . >list.txt 2>&1 || fail "plimo -N $opt: $(cat list.txt)"
  grep -qx "PLIMO_BUILD_TYPE:STRING=Release" list.txt || fail "plimo -N $opt: $(cat list.txt)"
done
grep -B1 -x "PLIMO_BUILD_TYPE:STRING=Release" list.txt | grep -qxF "// $help" ||
  fail "-LH: no help: $(cat list.txt)"
grep -q "^C_FLAGS = -O3 -DNDEBUG " PlimoFiles/app.dir/flags.make ||
  fail "release flags: $(cat PlimoFiles/app.dir/flags.make)"
grep -qx "PLIMO_C_FLAGS_DEBUG:STRING=-g" PlimoCache.txt || fail "debug flags default"

tp_start .
tp_wait 1 " PLIMO_BUILD_TYPE                 Release"
check "status" "PLIMO_BUILD_TYPE: $(printf '%s' "$help" | cut -c1-62)" "$(tp_row 19)"
tp_keys q
check "exit status" 0 "$(tp_wait_exit)"

project_configure_dir "$SRC/plain" plain
for run in first second; do
  grep -q "^C_FLAGS = -O2 -g -DNDEBUG " PlimoFiles/app.dir/flags.make ||
    fail "plain variable, $run configure: $(cat PlimoFiles/app.dir/flags.make)"
  "$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "configure again: $(cat configure.log)"
done
exit 0
