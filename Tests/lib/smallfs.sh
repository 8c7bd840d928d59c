# Small file systems for the cases that need a full disk or a read-only
# directory; sourced by shell tests.  Needs WORK.  Every file system mounted
# here is unmounted when the case's shell exits.

fail() { echo "FAIL: $*"; exit 1; }

SMALLFS_MOUNTS=
smallfs_cleanup() {
  for _m in $SMALLFS_MOUNTS; do
    umount "$_m" 2>/dev/null || umount -l "$_m" 2>/dev/null
  done
}
trap smallfs_cleanup EXIT
trap 'exit 2' INT TERM

# smallfs_mount DIR SIZE [OPTION]: mounts a tmpfs of SIZE (as for mount -o
# size=) on $WORK/DIR, with the extra mount option (ro); skips the case only
# when the system refuses the mount itself.
smallfs_mount() {
  mkdir -p "$WORK/$1" || exit 1
  _opts=size=$2${3:+,$3}
  if ! _err=$(mount -t tmpfs -o "$_opts" tmpfs "$WORK/$1" 2>&1); then
    echo "SKIP: mount refused here (needs root and mount rights): $_err"
    exit 77
  fi
  SMALLFS_MOUNTS="$WORK/$1 $SMALLFS_MOUNTS"
}

# smallfs_fill DIR: fills the file system holding DIR to the last block.
smallfs_fill() {
  dd if=/dev/zero of="$1/.filler" bs=4096 2>/dev/null
  return 0
}
