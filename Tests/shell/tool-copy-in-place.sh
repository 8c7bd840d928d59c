# plimo -E copy into a folder that takes no new name copies over the file
# standing there; a symbolic link standing there is not followed: the copy
# fails, names the link, and the file it points to keeps its content.  As
# root the copies run as nobody, over files of root's too.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
. "$SRC/../lib/nobody.sh"
printf 'new\n' >src.txt
chmod 640 src.txt
printf 'victim\n' >victim
mkdir ro
printf 'old\n' >ro/file
ln -s "$WORK/victim" ro/link
ln -s "$WORK/none" ro/dangling
if [ -n "$AS" ]; then
  chown nobody src.txt victim ro/file
else
  chmod 555 ro
fi
# A plain file: replaced in place, with the source's mode.
$AS "$P" -E copy src.txt ro/file >out 2>err || fail "copy over a file: $(cat err)"
[ "$(cat ro/file)" = new ] && [ "$(stat -c %a ro/file)" = 640 ] ||
  fail "copy over a file: $(cat ro/file) $(stat -c %a ro/file)"
# Links, to a file and to none, with both copy modes.
for link in link dangling; do
  for mode in copy copy_if_different; do
    $AS "$P" -E $mode src.txt ro/$link >out 2>err && fail "$mode onto $link succeeded"
    grep -q "symbolic link" err || fail "$mode onto $link: $(cat err)"
    [ -L ro/$link ] || fail "$mode onto $link: the link is gone"
  done
done
[ "$(cat victim)" = victim ] || fail "the link's target was written"
[ ! -e none ] || fail "the dangling link's target was made"
[ -n "$AS" ] || exit 0
# Another user's file that may be written but whose mode must change is
# refused before a byte is written; one whose mode is already the
# source's takes the copy.
printf 'theirs\n' >ro/theirs
chmod 666 ro/theirs
$AS "$P" -E copy src.txt ro/theirs >out 2>&1 &&
  fail "copy over another's file succeeded"
grep -q ": Operation not permitted$" out || fail "another's file: $(cat out)"
[ "$(cat ro/theirs)" = theirs ] && [ "$(stat -c %a ro/theirs)" = 666 ] ||
  fail "another's file was written: $(cat ro/theirs) $(stat -c %a ro/theirs)"
printf 'shared\n' >shared.txt
chmod 666 shared.txt
$AS "$P" -E copy shared.txt ro/theirs >out 2>&1 || fail "same mode: $(cat out)"
[ "$(cat ro/theirs)" = shared ] && [ "$(stat -c %U ro/theirs)" = root ] ||
  fail "same mode: $(cat ro/theirs) $(stat -c %U ro/theirs)"
exit 0
