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

# A lost objects.make is made again for the goals that read it.
rm lib/PlimoFiles/objects.make lib/PlimoFiles/util.dir/util.c.o
(cd lib && make util.o >../sub.log 2>&1) || fail "make util.o: $(cat sub.log)"
[ -f lib/PlimoFiles/util.dir/util.c.o ] || fail "util.o: $(cat sub.log)"
rm PlimoFiles/help.make
make help >help.log 2>&1 || fail "make help: $(cat help.log)"
grep -qx '\.\.\. main\.o' help.log || fail "help: $(cat help.log)"
[ -f PlimoFiles/help.make ] || fail "help.make not made again"
# So is a target's extras.make, in a subdirectory too.
rm lib/PlimoFiles/util.dir/extras.make
(cd lib && make util.i >../sub.log 2>&1) || fail "make util.i: $(cat sub.log)"
[ -f lib/PlimoFiles/util.dir/util.c.i ] || fail "util.i: $(cat sub.log)"
[ -f lib/PlimoFiles/util.dir/extras.make ] || fail "extras.make not made again"
# So is every other file generation wrote, and the build goes on: the
# object removed with it is compiled and the program linked again.
for file in PlimoFiles/Makefile2 PlimoFiles/app.dir/build.make \
  PlimoFiles/app.dir/flags.make PlimoFiles/app.dir/DependInfo.plimo \
  PlimoFiles/app.dir/link.txt PlimoFiles/app.dir/progress.make \
  PlimoFiles/app.dir/depend.make PlimoFiles/progress.marks lib/Makefile \
  lib/PlimoFiles/util.dir/plimo_clean_target.plimo plimo_install.plimo; do
  rm "$file" PlimoFiles/app.dir/main.c.o || exit 1
  project_make
  [ -f "$file" ] || fail "$file not written again: $(cat make.log)"
  grep -qx 'Linking C executable app' make.log || fail "$file: $(cat make.log)"
done
[ "$(./app)" = 5 ] || fail "run after the losses: $(./app)"
# The library's clean script, written again, removes the library.
(cd lib && make clean >../clean.log 2>&1) || fail "make clean: $(cat clean.log)"
[ -e lib/libutil.a ] && fail "lib/libutil.a left by make clean"

# A subdirectory holding "#": its include directory in the flags, its
# headers in the dependencies.
mkdir "$WORK/hash" && cp -r "$SRC/main.c" "$SRC/lib" "$WORK/hash" &&
  mv "$WORK/hash/lib" "$WORK/hash/li#b" || exit 1
sed 's|(lib)|("li#b")|; s|}/lib)|}/li#b")|; s|(\${|("${|' "$SRC/PlimoLists.txt" \
  >"$WORK/hash/PlimoLists.txt"
project_configure_dir "$WORK/hash" hash-build
project_make
[ "$(./app)" = 5 ] || fail "# run: $(./app)"
sleep 1
touch "$WORK/hash/li#b/util.h"
project_make
grep -q 'Building C object PlimoFiles/app.dir/main.c.o' make.log ||
  fail "# header change: $(cat make.log)"
exit 0
