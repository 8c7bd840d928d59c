# file(INSTALL), the engine of make install and of kesto's staging, on a
# full file system: the error names the file and the reason, the run fails,
# no file cut short takes the destination's name, a file installed before
# keeps its content and mode, and no temporary file stays behind.
. "$SRC/../lib/smallfs.sh"
P=$PLIMO_BIN/plimo

smallfs_mount fs 256k
head -c 200000 /dev/zero >big.bin
printf 'old\n' >small.txt
install_script() {
  printf 'file(INSTALL "%s" DESTINATION "%s/fs/share" PERMISSIONS OWNER_READ GROUP_READ)\n' \
    "$1" "$WORK" >"$WORK/inst.plimo"
}
run_install() {
  "$P" -P "$WORK/inst.plimo" >"$WORK/out" 2>"$WORK/err"
  rc=$?
}
leftovers() { find "$WORK/fs" -name '*.tmp'; }
# The error text with its lines joined, as the driver wraps long lines.
error_has() { tr -s ' \n' '  ' <"$WORK/err" | grep -qF "$1"; }

# A file installed while there is room.
install_script "$WORK/small.txt"
run_install
[ "$rc" = 0 ] || fail "first install: $(cat "$WORK/err")"
smallfs_fill "$WORK/fs"

# A new file that does not fit.
install_script "$WORK/big.bin"
run_install
[ "$rc" = 1 ] || fail "new file: exit $rc"
error_has "INSTALL cannot copy file \"$WORK/big.bin\" to \"$WORK/fs/share/big.bin\". No space left on device" ||
  fail "new file: $(cat "$WORK/err")"
[ ! -e fs/share/big.bin ] || fail "new file: a cut-short file was left at the destination"
[ -z "$(leftovers)" ] || fail "new file: left $(leftovers)"

# A newer version of the installed file that does not fit either.
cp big.bin small.txt
touch -d '2030-01-01' small.txt
install_script "$WORK/small.txt"
run_install
[ "$rc" = 1 ] || fail "replacement: exit $rc"
error_has "INSTALL cannot copy file \"$WORK/small.txt\" to \"$WORK/fs/share/small.txt\". No space left on device" ||
  fail "replacement: $(cat "$WORK/err")"
[ "$(cat fs/share/small.txt)" = old ] || fail "replacement: the old content is lost"
[ "$(stat -c %a fs/share/small.txt)" = 440 ] || fail "replacement: mode $(stat -c %a fs/share/small.txt)"
[ -z "$(leftovers)" ] || fail "replacement: left $(leftovers)"

# With room again the same run installs it.
rm -f fs/.filler
run_install
[ "$rc" = 0 ] || fail "install with room: $(cat "$WORK/err")"
cmp -s small.txt fs/share/small.txt && [ "$(stat -c %a fs/share/small.txt)" = 440 ] ||
  fail "install with room: content or mode $(stat -c %a fs/share/small.txt)"
exit 0
