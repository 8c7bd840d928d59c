# Names that make, the shell or the script language would read as syntax:
# a tree below a directory holding "$" and '"', custom-command outputs
# holding them, and one that spells a $(shell) call, which must run
# nothing.  It builds, regenerates, repairs a lost output and cleans.
plimo=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
top='d$x"q'
mkdir -p "$top/src" "$top/build"
cat >"$top/src/PlimoLists.txt" <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(P NONE)
set(weird "${PLIMO_CURRENT_BINARY_DIR}/cost\$1\"x.txt")
set(shell "${PLIMO_CURRENT_BINARY_DIR}/$(shell touch pwned).txt")
add_custom_command(OUTPUT ${weird} ${weird}2
  COMMAND ${PLIMO_COMMAND} -E touch ${weird} ${weird}2 VERBATIM)
add_custom_command(OUTPUT ${shell}
  COMMAND ${PLIMO_COMMAND} -E touch ${shell} VERBATIM)
add_custom_target(names ALL DEPENDS ${weird} ${shell})
EOF
cd "$top/build" || exit 1
"$plimo" ../src >configure.log 2>&1 || fail "configure: $(cat configure.log)"
make >out 2>&1 || fail "make: $(cat out)"
for f in 'cost$1"x.txt' 'cost$1"x.txt2' '$(shell touch pwned).txt'; do
  [ -e "$f" ] || fail "missing output $f: $(cat out)"
done
find "$WORK" -name pwned | grep -q . && fail "a name ran a command"
grep -q 'Generating cost\$1"x.txt, cost\$1"x.txt2' out || fail "echo: $(cat out)"

# The information files read the names back: a lost second output makes
# the rule run again, a changed list file regenerates.
rm 'cost$1"x.txt2'
make >out 2>&1 || fail "make again: $(cat out)"
[ -e 'cost$1"x.txt2' ] || fail "lost output not made again: $(cat out)"
sleep 1
echo 'message(STATUS "again")' >>../src/PlimoLists.txt
make >out 2>&1 || fail "regenerate: $(cat out)"
grep -q -- '-- again' out || fail "no regeneration: $(cat out)"

make clean >out 2>&1 || fail "clean: $(cat out)"
for f in 'cost$1"x.txt' 'cost$1"x.txt2' '$(shell touch pwned).txt'; do
  [ -e "$f" ] && fail "clean left $f"
done
find "$WORK" -name pwned | grep -q . && fail "a name ran a command"
exit 0
