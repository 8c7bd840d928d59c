# A library in a subdirectory linked from the top; make in the
# subdirectory builds what is there and nothing above it.
. "$SRC/../../lib/project.sh"
project_configure
(cd lib && make >../sub.log 2>&1) || fail "make in lib: $(cat sub.log)"
grep -qx 'Linking C static library libutil.a' sub.log || fail "lib: $(cat sub.log)"
grep -q app sub.log && fail "lib built the program: $(cat sub.log)"
[ -f lib/libutil.a ] && [ ! -e app ] || fail "outputs after make in lib"
grep -q 'Building C object lib/PlimoFiles/util.dir/util.c.o' sub.log ||
  fail "object name: $(cat sub.log)"
project_make
grep -q 'libutil.a' make.log && fail "library rebuilt: $(cat make.log)"
grep -qx 'Linking C executable app' make.log || fail "app: $(cat make.log)"
grep -q 'lib/libutil.a' PlimoFiles/app.dir/link.txt ||
  fail "link line: $(cat PlimoFiles/app.dir/link.txt)"
[ "$(./app)" = 5 ] || fail "run: $(./app)"
exit 0
