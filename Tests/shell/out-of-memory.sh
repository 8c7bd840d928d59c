# Memory running out ends each program with a message that names the
# command line, and status 1, not an abort; a configure that runs out
# leaves the build tree as it was.  tplimo puts the terminal back first.
fail() { echo "FAIL: $*"; exit 1; }
ldd "$PLIMO_BIN/plimo" | grep -q libasan &&
  { echo "SKIP: the address sanitizer reserves more than the limit"; exit 77; }

cat >big.plimo <<'T'
set(s "0123456789abcdef")
foreach(i RANGE 40)
  set(s "${s}${s}")
endforeach()
message("never")
T
# limited OUTPUT COMMAND...: runs the command with little memory.
limited() {
  out=$1
  shift
  (ulimit -v 400000 && exec "$@") >"$out" 2>&1
}
# expect WHAT STATUS: the status and the whole output of the last run.
expect() {
  [ "$rc" = 1 ] || fail "$1: status $rc: $(cat out)"
  [ "$(cat out)" = "$2: out of memory while running: $3" ] ||
    fail "$1: $(cat out)"
}
limited out "$PLIMO_BIN/plimo" -P big.plimo; rc=$?
expect "plimo -P" plimo "$PLIMO_BIN/plimo -P big.plimo"
limited out "$PLIMO_BIN/vardo" -S big.plimo; rc=$?
expect "vardo -S" vardo "$PLIMO_BIN/vardo -S big.plimo"
limited out "$PLIMO_BIN/kesto" --config big.plimo; rc=$?
expect "kesto" kesto "$PLIMO_BIN/kesto --config big.plimo"

# A configure that runs out: the cache and the build files stay.
mkdir src b
printf 'project(P NONE)\nset(V "" CACHE STRING "")\nif(V)\n  include(%s)\nendif()\n' \
  "$WORK/big.plimo" >src/PlimoLists.txt
(cd b && "$PLIMO_BIN/plimo" ../src >../log 2>&1) || fail "configure: $(cat log)"
cp b/PlimoCache.txt b/Makefile .
(cd b && limited ../out "$PLIMO_BIN/plimo" -DV=1 .); rc=$?
expect "configure" plimo "$PLIMO_BIN/plimo -DV=1 ."
cmp -s PlimoCache.txt b/PlimoCache.txt && cmp -s Makefile b/Makefile ||
  fail "the build tree changed"
[ -z "$(find b -name '*.tmp')" ] || fail "left: $(find b -name '*.tmp')"

# tplimo, in a terminal of its own, configuring at "c".
command -v script >/dev/null || { echo "SKIP: no script(1) for tplimo"; exit 77; }
(cd b && { sleep 1; printf c; } | TERM=xterm limited ../screen \
  timeout 60 script -qec "$PLIMO_BIN/tplimo -DV=1 ." /dev/null); rc=$?
tr -d '\r' <screen >out
[ "$rc" = 1 ] || fail "tplimo: status $rc: $(cat -v out)"
# The message follows the end of the terminal's alternate screen.
sed -n '$p' out | grep -q "^.*\[?1049l.*tplimo: out of memory while running: $PLIMO_BIN/tplimo -DV=1 \.\$" ||
  fail "tplimo: $(cat -v out)"
exit 0
