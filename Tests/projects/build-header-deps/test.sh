# Scanned headers: a changed header rebuilds only what includes it, a
# header that is no longer included may go, and "make depend" clears the
# scanned dependencies so that the next build scans again.
. "$SRC/../../lib/project.sh"
cp -r "$SRC"/PlimoLists.txt "$SRC"/one.c "$SRC"/two.c "$SRC"/include "$WORK"
SRC=$WORK
project_configure
project_make
grep -q 'include/one.h' PlimoFiles/one.dir/depend.make ||
  fail "one.h not scanned: $(cat PlimoFiles/one.dir/depend.make)"

sleep 1
echo '#define ONE 11' >"$WORK/include/one.h"
project_make
grep -q 'Building C object PlimoFiles/one.dir/one.c.o' make.log &&
  grep -qx 'Linking C executable one' make.log ||
  fail "one not rebuilt: $(cat make.log)"
grep -q 'two.c.o\|executable two' make.log && fail "two rebuilt: $(cat make.log)"
[ "$(./one)" = 11 ] || fail "one: $(./one)"

# two.c stops including two.h, which is then removed.
sleep 1
printf '#include <stdio.h>\nint main(void)\n{\n  puts("2");\n  return 0;\n}\n' \
  >"$WORK/two.c"
rm "$WORK/include/two.h"
project_make
[ "$(./two)" = 2 ] || fail "two: $(./two)"
grep -q two.h PlimoFiles/two.dir/depend.make && fail "two.h still listed"

# After "make clean" one.c starts including extra.h: the objects are gone,
# yet the new include is scanned, so a change of extra.h rebuilds one.
project_make clean
echo '#define EXTRA 5' >"$WORK/include/extra.h"
printf '#include "one.h"\n#include "extra.h"\n#include <stdio.h>\nint main(void)\n{\n  printf("%%d\\n", ONE + EXTRA);\n  return 0;\n}\n' \
  >"$WORK/one.c"
project_make
grep -q 'include/extra.h' PlimoFiles/one.dir/depend.make ||
  fail "extra.h not scanned after clean: $(cat PlimoFiles/one.dir/depend.make)"
sleep 1
echo '#define EXTRA 6' >"$WORK/include/extra.h"
project_make
[ "$(./one)" = 17 ] || fail "one after extra.h changed: $(./one)"

project_make depend
grep -q 'one.h' PlimoFiles/one.dir/depend.make &&
  fail "not cleared: $(cat PlimoFiles/one.dir/depend.make)"
project_make
grep -q 'Scanning dependencies of target one' make.log ||
  fail "no new scan: $(cat make.log)"
grep -q 'Building' make.log && fail "rebuilt after depend: $(cat make.log)"
exit 0
