# Where statx is refused (EPERM, as a filtered container answers), the
# mount test of a removal falls back to the mount of each folder in
# /proc/self/fdinfo: a folder bound from the same file system and a tmpfs
# below the tree stay with what is mounted there and are named, the rest
# goes.  Where not even that tells (no /proc), every folder below is kept
# and named as one of which nothing tells whether it is a mount point.
# Runs in a sandbox, with a shim that refuses statx.
. "$SRC/../lib/sandbox.sh"
command -v gcc >/dev/null 2>&1 || { echo "SKIP: no gcc"; exit 77; }
cat >shim.c <<'EOF'
#define _GNU_SOURCE
#include <errno.h>
#include <sys/stat.h>
int statx(int at, const char* name, int flags, unsigned mask, struct statx* sx)
{
  (void)at; (void)name; (void)flags; (void)mask; (void)sx;
  errno = EPERM;
  return -1;
}
EOF
gcc -shared -fPIC -o statx-eperm.so shim.c || { echo "FAIL: building the shim"; exit 1; }
SANDBOX_SETUP='cp statx-eperm.so "$SANDBOX_ROOT/work/"'

cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
# A sanitized build would refuse a library loaded before its runtime.
refused() { ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=/work/statx-eperm.so "$@"; }
refused stat / >/dev/null 2>&1 && fail "the shim does not refuse statx"
left() { find tree outside | LC_ALL=C sort | tr '\n' ' '; }

# kind of mount at tree/a/m | what stays
while read -r kind want; do
  rm -rf tree outside
  mkdir -p tree/a/m tree/a/deeper tree/b outside/dir &&
    touch tree/top tree/a/f tree/a/deeper/g tree/b/h outside/dir/keep || fail "making the tree"
  case $kind in
    bind) mount --bind outside/dir tree/a/m ;;
    tmpfs) mount -t tmpfs none tree/a/m && touch tree/a/m/keep ;;
  esac || { echo "SKIP: cannot mount here"; exit 77; }
  refused "$P" -E remove_directory tree >out 2>err && fail "$kind: remove_directory succeeded"
  printf '%s\n' 'Error removing directory "tree".' \
    'Could not remove "tree/a/m": Device or resource busy' | diff - err || fail "$kind: message"
  [ "$(left)" = "$want " ] || fail "$kind: left $(left)"
  umount tree/a/m || fail "$kind: unmounting"
done <<'CASES'
bind outside outside/dir outside/dir/keep tree tree/a tree/a/m tree/a/m/keep
tmpfs outside outside/dir outside/dir/keep tree tree/a tree/a/m tree/a/m/keep
CASES

# Without /proc nothing tells a folder bound from the same file system
# from a plain one: the folder stays, named as one that nothing tells, the
# files beside it go.  A sanitized plimo reads its options from /proc and
# cannot take the shim there.
for lib in /lib/*/libasan.so* /usr/lib/*/libasan.so*; do
  [ -e "$lib" ] && exit 0
done
umount /proc || fail "unmounting /proc"
why="cannot tell whether it is a mount point"
for how in tool script; do
  rm -rf tree outside
  mkdir -p tree/a && touch tree/top tree/a/f || fail "making the plain tree"
  if [ $how = tool ]; then
    refused "$P" -E remove_directory tree >out 2>err && fail "without /proc: remove_directory succeeded"
    printf '%s\n' 'Error removing directory "tree".' "Could not remove \"tree/a\": $why"
  else
    echo 'file(REMOVE_RECURSE tree)' >rm.plimo
    refused "$P" -P rm.plimo >out 2>err && fail "without /proc: REMOVE_RECURSE succeeded"
    printf 'Plimo Error at rm.plimo:1 (file):\n  file REMOVE_RECURSE failed to remove\n\n    %s\n\n  because: %s\n\n\n\n' \
      "$PWD/tree/a" "$why"
  fi | diff - err || fail "without /proc ($how): message"
  [ "$(left 2>/dev/null)" = "tree tree/a tree/a/f " ] || fail "without /proc ($how): left $(left)"
done
exit 0
EOF
sandbox_run inner.sh find sort tr diff stat
