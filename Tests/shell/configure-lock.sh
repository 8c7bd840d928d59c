# Runs that configure one build directory keep each other out: two started
# at once end with build files that agree with the cache, and a run that
# finds the build directory locked (here by flock, as another plimo holds
# it) says that it waits and goes on once the lock is free.  The re-run
# that make starts waits too; a run with -N only reads and does not wait.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
command -v flock >/dev/null 2>&1 || { echo "SKIP: no flock"; exit 77; }

mkdir src b
cat >src/PlimoLists.txt <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(P C)
set(VAL "" CACHE STRING "")
add_definitions(-DVAL_${VAL})
add_executable(hello hello.c)
EOF
echo 'int main(void) { return 0; }' >src/hello.c
cd b || exit 1
"$P" ../src >../log 2>&1 || fail "first configure: $(cat ../log)"
flags=PlimoFiles/hello.dir/flags.make

round=0
while [ $round -lt 12 ]; do
  round=$((round + 1))
  "$P" -DVAL=A$round . >../a.log 2>&1 &
  a=$!
  "$P" -DVAL=B$round . >../b.log 2>&1 &
  b=$!
  wait $a || fail "round $round: A failed: $(cat ../a.log)"
  wait $b || fail "round $round: B failed: $(cat ../b.log)"
  val=$(sed -n 's/^VAL:STRING=//p' PlimoCache.txt)
  case $val in A$round|B$round) ;; *) fail "round $round: cache holds VAL=$val" ;; esac
  got=$(grep -o 'DVAL_[A-Z0-9]*' $flags)
  [ "$got" = "DVAL_$val" ] || fail "round $round: cache VAL=$val, flags.make $got"
done
[ -z "$(find . -name '*.tmp')" ] || fail "temporary files left: $(find . -name '*.tmp')"

# Wait (without a time limit of its own) until the file $1 holds $2.
wait_for() {
  n=0
  until grep -q "$2" "$1" 2>/dev/null; do
    n=$((n + 1))
    [ $n -lt 600 ] || fail "never saw '$2' in $1: $(cat "$1")"
    sleep 0.05
  done
}

flock . sh -c 'echo held >../held; while [ ! -e ../release ]; do sleep 0.05; done' &
holder=$!
wait_for ../held held
"$P" -DVAL=late . >../waiting.log 2>&1 &
waiting=$!
touch ../src/PlimoLists.txt
make >../make.log 2>&1 &
maker=$!
wait_for ../waiting.log "Waiting for another plimo that is configuring the build directory $WORK/b"
wait_for ../make.log "Waiting for another plimo that is configuring the build directory $WORK/b"
timeout 60 "$P" -N -L . >../view.log 2>&1 || fail "-N waited or failed: $(cat ../view.log)"
grep -q "Configuring done" ../waiting.log ../make.log && fail "configured while the tree was locked"
kill -0 $waiting 2>/dev/null || fail "the waiting run ended: $(cat ../waiting.log)"

touch ../release
wait $holder
wait $waiting || fail "waiting run: $(cat ../waiting.log)"
wait $maker || fail "make: $(cat ../make.log)"
grep -q "Configuring done" ../waiting.log || fail "no configure after the wait: $(cat ../waiting.log)"
grep -q 'DVAL_late' $flags || fail "flags.make: $(cat $flags)"

# A configure that runs plimo on its own tree does not wait for itself: the
# program it starts runs inside its lock.
mkdir ../inner
cat >../inner/PlimoLists.txt <<'EOF2'
plimo_minimum_required(VERSION 2.8)
project(I NONE)
if(NOT INNER)
  execute_process(COMMAND ${PLIMO_COMMAND} -DINNER=1 ${PLIMO_SOURCE_DIR}
                  WORKING_DIRECTORY ${PLIMO_BINARY_DIR} RESULT_VARIABLE rc)
  message(STATUS "inner configure: ${rc}")
endif()
EOF2
mkdir ../ib && cd ../ib || exit 1
timeout 60 "$P" ../inner >../inner.log 2>&1 || fail "nested configure: $(cat ../inner.log)"
grep -q -- "-- inner configure: 0" ../inner.log || fail "nested configure: $(cat ../inner.log)"
grep -q "Waiting for another plimo" ../inner.log && fail "waited for itself: $(cat ../inner.log)"

# One started without that environment, directly or through a shell, finds
# that a process that started it holds the lock: it stops at once, naming
# the tree, instead of waiting for ever.
cat >../inner/PlimoLists.txt <<'EOF2'
plimo_minimum_required(VERSION 2.8)
project(I NONE)
macro(inner)
  execute_process(COMMAND ${ARGN}
                  WORKING_DIRECTORY ${PLIMO_BINARY_DIR} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "inner configure: ${rc}\n${out}${err}")
endmacro()
inner(env -i ${PLIMO_COMMAND} -DINNER=1 .)
inner(sh -c "env -i '${PLIMO_COMMAND}' -DINNER=1 .")
EOF2
rm -rf ../ib && mkdir ../ib && cd ../ib || exit 1
timeout 60 "$P" ../inner >../inner.log 2>&1 || fail "nested clean configure: $(cat ../inner.log)"
grep -q "Waiting for another plimo" ../inner.log && fail "waited for itself: $(cat ../inner.log)"
[ "$(grep -c "^-- inner configure: 1$" ../inner.log)" = 2 ] &&
  [ "$(grep -c "^  $WORK/ib$" ../inner.log)" = 2 ] &&
  [ "$(grep -c "^is locked by process [0-9]*, which started this plimo: waiting for it would never end.$" ../inner.log)" = 2 ] ||
  fail "nested clean configure: $(cat ../inner.log)"
exit 0
