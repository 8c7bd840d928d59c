# make clean removes what the build made, the objects' lists with them;
# the next build does it all again, as the first did.
. "$SRC/../../lib/project.sh"
project_configure
project_make
cp make.log first.log
project_make clean
for f in app libpart.a PlimoFiles/app.dir/main.c.o PlimoFiles/part.dir/part.c.o; do
  [ -e "$f" ] && fail "$f left after clean"
done
[ -f Makefile ] && [ -f PlimoFiles/app.dir/build.make ] || fail "build files removed"
for d in app part; do
  [ -e PlimoFiles/$d.dir/depend.internal ] && fail "the lists of $d left after clean"
done
project_make
diff first.log make.log >diff.log || fail "rebuild differs: $(cat diff.log)"
[ "$(./app)" = 3 ] || fail "run: $(./app)"
exit 0
