# What a binary cache holds is shown escaped in the parse errors and the
# listing, never raw; a build directory that cannot be written is reported
# as such, not as a missing file.
. "$SRC/../lib/smallfs.sh"
plimo=$PLIMO_BIN/plimo
mkdir src build
: >src/PlimoLists.txt
esc=$(printf '\033')
printf 'PLIMO_HOME_DIRECTORY:INTERNAL=%s/src\n\033]0;owned\007\377\376\nBIN:STRING=a\033[2Jb\377\n' \
  "$WORK" >build/PlimoCache.txt
(cd build && "$plimo" -N -L . >"$WORK/out" 2>"$WORK/err")
# Bytes below 0x20 other than tab and line feed, and bytes that are no
# UTF-8 here, may not reach the terminal.
if LC_ALL=C grep -q "$(printf '[\001-\010\013-\037\177-\377]')" "$WORK/out" "$WORK/err"; then
  fail "raw bytes shown: $(od -c "$WORK/out" "$WORK/err" | head)"
fi
grep -qxF "Plimo Error: Parse error in cache file $WORK/build/PlimoCache.txt. Offending entry: \\x1B]0;owned\\x07\\xFF\\xFE" "$WORK/err" ||
  fail "parse error: $(cat "$WORK/err")"
grep -qxF 'BIN:STRING=a\x1B[2Jb\xFF' "$WORK/out" || fail "listing: $(cat "$WORK/out")"
# The value itself keeps its bytes.
grep -q "^BIN:STRING=a${esc}\[2Jb" build/PlimoCache.txt || fail "stored value changed"

# A read-only build directory, and a new one under it.
echo 'project(P NONE)' >src/PlimoLists.txt
smallfs_mount ro 64k ro
for dir in "$WORK/ro" "$WORK/ro/new"; do
  (cd "$WORK" && "$plimo" -H"$WORK/src" -B"$dir" >"$WORK/out" 2>"$WORK/err")
  rc=$?
  [ "$rc" = 1 ] || fail "$dir: exit $rc"
  [ "$(cat "$WORK/err")" = "Plimo Error: The build directory \"$dir\" cannot be written: Read-only file system" ] ||
    fail "$dir: $(cat "$WORK/err")"
done
exit 0
