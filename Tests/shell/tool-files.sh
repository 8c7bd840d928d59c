# plimo -E file operations: copies, rename, compare, directories, remove,
# touch and create_symlink, with their messages and exit values.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
# expect RC STDERR-TEXT command...: exit status and whole standard error.
expect() {
  want_rc=$1 want_err=$2; shift 2
  "$P" -E "$@" >out 2>err; rc=$?
  [ "$rc" = "$want_rc" ] || fail "$*: exit $rc, want $want_rc"
  [ "$(cat err)" = "$want_err" ] || fail "$*: stderr '$(cat err)'"
  [ -s out ] && fail "$*: wrote to stdout"
  return 0
}

printf 'one\n' >a.txt
mkdir dir
expect 0 "" copy a.txt b.txt
cmp -s a.txt b.txt || fail "copy content"
expect 0 "" copy a.txt dir
cmp -s a.txt dir/a.txt || fail "copy into a directory keeps the name"
expect 1 'Error copying file "missing" to "c.txt": No such file or directory' copy missing c.txt

printf 'two\n' >b.txt
expect 0 "" copy_if_different a.txt b.txt
cmp -s a.txt b.txt || fail "copy_if_different must copy a differing file"
expect 1 'Error copying file (if different) from "missing" to "c.txt": No such file or directory' \
  copy_if_different missing c.txt

mkdir -p tree/sub && printf 'x' >tree/sub/f
expect 0 "" copy_directory tree copy
[ -f copy/sub/f ] || fail "copy_directory"
printf 'y' >blocker
expect 1 'Error copying directory from "tree" to "blocker".' copy_directory tree blocker

expect 0 "" rename b.txt c.txt
[ -f c.txt ] && [ ! -e b.txt ] || fail "rename"
"$P" -E rename missing d.txt 2>err; rc=$?
[ $rc = 1 ] || fail "rename missing: exit $rc"
grep -q '^Error renaming from "missing" to "d.txt": .' err || fail "rename message: $(cat err)"

expect 0 "" compare_files a.txt c.txt
printf 'one!\n' >e.txt
expect 1 'Files "a.txt" to "e.txt" are different.' compare_files a.txt e.txt
expect 1 'Files "a.txt" to "missing.txt" are different.' compare_files a.txt missing.txt

expect 0 "" make_directory deep/er/est
[ -d deep/er/est ] || fail "make_directory with parents"
expect 0 "" make_directory deep
expect 1 'Error making directory "blocker/x".' make_directory blocker/x

expect 0 "" remove_directory deep
[ -e deep ] && fail "remove_directory left the tree"
expect 0 "" remove_directory blocker
[ -f blocker ] || fail "remove_directory removed a file"
expect 0 "" remove_directory nowhere
# A link to a directory goes, never what it leads to; a link to a file or
# to nothing is no directory and stays.
mkdir -p target/sub && touch target/sub/f && ln -s target dlink &&
  ln -s a.txt flink && ln -s nowhere broken || fail "making the links"
expect 0 "" remove_directory dlink
[ -L dlink ] && fail "remove_directory left the link"
[ -f target/sub/f ] || fail "remove_directory emptied the link's target"
expect 0 "" remove_directory flink
expect 0 "" remove_directory broken
[ -L flink ] && [ -L broken ] && [ -f a.txt ] || fail "remove_directory took a link to no directory"

# remove: missing files are fine, -f and \-f apply to what follows them.
expect 0 "" remove missing.txt
touch r1 r2 r3
expect 0 "" remove -f r1 r2
[ -e r1 ] || [ -e r2 ] && fail "remove -f r1 r2"
expect 0 "" remove r3 '\-f'
[ -e r3 ] && fail "remove r3"
[ -e '\-f' ] && fail "remove treated \\-f as a file"
mkdir keep
expect 1 "" remove keep
expect 0 "" remove -f keep
expect 1 "" remove keep -f
[ -d keep ] || fail "remove deleted a directory"

expect 0 "" touch new.txt
[ -f new.txt ] && [ ! -s new.txt ] || fail "touch must create an empty file"
touch -d '2001-01-01' old.txt old2.txt
touch -d '2001-06-01' ref
expect 0 "" touch old.txt
[ old.txt -nt ref ] || fail "touch did not update the time"
expect 1 "" touch_nocreate missing.txt
[ -e missing.txt ] && fail "touch_nocreate created a file"
expect 0 "" touch_nocreate old2.txt
[ old2.txt -nt ref ] || fail "touch_nocreate did not update the time"
expect 1 "" touch_nocreate new.txt missing.txt

# create_symlink: a regular file stays (a failure), an old link is replaced,
# a dangling one counts as missing and the creation then fails.
printf 'keep' >regular.txt
expect 1 "Plimo Error: failed to create symbolic link 'regular.txt': a file of that name is in the way" create_symlink a.txt regular.txt
[ -L regular.txt ] && fail "create_symlink replaced a regular file"
[ "$(cat regular.txt)" = keep ] || fail "regular file changed"
expect 0 "" create_symlink a.txt link
[ "$(readlink link)" = a.txt ] || fail "create_symlink text"
expect 0 "" create_symlink c.txt link
[ "$(readlink link)" = c.txt ] || fail "create_symlink must replace a link"
ln -s nowhere dangling
expect 1 "Plimo Error: failed to create symbolic link 'dangling'" create_symlink a.txt dangling
[ "$(readlink dangling)" = nowhere ] || fail "dangling link changed"
exit 0
