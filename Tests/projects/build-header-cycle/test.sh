# Headers that include each other through "..": each is one dependency,
# named once, and the scan ends; a change to the last one in the cycle
# rebuilds the object.
. "$SRC/../../lib/project.sh"
cp -r "$SRC"/PlimoLists.txt "$SRC"/main.c "$SRC"/sub "$WORK"
SRC=$WORK
touch -d '2000-01-01' "$WORK/main.c" "$WORK/sub/x.h" "$WORK/sub/y.h"
project_configure
project_make
deps=$(grep '^PlimoFiles/r.dir/main.c.o:' PlimoFiles/r.dir/depend.make)
# The build tree lies in the source tree: make names them relative to it.
[ "$deps" = "PlimoFiles/r.dir/main.c.o: ../main.c ../sub/x.h ../sub/y.h" ] ||
  fail "depend.make: $deps"
internal=$(sed -n '/^#scanned /d; /^#end$/d; /^PlimoFiles/,$p' PlimoFiles/r.dir/depend.internal)
[ "$internal" = "PlimoFiles/r.dir/main.c.o
 $WORK/main.c
 $WORK/sub/x.h
 $WORK/sub/y.h" ] || fail "depend.internal: $internal"

sed -i 's/Y_VALUE 7/Y_VALUE 5/' "$WORK/sub/y.h"
project_make
grep -q 'Building C object PlimoFiles/r.dir/main.c.o' make.log ||
  fail "main.c.o not rebuilt: $(cat make.log)"
./r
[ $? = 2 ] || fail "r: not built from the changed header"
exit 0
