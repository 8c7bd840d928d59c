# No file that plimo or vardo opens passes to the programs they start:
# tests of vardo (with -O, two at a time), an execute_process child and a
# custom command run through plimo -E chdir see the descriptors the test
# itself has, no more.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
# The descriptors above the standard ones, as "fds: 3 10 ...".
cat >fds.sh <<'EOF'
n=3
l=
while [ $n -lt 1024 ]; do [ -e /proc/self/fd/$n ] && l="$l $n"; n=$((n+1)); done
echo "fds:$l"
EOF
[ -e /proc/self/fd/0 ] || { echo "SKIP: no /proc/self/fd"; exit 77; }
want=$(/bin/sh "$WORK/fds.sh")

cat >VardoTestfile.plimo <<EOF
ADD_TEST(one /bin/sh $WORK/fds.sh)
ADD_TEST(two /bin/sh $WORK/fds.sh)
EOF
"$PLIMO_BIN/vardo" -j2 -O vardo.log >out 2>&1 || fail "vardo: $(cat out)"
got=$(grep -h '^fds:' Testing/Temporary/LastTest.log | sort -u)
[ "$got" = "$want" ] || fail "vardo's tests: $got, not $want"

cat >run.plimo <<EOF
execute_process(COMMAND /bin/sh $WORK/fds.sh OUTPUT_VARIABLE out)
message("\${out}")
EOF
got=$("$P" -P run.plimo 2>&1)
[ "$got" = "$want" ] || fail "execute_process: $got, not $want"

mkdir src build
cat >src/PlimoLists.txt <<EOF
plimo_minimum_required(VERSION 2.8)
project(fds NONE)
add_custom_target(fds ALL
  COMMAND /bin/sh $WORK/fds.sh > direct.txt
  COMMAND \${PLIMO_COMMAND} -E chdir $WORK /bin/sh fds.sh > through.txt)
EOF
(cd build && "$P" ../src >../out 2>&1 && make >>../out 2>&1) ||
  fail "build: $(cat out)"
[ "$(cat build/through.txt)" = "$(cat build/direct.txt)" ] ||
  fail "custom command: $(cat build/through.txt), not $(cat build/direct.txt)"
exit 0
