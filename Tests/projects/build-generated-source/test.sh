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

# The preprocessed and assembly forms of the generated source make it
# first.
project_make clean
[ -e answer.c ] && fail "clean left answer.c"
project_make answer.i answer.s
grep -q 'Making answer.c' make.log || fail "not generated for .i: $(cat make.log)"
grep -q 'return 7' PlimoFiles/app.dir/answer.c.i &&
  grep -q '^answer:' PlimoFiles/app.dir/answer.c.s ||
  fail "preprocessed or assembly source: $(cat make.log)"
exit 0
