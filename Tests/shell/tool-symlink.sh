# plimo -E plimo_symlink_library and plimo_symlink_executable.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }

mkdir lib && : >lib/libx.so.1.2
printf 'old' >lib/libx.so.1
ln -s elsewhere lib/libx.so
"$P" -E plimo_symlink_library lib/libx.so.1.2 lib/libx.so.1 lib/libx.so >out 2>err \
  || fail "library: exit $?: $(cat err)"
[ "$(readlink lib/libx.so.1)" = libx.so.1.2 ] || fail "soname link: $(readlink lib/libx.so.1)"
[ "$(readlink lib/libx.so)" = libx.so.1 ] || fail "name link: $(readlink lib/libx.so)"

: >same
"$P" -E plimo_symlink_library same same same || fail "equal names"
[ -L same ] && fail "equal names made a link"

: >liby.so.2
"$P" -E plimo_symlink_library liby.so.2 liby.so.2 liby.so || fail "equal soname"
[ "$(readlink liby.so)" = liby.so.2 ] || fail "name -> soname when soname is real"

# The first link fails (no such directory); the second is still tried.
"$P" -E plimo_symlink_library libz.so.1.0 nodir/libz.so.1 libz.so >out 2>err; rc=$?
[ $rc = 1 ] || fail "failing library link: exit $rc"
grep -q '^Plimo Error: plimo_symlink_library: System Error: .' err || fail "library message: $(cat err)"
[ "$(readlink libz.so)" = libz.so.1 ] || fail "second link not made"

: >prog-1.0
"$P" -E plimo_symlink_executable prog-1.0 prog || fail "executable"
[ "$(readlink prog)" = prog-1.0 ] || fail "executable link"
"$P" -E plimo_symlink_executable prog prog || fail "equal executable names"
[ "$(readlink prog)" = prog-1.0 ] || fail "equal names changed the link"
"$P" -E plimo_symlink_executable prog nodir/prog >out 2>err; rc=$?
[ $rc = 1 ] || fail "failing executable link: exit $rc"
grep -q '^Plimo Error: plimo_symlink_executable: System Error: .' err || fail "executable message: $(cat err)"
exit 0

# create_symlink replaces an old link, never a real file, and says so.
"$P" -E create_symlink target1 alink || fail "create_symlink"
"$P" -E create_symlink target2 alink || fail "create_symlink over a link"
[ "$(readlink alink)" = target2 ] || fail "link not replaced: $(readlink alink)"
echo data >afile
"$P" -E create_symlink target afile >out 2>err; rc=$?
[ $rc = 1 ] || fail "create_symlink over a file: exit $rc"
grep -q '^Plimo Error: failed to create symbolic link' err || fail "no message: $(cat err)"
[ "$(cat afile)" = data ] || fail "file replaced"
"$P" -E create_symlink target nodir/link >out 2>err; rc=$?
[ $rc = 1 ] || fail "create_symlink into a missing directory: exit $rc"
