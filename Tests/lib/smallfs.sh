# Small file systems for the cases that need a full disk or a read-only
# directory; sourced by shell tests.  Needs WORK.  Every file system mounted
# here is unmounted when the case's shell exits, and goes with the case's
# namespace in any event.

fail() { echo "FAIL: $*"; exit 1; }

# The case runs confined, started again by the first lines here: as the
# unprivileged user nobody, in a user and mount namespace of its own where
# it may mount, but where it writes on the host only what nobody may, its
# own working folder.  Sourcing must come before the case does anything.
if [ "${SMALLFS_CONFINED:-}" != "$WORK" ]; then
  command -v unshare >/dev/null 2>&1 || { echo "SKIP: no unshare"; exit 77; }
  _as=
  if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null 2>&1 || { echo "SKIP: no setpriv"; exit 77; }
    chown -R nobody:nogroup "$WORK" || fail "handing the working folder over"
    _as="setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all"
  fi
  $_as unshare -r -m --propagation private true 2>/dev/null ||
    { echo "SKIP: no user namespace with its own mounts here"; exit 77; }
  SMALLFS_CONFINED=$WORK HOME=$WORK TMPDIR=$WORK exec $_as \
    unshare -r -m --propagation private sh "$0" "$@"
fi
# Refuses to run where the host's root folder can be written.
if (: >/.smallfs-probe) 2>/dev/null; then
  rm -f /.smallfs-probe
  fail "not confined: the root folder is writable; refusing to run"
fi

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

# smallfs_resize DIR SIZE: gives the file system mounted on DIR the new
# SIZE, keeping what it holds.  The options of the first mount are not read
# again: their owner is one the namespace cannot name.
smallfs_resize() {
  mount --options-source=disable -o remount,size="$2" "$1"
}

# smallfs_fill DIR: fills the file system holding DIR to the last block.
smallfs_fill() {
  dd if=/dev/zero of="$1/.filler" bs=4096 2>/dev/null
  return 0
}
