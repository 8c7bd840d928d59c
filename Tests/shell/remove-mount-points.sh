# A removal never reaches into what is mounted in the tree: plimo -E
# remove_directory and file(REMOVE_RECURSE) leave the mount point, with
# what is mounted there and the directories above it, remove the rest, and
# name the mount point as not removed.  Most mounts below are folders bound
# from the same file system, whose device is the tree's own.  A tree that
# is itself a mount point is emptied and stays.  Runs in a sandbox, whose
# mounts end with it.
. "$SRC/../lib/sandbox.sh"

cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
# prepare KIND: tree/ with files everywhere and, at tree/a/m, a mount of
# KIND: "dir" (a folder bound from outside the tree), "file" (a file bound
# over a file) or "tmpfs" (another file system); outside/ holds what is
# mounted.
prepare() {
  rm -rf tree outside
  mkdir -p tree/a/deeper tree/b outside/dir || fail "making the tree"
  touch tree/top tree/a/f tree/a/deeper/g tree/b/h outside/dir/keep outside/file
  case $1 in
    dir) mkdir tree/a/m && mount --bind outside/dir tree/a/m ;;
    file) touch tree/a/m && mount --bind outside/file tree/a/m ;;
    tmpfs) mkdir tree/a/m && mount -t tmpfs none tree/a/m && touch tree/a/m/keep ;;
  esac || { echo "SKIP: cannot mount here"; exit 77; }
}
# left: what stays of tree/ and outside/, sorted.
left() { find tree outside | LC_ALL=C sort | tr '\n' ' '; }

for kind in dir file tmpfs; do
  want="outside outside/dir outside/dir/keep outside/file tree tree/a tree/a/m "
  [ $kind = file ] || want="${want}tree/a/m/keep "

  prepare $kind
  "$P" -E remove_directory tree >out 2>err && fail "$kind: remove_directory succeeded"
  printf '%s\n' 'Error removing directory "tree".' \
    'Could not remove "tree/a/m": Device or resource busy' >want.err
  diff want.err err || fail "$kind: remove_directory message"
  [ "$(left)" = "$want" ] || fail "$kind: remove_directory left: $(left)"
  umount tree/a/m || fail "$kind: unmounting"

  prepare $kind
  echo 'file(REMOVE_RECURSE tree)' >rm.plimo
  "$P" -P rm.plimo >out 2>err && fail "$kind: REMOVE_RECURSE succeeded"
  grep -qx "    $PWD/tree/a/m" err && grep -qx "  because: Device or resource busy" err ||
    fail "$kind: REMOVE_RECURSE message: $(cat err)"
  [ "$(left)" = "$want" ] || fail "$kind: REMOVE_RECURSE left: $(left)"
  umount tree/a/m || fail "$kind: unmounting"
done

# The named folder itself a mount point: what lies on its own file system
# goes, so it is emptied and stays, and a mount below it stays with what is
# mounted there.
for how in tool script; do
  rm -rf tree outside
  mkdir -p tree outside/dir && touch outside/dir/keep || fail "making the tree"
  mount -t tmpfs none tree && mkdir -p tree/a/deeper tree/a/m tree/b &&
    touch tree/top tree/a/f tree/a/deeper/g tree/b/h && mount --bind outside/dir tree/a/m ||
    { echo "SKIP: cannot mount here"; exit 77; }
  if [ $how = tool ]; then
    "$P" -E remove_directory tree >out 2>err && fail "named mount point: remove_directory succeeded"
    printf '%s\n' 'Error removing directory "tree".' \
      'Could not remove "tree": Device or resource busy' | diff - err || fail "named mount point: message"
  else
    echo 'file(REMOVE_RECURSE tree)' >rm.plimo
    "$P" -P rm.plimo >out 2>err && fail "named mount point: REMOVE_RECURSE succeeded"
    grep -qx "    $PWD/tree" err && grep -qx "  because: Device or resource busy" err ||
      fail "named mount point: REMOVE_RECURSE message: $(cat err)"
  fi
  [ "$(left)" = "outside outside/dir outside/dir/keep tree tree/a tree/a/m tree/a/m/keep " ] ||
    fail "named mount point ($how) left: $(left)"
  umount tree/a/m && umount tree || fail "named mount point: unmounting"
done

# Once nothing is mounted the tree goes whole.
"$P" -E remove_directory tree || fail "the tree without mounts"
[ -e tree ] && fail "the tree without mounts stayed"
exit 0
EOF
sandbox_run inner.sh find sort tr diff grep
