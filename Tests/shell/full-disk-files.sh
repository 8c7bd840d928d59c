# Files written into a full file system: the cache, the install manifest,
# file(WRITE), configure_file and vardo's Test.xml each fail with a message
# naming the file, and the run reports the failure in its exit status.
. "$SRC/../lib/smallfs.sh"

mkdir src
echo data >src/data.txt
echo 'project(P NONE)
install(FILES data.txt DESTINATION share)' >src/PlimoLists.txt
smallfs_mount fs 100k
mkdir fs/b && cd fs/b || exit 1
"$PLIMO_BIN/plimo" "$WORK/src" >"$WORK/log" 2>&1 || fail "configure: $(cat "$WORK/log")"
cp PlimoCache.txt "$WORK/cache.orig"
smallfs_fill "$WORK/fs"

# The cache: the old file stays whole.
"$PLIMO_BIN/plimo" -DNEWVAR=1 . >"$WORK/out" 2>"$WORK/err"
rc=$?
[ "$rc" = 1 ] || fail "cache: exit $rc"
grep -q "^Plimo Error: Unable to write cache file for save. $WORK/fs/b/PlimoCache.txt: System Error: No space left on device$" "$WORK/err" ||
  fail "cache: $(cat "$WORK/err")"
cmp -s PlimoCache.txt "$WORK/cache.orig" || fail "cache changed"
[ -z "$(find . -maxdepth 1 -name 'PlimoCache.txt*.tmp')" ] || fail "cache: temporary file left"

# The install script: the file is installed elsewhere, the manifest in the
# full build tree cannot be written.
"$PLIMO_BIN/plimo" -DPLIMO_INSTALL_PREFIX="$WORK/inst" -P plimo_install.plimo \
  >"$WORK/out" 2>"$WORK/err"
rc=$?
[ "$rc" = 1 ] || fail "install: exit $rc: $(cat "$WORK/err")"
[ -f "$WORK/inst/share/data.txt" ] || fail "install: nothing installed"
grep -q "APPEND could not write file:" "$WORK/err" &&
  grep -q "^    $WORK/fs/b/install_manifest.txt$" "$WORK/err" ||
  fail "install: $(cat "$WORK/err")"

# Script commands.
echo text >"$WORK/in.txt"
for case in \
  "file(WRITE $WORK/fs/b/w.txt text)|WRITE could not write file:" \
  "configure_file($WORK/in.txt $WORK/fs/b/c.txt)|Could not write file in copy operation $WORK/fs/b/c.txt.plimo-" \
  "configure_file($WORK/in.txt $WORK/fs/b/c.txt COPYONLY)|Could not copy file in copy operation $WORK/in.txt to $WORK/fs/b/c.txt"
do
  echo "${case%%|*}" >"$WORK/s.plimo"
  "$PLIMO_BIN/plimo" -P "$WORK/s.plimo" >"$WORK/out" 2>"$WORK/err"
  rc=$?
  [ "$rc" = 1 ] || fail "${case%%|*}: exit $rc"
  grep -qF "${case#*|}" "$WORK/err" || fail "${case%%|*}: $(cat "$WORK/err")"
done
[ ! -s c.txt ] && [ -z "$(find . -name 'c.txt?*')" ] ||
  fail "configure_file left a file"
# A text longer than the stream's buffer fails before the close; the
# reason is still given.
printf 'string(RANDOM LENGTH 100000 big)\nfile(WRITE %s "${big}")\n' \
  "$WORK/fs/b/big.txt" >"$WORK/s.plimo"
"$PLIMO_BIN/plimo" -P "$WORK/s.plimo" >"$WORK/out" 2>"$WORK/err"
[ $? = 1 ] && grep -q "^  No space left on device$" "$WORK/err" ||
  fail "long file(WRITE): $(cat "$WORK/err")"

# vardo: the tag fits, Test.xml does not; the test step fails.
mkdir "$WORK/v" && cd "$WORK/v" || exit 1
echo 'ADD_TEST(pass /bin/true)' >VardoTestfile.plimo
smallfs_mount v/Testing 64k
"$PLIMO_BIN/vardo" -T Start >"$WORK/out" 2>&1 || fail "vardo start: $(cat "$WORK/out")"
smallfs_fill Testing
"$PLIMO_BIN/vardo" -T Test >"$WORK/out" 2>"$WORK/err"
rc=$?
[ "$rc" = 8 ] || fail "vardo: exit $rc: $(cat "$WORK/err")"
tag=$(head -n 1 Testing/TAG)
grep -q "^Plimo Error: Cannot write file \"$WORK/v/Testing/$tag/Test.xml" "$WORK/err" ||
  fail "vardo: $(cat "$WORK/err")"
exit 0
