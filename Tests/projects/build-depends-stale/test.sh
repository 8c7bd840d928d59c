# The ways a list of scanned dependencies went stale, each ending with an
# edit of a header that must rebuild the program: a header moved in with a
# time between its object's build and a later scan, or copied by
# file(COPY); a header missing at a scan and there afterwards; goals that
# skip the scan; a header saved during a build, after its scan; a source
# added with an information file of the scan's own tick; a header removed
# with its include under goals that skip the scan; a source whose name
# holds a backslash; a list of pairs that lost an object; a depend.internal
# that is a folder.
. "$SRC/../../lib/depends.sh"
S=$WORK/src
mkdir -p "$S/inc" "$S/hdr" "$S/stash"
# value NAME: a header that defines V as NAME's value, with a guard.
cat >"$S/PlimoLists.txt" <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(Stale C)
include_directories(inc ${PLIMO_CURRENT_BINARY_DIR}/copied)
file(COPY hdr/ DESTINATION ${PLIMO_CURRENT_BINARY_DIR}/copied)
set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE
  ${PLIMO_CURRENT_SOURCE_DIR}/launch.sh)
add_executable(prog main.c other.c "back\\slash.c")
EOF
# The compiler is started through this; a pending edit is made at the
# first compile, after the scan: a header saved during the build.
cat >"$S/launch.sh" <<'EOF'
#!/bin/sh
dir=$(dirname "$0")
if mv "$dir/pending.sh" "$dir/running.sh" 2>/dev/null; then
  sh "$dir/running.sh" && rm "$dir/running.sh"
fi
exec "$@"
EOF
chmod +x "$S/launch.sh"
# main SOURCE...: main.c returns the value V of the headers it includes.
main() {
  { for h in "$@"; do echo "#include $h"; done
    echo '#include <stdio.h>'
    echo 'int other(void); int back(void);'
    printf '%s\n' 'int main(void) { printf("%d\n", V + other() + back()); return 0; }'
  } >"$S/main.c"
}
echo 'int other(void) { return 0; }' >"$S/other.c"
printf '#include "oh.h"\nint back(void) { return OH; }\n' >"$S/back\\slash.c"
echo '#define OH 0' >"$S/oh.h"
echo '#define V 1' >"$S/inc/v.h"
main '"v.h"'
project_configure_dir "$S" build
project_make
# expect WHAT VALUE: the program prints VALUE, and one more make does
# nothing (noted, for the end).
expect() {
  check "$1" "$2" "$(./prog)"
  noop_noted "$1"
}
expect "first build" 1

# 1. A header whose new text carries a time between its object's build
# and a later depend step of the target, which carried the object's list
# over: the header's new include is scanned.
printf '#include "w.h"\n#define V W\n' >"$S/stash/v.h"
echo '#define W 2' >"$S/inc/w.h"
tick
touch "$S/other.c"
project_make
mv "$S/stash/v.h" "$S/inc/v.h"
project_make
expect "moved in" 2
tick
echo '#define W 3' >"$S/inc/w.h"
project_make
expect "moved in, its include changed" 3

# The same through file(COPY) at configure time, which keeps the times.
echo '#define C 4' >"$S/hdr/c.h"
main '<c.h>' '"v.h"'
sed -i 's/#define V W/#define V (W + C)/' "$S/inc/v.h"
touch "$S/PlimoLists.txt"
project_make
expect "copied" 7
printf '#include "d.h"\n#define C D\n' >"$S/hdr/c.h"
echo '#define D 5' >"$S/hdr/d.h"
tick
touch "$S/other.c"
project_make
touch "$S/PlimoLists.txt"
project_make
expect "copied anew" 8
tick
echo '#define D 6' >"$S/hdr/d.h"
touch "$S/PlimoLists.txt"
project_make
expect "copied, its include changed" 9

# 2. An include written before its header: the build fails; once the
# header is there it is scanned.  A header removed and moved back, with
# its old time, the same.
main '"n.h"'
make >make.raw 2>&1 && fail "built without n.h: $(cat make.raw)"
echo '#define V 10' >"$S/inc/n.h"
project_make
expect "header written after its include" 10
tick
echo '#define V 11' >"$S/inc/n.h"
project_make
expect "header written after its include, changed" 11
mv "$S/inc/n.h" "$S/stash/n.h"
make >make.raw 2>&1 && fail "built without n.h: $(cat make.raw)"
mv "$S/stash/n.h" "$S/inc/n.h"
project_make
expect "header moved back" 11
tick
echo '#define V 12' >"$S/inc/n.h"
project_make
expect "header moved back, changed" 12

# 3. Goals that skip the depend step, then a build: the list follows the
# text the object was compiled from.
for goal in prog/fast main.o; do
  tick
  echo '#define V P' >"$S/inc/n.h"
  echo '#define P 13' >"$S/inc/p.h"
  main '"p.h"' '"n.h"'
  project_make "$goal"
  project_make
  expect "$goal" 13
  tick
  echo '#define P 14' >"$S/inc/p.h"
  project_make
  expect "$goal, then a changed header" 14
  main '"n.h"'
  echo '#define V 12' >"$S/inc/n.h"
  project_make
done

