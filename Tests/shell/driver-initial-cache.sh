# -C scripts and the PreLoad.plimo files of the source and build trees:
# what they see, what they leave in the cache, and their errors.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
mkdir src build
: >src/PlimoLists.txt
cat >init.plimo <<'SCRIPT'
message("init: BEFORE=${BEFORE} AFTER=${AFTER} dir=${PLIMO_CURRENT_SOURCE_DIR}")
set(FROM_INIT "i" CACHE PATH "From the initial cache.")
set(PLAIN_VAR 1)
SCRIPT
cat >src/PreLoad.plimo <<'SCRIPT'
message("src preload: PLAIN_VAR=${PLAIN_VAR} FROM_INIT=${FROM_INIT}")
set(FROM_SRC "s" CACHE STRING "From the source preload.")
SCRIPT
cat >build/PreLoad.plimo <<'SCRIPT'
message("build preload: FROM_SRC=${FROM_SRC}")
set(FROM_BUILD ON CACHE BOOL "From the build preload.")
SCRIPT
cd build

# -C runs in the order given (a -D after it is not seen yet), joined or
# separate; the preload files follow, source tree first; the scripts'
# plain variables vanish, their cache entries stay.
out=$("$plimo" -N -L -DBEFORE=1 -C ../init.plimo -DAFTER=2 \
  -C../init.plimo ../src 2>err) || fail "-C: exit $?"
check "-C listing" "-- Cache values
FROM_BUILD:BOOL=ON
FROM_INIT:PATH=i
FROM_SRC:STRING=s" "$out"
check "-C messages" "loading initial cache file ../init.plimo
init: BEFORE=1 AFTER= dir=$WORK/build
loading initial cache file ../init.plimo
init: BEFORE=1 AFTER=2 dir=$WORK/build
src preload: PLAIN_VAR= FROM_INIT=i
build preload: FROM_SRC=s" "$(cat err)"

# The preload files run on a real configure too, before the list files.
"$plimo" ../src >/dev/null 2>err
check "preload before configure" "src preload: PLAIN_VAR= FROM_INIT=
build preload: FROM_SRC=s" "$(head -2 err)"
rm -rf PlimoCache.txt PlimoFiles

# Source tree and build tree the same: its preload file is read twice.
out=$(cd ../src && "$plimo" -N . 2>&1) || fail "in-source: exit $?"
check "in-source" "src preload: PLAIN_VAR= FROM_INIT=
src preload: PLAIN_VAR= FROM_INIT=" "$out"

# Script mode reads no preload file.
out=$(cd ../src && "$plimo" -P ../init.plimo 2>&1) || fail "-P: exit $?"
check "-P" "init: BEFORE= AFTER= dir=$WORK/src" "$out"

# MAKEFLAGS is emptied after the cache options, before the preload files.
echo 'message("init MAKEFLAGS=[$ENV{MAKEFLAGS}]")' >flags.plimo
echo 'message("preload MAKEFLAGS=[$ENV{MAKEFLAGS}]")' >PreLoad.plimo
out=$(MAKEFLAGS=-j4 "$plimo" -N -C flags.plimo ../src 2>&1 | grep MAKEFLAGS)
check "MAKEFLAGS" "init MAKEFLAGS=[-j4]
preload MAKEFLAGS=[]" "$out"

# Bad -C arguments.  A missing file is reported and the pass goes on; a
# configure run then fails on the error.
rm PreLoad.plimo ../src/PreLoad.plimo
"$plimo" -C missing.plimo -DX=1 ../src >/dev/null 2>err && fail "missing -C: succeeded"
check "missing -C" "loading initial cache file missing.plimo
Plimo Error: Error processing file:missing.plimo" "$(head -2 err)"
"$plimo" ../src -C >/dev/null 2>err && fail "-C last: succeeded"
check "-C last" "Plimo Error: -C must be followed by a file name.
Plimo Error: Problem processing arguments. Aborting." "$(cat err)"
exit 0
