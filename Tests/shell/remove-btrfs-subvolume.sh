# A btrfs subvolume has a device number of its own but lies on the same
# mount: it is no mount point, and plimo -E remove_directory and
# file(REMOVE_RECURSE) remove a tree that holds one whole, the subvolume
# with its files included.  A file system of another mount in the same
# tree still stays.  Runs in a sandbox, with the file system mounted
# there before it starts.
. "$SRC/../lib/sandbox.sh"
fail() { echo "FAIL: $*"; exit 1; }
command -v mkfs.btrfs >/dev/null 2>&1 && command -v btrfs >/dev/null 2>&1 ||
  { echo "SKIP: no btrfs-progs"; exit 77; }
truncate -s 128M fs.img && mkfs.btrfs -q fs.img >/dev/null 2>&1 || fail "making the file system"
SANDBOX_SETUP='mkdir "$SANDBOX_ROOT/work/mnt" && mount -o loop fs.img "$SANDBOX_ROOT/work/mnt" 2>/dev/null ||
  { echo "SKIP: cannot mount a loop device here"; exit 77; }'

cat >inner.sh <<'EOF2'
fail() { echo "FAIL: $*"; exit 1; }
# prepare: mnt/tree/a/sub, a subvolume with a file and a folder of files.
prepare() {
  mkdir -p mnt/tree/a && touch mnt/tree/top &&
    btrfs subvolume create mnt/tree/a/sub >/dev/null &&
    mkdir mnt/tree/a/sub/d && touch mnt/tree/a/sub/f mnt/tree/a/sub/d/g || fail "making the tree"
  [ "$(stat -c %d mnt/tree/a)" != "$(stat -c %d mnt/tree/a/sub)" ] || fail "the subvolume has the tree's device"
}
prepare
"$P" -E remove_directory mnt/tree >out 2>err || fail "remove_directory: $(cat err)"
[ -e mnt/tree ] && fail "remove_directory left: $(find mnt/tree)"
prepare
echo 'file(REMOVE_RECURSE mnt/tree)' >rm.plimo
"$P" -P rm.plimo >out 2>err || fail "REMOVE_RECURSE: $(cat err)"
[ -e mnt/tree ] && fail "REMOVE_RECURSE left: $(find mnt/tree)"
# Another file system mounted in the subvolume stays.
prepare
mkdir mnt/tree/a/sub/m && mount -t tmpfs none mnt/tree/a/sub/m && touch mnt/tree/a/sub/m/keep ||
  fail "mounting below the subvolume"
"$P" -E remove_directory mnt/tree >out 2>err && fail "remove_directory with a mount below succeeded"
[ "$(find mnt/tree | LC_ALL=C sort | tr '\n' ' ')" = "mnt/tree mnt/tree/a mnt/tree/a/sub mnt/tree/a/sub/m mnt/tree/a/sub/m/keep " ] ||
  fail "with a mount below left: $(find mnt/tree)"
umount mnt/tree/a/sub/m && umount mnt
EOF2
sandbox_run inner.sh btrfs find sort tr stat