# 4. A header saved during a build, after its scan and before its
# compile, with a new include.
echo '#define R 15' >"$S/inc/r.h"
echo '#define V 12' >"$S/inc/q.h"
main '"q.h"'
printf 'printf "#include \\"r.h\\"\\n#define V R\\n" >"%s"\n' "$S/inc/q.h" \
  >"$S/pending.sh"
project_make
# The header changed after its scan: the next make scans it.
check "saved during the build" 15 "$(./prog)"
tick
echo '#define R 16' >"$S/inc/r.h"
project_make
expect "saved during the build, its include changed" 16

# 5. A source added, its information file of the same tick as the last
# scan (a file system of whole seconds): the new object is scanned.
echo '#define S 17' >"$S/inc/s.h"
printf '#include "s.h"\nint added(void) { return S; }\n' >"$S/added.c"
main '"q.h"'
sed -i 's/int main(void) {/int added(void);\nint main(void) { int a = added();/; s/V + other()/V + a + other()/' "$S/main.c"
sed -i 's/"back\\\\slash.c")/"back\\\\slash.c" added.c)/' "$S/PlimoLists.txt"
"$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
touch -r PlimoFiles/prog.dir/depend.internal PlimoFiles/prog.dir/DependInfo.plimo
project_make
expect "source added" 33
tick
echo '#define S 18' >"$S/inc/s.h"
project_make
expect "source added, its header changed" 34

# 7. A header removed with its include: goals that skip the scan build.
for goal in prog/fast main.o; do
  echo '#define G 0' >"$S/inc/g.h"
  sed -i '1i #include "g.h"' "$S/main.c"
  project_make
  sed -i '/#include "g.h"/d' "$S/main.c"
  rm "$S/inc/g.h"
  project_make "$goal"
done
project_make
expect "header removed with its include" 34

# 8. A source whose name holds a backslash finds the header beside it.
tick
echo '#define OH 1' >"$S/oh.h"
project_make
expect "beside a source with a backslash" 35

# 3, again: a list scanned again while its object was kept, the object
# made by prog/fast from the new text before the scan, dates from the
# object.  A header moved in afterwards with a time between the object's
# build and that scan is scanned.
tick
printf '#include "r.h"\n#define V (R + 1)\n' >"$S/inc/q.h"
project_make prog/fast
project_make
expect "prog/fast, then a scan" 36
o=PlimoFiles/prog.dir/main.c.o
printf '#include "u.h"\n#define R U\n' >"$S/stash/r.h"
echo '#define U 30' >"$S/inc/u.h"
t=$(stat -c %.9Y "$o" | tr -d .)
t=$((t + 1))
touch -d "@${t%?????????}.${t#??????????}" "$S/stash/r.h"
mv "$S/stash/r.h" "$S/inc/r.h"
project_make
expect "moved in after a scan of a kept object" 50
tick
echo '#define U 40' >"$S/inc/u.h"
project_make
expect "moved in after a scan of a kept object, its include changed" 60

# A depend.make removed: generating again writes its placeholder and
# drops the lists recorded without it, so they are scanned again.
rm PlimoFiles/prog.dir/depend.make
"$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
project_make
tick
echo '#define U 50' >"$S/inc/u.h"
project_make
expect "depend.make removed" 70

# 10. A list of pairs that lost an object: no source is taken for an
# object and removed; the step fails and the next build generates the
# files again.
sed -i '/added\.c\.o"$/s/ "[^"]*added\.c\.o"$//' PlimoFiles/prog.dir/DependInfo.plimo
tick
touch "$S/inc/q.h" "$S/inc/s.h"
make >make.raw 2>&1 && fail "built with pairs out of step: $(cat make.raw)"
grep -q 'out of step' make.raw || fail "pairs out of step: $(cat make.raw)"
for f in main.c other.c added.c "back\\slash.c"; do
  [ -f "$S/$f" ] || fail "$f removed"
done
project_make
expect "pairs generated again" 70

# 9. A depend.internal that is a folder: an empty one is replaced, and
# so is a FIFO; one holding a file fails the step with a message, not an abort.
rm PlimoFiles/prog.dir/depend.internal
mkdir PlimoFiles/prog.dir/depend.internal
tick
echo '#define S 19' >"$S/inc/s.h"
project_make
[ -f PlimoFiles/prog.dir/depend.internal ] || fail "empty folder not replaced"
expect "folder in place of depend.internal" 71
# A FIFO in its place holds no build: it is read as no file and replaced.
rm PlimoFiles/prog.dir/depend.internal
mkfifo PlimoFiles/prog.dir/depend.internal
tick
echo '#define S 20' >"$S/inc/s.h"
timeout 60 make >make.raw 2>&1 || fail "over a FIFO: $(cat make.raw)"
[ -f PlimoFiles/prog.dir/depend.internal ] || fail "FIFO not replaced"
expect "FIFO in place of depend.internal" 72
rm PlimoFiles/prog.dir/depend.internal
mkdir -p PlimoFiles/prog.dir/depend.internal/x
make >make.raw 2>&1 && fail "built over a folder: $(cat make.raw)"
grep -q 'Cannot rename' make.raw && ! grep -q 'terminate\|Aborted' make.raw ||
  fail "folder holding a file: $(cat make.raw)"
noop_verdict
exit 0
