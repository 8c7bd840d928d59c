# A custom command makes a source that the program compiles; a changed
# input runs the command again and rebuilds the program.
. "$SRC/../../lib/project.sh"
cp "$SRC"/PlimoLists.txt "$SRC"/main.c "$SRC"/answer.c.in "$WORK"
SRC=$WORK
project_configure
project_make
grep -q 'Making answer.c' make.log || fail "no generation: $(cat make.log)"
grep -q 'Building C object PlimoFiles/app.dir/answer.c.o' make.log ||
  fail "generated source not compiled: $(cat make.log)"
[ "$(./app)" = 42 ] || fail "run: $(./app)"

project_make
grep -q 'Making answer.c' make.log && fail "generated again: $(cat make.log)"

sleep 1
echo 'int answer(void) { return 7; }' >"$WORK/answer.c.in"
project_make
grep -q 'Making answer.c' make.log || fail "not generated again: $(cat make.log)"
grep -q 'main.c.o' make.log && fail "main.c compiled again: $(cat make.log)"
[ "$(./app)" = 7 ] || fail "run after change: $(./app)"
exit 0
