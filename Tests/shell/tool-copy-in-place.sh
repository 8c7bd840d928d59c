# plimo -E copy into a folder that takes no new name copies over the file
# standing there; a symbolic link standing there is not followed: the copy
# fails, names the link, and the file it points to keeps its content.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
as=
if [ "$(id -u)" = 0 ]; then
  as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
  $as "$P" --version >/dev/null 2>&1 || { echo "SKIP: nobody cannot run plimo here"; exit 77; }
fi
chmod 755 "$WORK"
printf 'new\n' >src.txt
chmod 640 src.txt
printf 'victim\n' >victim
mkdir ro
printf 'old\n' >ro/file
ln -s "$WORK/victim" ro/link
ln -s "$WORK/none" ro/dangling
if [ -n "$as" ]; then
  chown nobody src.txt victim ro/file
else
  chmod 555 ro
fi
# A plain file: replaced in place, with the source's mode.
$as "$P" -E copy src.txt ro/file >out 2>err || fail "copy over a file: $(cat err)"
[ "$(cat ro/file)" = new ] && [ "$(stat -c %a ro/file)" = 640 ] ||
  fail "copy over a file: $(cat ro/file) $(stat -c %a ro/file)"
# Links, to a file and to none, with both copy modes.
for link in link dangling; do
  for mode in copy copy_if_different; do
    $as "$P" -E $mode src.txt ro/$link >out 2>err && fail "$mode onto $link succeeded"
    grep -q "symbolic link" err || fail "$mode onto $link: $(cat err)"
    [ -L ro/$link ] || fail "$mode onto $link: the link is gone"
  done
done
[ "$(cat victim)" = victim ] || fail "the link's target was written"
[ ! -e none ] || fail "the dangling link's target was made"
exit 0
