# A forbidden cycle stops the generate early: the project-wide Makefile
# files and the progress files are not written.
plimo=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
mkdir src build
cat >src/PlimoLists.txt <<'END'
plimo_minimum_required(VERSION 2.8)
project(P NONE)
add_custom_target(a ALL)
add_custom_target(b ALL)
add_dependencies(a b)
add_dependencies(b a)
END
cd build || exit 1
"$plimo" ../src >out 2>&1 && fail "configure of a cycle passed: $(cat out)"
grep -q 'strongly connected component (cycle)' out || fail "no cycle error: $(cat out)"
for f in Makefile PlimoFiles/Makefile2 PlimoFiles/Makefile.plimo \
         PlimoFiles/progress.marks PlimoFiles/a.dir/progress.make; do
  [ -e "$f" ] && fail "$f written after the stop"
done
exit 0
