# kesto on a full file system, every archive kind: the staging tree fits,
# the archive does not.  The run fails with the system's reason and the
# archive's name, and leaves neither the archive nor a temporary file.
. "$SRC/../lib/smallfs.sh"

mkdir src
head -c 1000000 /dev/urandom >src/big.bin
echo 'project(P NONE)
install(FILES big.bin DESTINATION share)
set(KESTO_PACKAGE_FILE_NAME p-1.0)
include(Kesto)' >src/PlimoLists.txt
smallfs_mount fs 8m
mkdir fs/b && cd fs/b || exit 1
"$PLIMO_BIN/plimo" "$WORK/src" >"$WORK/log" 2>&1 || fail "configure: $(cat "$WORK/log")"
# Room for the staged copy of big.bin and a third of its archive.
used=$(df -k --output=used "$WORK/fs" | tail -n 1)
smallfs_resize "$WORK/fs" $((used + 1300))k || fail "remount"

for case in TGZ:tar.gz TBZ2:tar.bz2 TZ:tar.Z ZIP:zip STGZ:sh; do
  gen=${case%%:*}
  archive=$WORK/fs/b/_Kesto_Packages/$gen/p-1.0.${case#*:}
  "$PLIMO_BIN/kesto" -G "$gen" >"$WORK/out" 2>"$WORK/err"
  rc=$?
  [ "$rc" = 1 ] || fail "$gen: exit $rc: $(cat "$WORK/err")"
  grep -qF "to archive <$archive> .ERROR =cannot write the archive: No space left on device" "$WORK/err" ||
    fail "$gen: $(cat "$WORK/err")"
  [ "$(tail -n 1 "$WORK/err")" = "Kesto Error: Error when generating package: P" ] ||
    fail "$gen: $(cat "$WORK/err")"
  left=$(find "$WORK/fs" -name '*.tmp' -o -name "p-1.0.${case#*:}")
  [ -z "$left" ] || fail "$gen: left $left"
  # The staging tree of this run would leave no room for the next.
  rm -rf "$WORK/fs/b/_Kesto_Packages"
done

# A Debian package's data archive that does not fit fails the package by
# the archive's name.
"$PLIMO_BIN/kesto" -G DEB >"$WORK/out" 2>"$WORK/err"
rc=$?
[ "$rc" = 1 ] || fail "DEB: exit $rc: $(cat "$WORK/err")"
grep -qF "Kesto Error: Problem creating \"$WORK/fs/b/_Kesto_Packages/DEB/DebMembers/data.tar.gz\": cannot write the archive: No space left on device" "$WORK/err" ||
  fail "DEB: $(cat "$WORK/err")"
left=$(find "$WORK/fs" -name '*.tmp' -o -name '*.deb')
[ -z "$left" ] || fail "DEB: left $left"
exit 0
