# On a file system that keeps whole seconds, emulated by a library that
# cuts the nanoseconds off every time a program reads: a header written
# again in the second its object was compiled is built again (make takes
# the equal times for up to date), and a source added with an information
# file of the second of the last scan is scanned.  (make itself links a
# program again only for an object of a later second.)  After each build
# one more make does nothing.
. "$SRC/../../lib/depends.sh"
seconds_shim
S=$WORK/src
mkdir -p "$S"
cat >"$S/PlimoLists.txt" <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(Seconds C)
add_executable(prog main.c)
EOF
printf '#include "h.h"\n#include <stdio.h>\nint main(void) { printf("%%d\\n", H); return 0; }\n' \
  >"$S/main.c"
echo '#define H 1' >"$S/h.h"
project_configure_dir "$S" build
seconds_make
check "first" 1 "$(./prog)"
LD_PRELOAD=$SHIM noop_noted "first"

# Each build below starts in a second of its own: make links a program
# again only for an object of a later second than the program's.
sleep 1
# The header written again later in the second of its scan, in which its
# object was made: the list and the object are of the header's second.
o=PlimoFiles/prog.dir/main.c.o
sec=$(sed -n 's/^#scanned \([0-9]*\)\..*/\1/p' PlimoFiles/prog.dir/depend.internal)
[ -n "$sec" ] || fail "no scan time: $(cat PlimoFiles/prog.dir/depend.internal)"
echo '#define H 2' >"$S/h.h"
touch -d "@$sec.999999999" "$S/h.h"
touch -d "@$sec.5" "$o"
seconds_make
check "header of the object's second" 2 "$(./prog)"
LD_PRELOAD=$SHIM noop_noted "header of the object's second"

# A source added, its information file of the second of the last scan.
sleep 1
printf '#include "h.h"\nint added(void) { return H; }\n' >"$S/added.c"
sed -i 's/add_executable(prog main.c)/add_executable(prog main.c added.c)/' "$S/PlimoLists.txt"
sed -i 's/int main(void) {/int added(void);\nint main(void) { int a = added();/; s/, H)/, H + a)/' "$S/main.c"
"$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
sec=$(stat -c %Y PlimoFiles/prog.dir/depend.internal)
touch -d "@$sec.999999999" PlimoFiles/prog.dir/DependInfo.plimo
touch -d "@$sec.5" PlimoFiles/prog.dir/depend.internal
seconds_make
check "source added" 4 "$(./prog)"
LD_PRELOAD=$SHIM noop_noted "source added"
sleep 1
echo '#define H 3' >"$S/h.h"
seconds_make
check "source added, its header changed" 6 "$(./prog)"
LD_PRELOAD=$SHIM noop_noted "source added, its header changed"
noop_verdict
exit 0
