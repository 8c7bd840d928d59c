# Generating into a file system that fills up fails: every file that
# cannot be written is named, "Generating done" is not reported, plimo
# exits 1, and the next build runs plimo again instead of taking the
# half-written tree as up to date.
. "$SRC/../lib/smallfs.sh"

mkdir src
echo 'int main(void) { return 0; }' >src/main.c
echo 'project(P C)
add_executable(hello main.c)' >src/PlimoLists.txt

smallfs_mount fs 200k
mkdir fs/b && cd fs/b || exit 1
"$PLIMO_BIN/plimo" "$WORK/src" >"$WORK/first.log" 2>&1 || fail "small tree: $(cat "$WORK/first.log")"

# 300 sources and 300 tests give a rule file and a test list far larger
# than the file system.
printf 'project(P C)\nenable_testing()\nadd_executable(hello main.c' \
  >"$WORK/src/PlimoLists.txt"
long=$(printf '%0700d' 0)
for i in $(seq 300); do
  echo "int f$i(void) { return $i; }" >"$WORK/src/s$i.c"
  printf ' s%d.c' "$i" >>"$WORK/src/PlimoLists.txt"
  echo "add_test(t$i hello $long)" >>"$WORK/src/tests.plimo"
done
echo ')
include(tests.plimo)' >>"$WORK/src/PlimoLists.txt"

"$PLIMO_BIN/plimo" . >"$WORK/out.log" 2>"$WORK/err.log"
rc=$?
[ "$rc" = 1 ] || fail "exit $rc: $(cat "$WORK/out.log" "$WORK/err.log")"
grep -q "Generating done" "$WORK/out.log" && fail "reported done: $(cat "$WORK/out.log")"
grep -q "^Plimo Error: Cannot write file \"$WORK/fs/b/PlimoFiles/hello.dir/build.make\"" "$WORK/err.log" ||
  fail "build.make not named: $(cat "$WORK/err.log")"
grep -q "^Plimo Error: Cannot write file \"$WORK/fs/b/VardoTestfile.plimo\"" "$WORK/err.log" ||
  fail "test list not named: $(cat "$WORK/err.log")"
leftover=$(find . -name '*.tmp')
[ -z "$leftover" ] || fail "temporary files left: $leftover"
# The check file of the small tree would pass its old rule files.
[ ! -f PlimoFiles/Makefile.plimo ] || fail "check file left in place"

# With room again, the build runs configure and generate first.
smallfs_resize "$WORK/fs" 8m || fail "remount"
make plimo_check_build_system >"$WORK/make.log" 2>&1 || fail "make: $(cat "$WORK/make.log")"
grep -q -- '-- Generating done' "$WORK/make.log" || fail "plimo did not run: $(cat "$WORK/make.log")"
grep -q 's300.c' PlimoFiles/hello.dir/build.make || fail "rule file not regenerated"
grep -q 'ADD_TEST(t300 ' VardoTestfile.plimo || fail "test list not regenerated"
exit 0
