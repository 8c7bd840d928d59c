# On a file system that keeps whole seconds, emulated by a library that
# cuts the nanoseconds off every time a program reads: a header written
# again in the second its object was compiled is built again (make takes
# the equal times for up to date), a source added with an information
# file of the second of the last scan is scanned, and an information file
# replaced by one of its size in the second of a step, after the step
# read it, has the next step scan again.  (make itself links a program
# again only for an object of a later second.)  After each build one more
# make does nothing.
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

# DependInfo.plimo replaced by a file of its size right after the step
# opened it (a configure in the step's second): the step recorded the
# file it read, and the next one scans again.
info=$PWD/PlimoFiles/prog.dir/DependInfo.plimo
sed 's/"GNU"/"UNG"/' "$info" >swap.plimo
cmp -s swap.plimo "$info" && fail "no text to change: $(cat "$info")"
cat >swap.c <<'EOF'
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

/* The first open of $SWAP gets the file, and then $SWAP_WITH is moved
   over it, dated now; $SWAP_MARK is made when it was. */
static int shimOpen(int at, const char* name, int flags, mode_t mode)
{
  const char* path = getenv("SWAP");
  const char* with = getenv("SWAP_WITH");
  const char* mark = getenv("SWAP_MARK");
  int fd = syscall(SYS_openat, at, name, flags, mode);
  if (fd >= 0 && path && with && mark && strcmp(name, path) == 0 &&
      access(mark, F_OK) != 0 && rename(with, path) == 0) {
    utimensat(AT_FDCWD, path, NULL, 0);
    close(syscall(SYS_openat, AT_FDCWD, mark, O_CREAT | O_WRONLY, 0644));
  }
  return fd;
}
#include "open-shim.h"
EOF
gcc -shared -fPIC -I "$SRC/../../lib" -o swap.so swap.c || fail "building the shim"
sleep 1
touch "$S/main.c"
next_second
SWAP=$info SWAP_WITH=$PWD/swap.plimo SWAP_MARK=$PWD/swapped \
  LD_PRELOAD="$SHIM $PWD/swap.so" project_make
[ -f swapped ] || fail "the shim did not act"
check "information file replaced" 6 "$(./prog)"
seconds_make
grep -q '^Scanning dependencies of target prog' make.log ||
  fail "the information file replaced in the step's second: no scan"
LD_PRELOAD=$SHIM noop_noted "information file replaced"
noop_verdict
exit 0
