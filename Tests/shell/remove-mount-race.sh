# A mount that appears between a removal's mount test of a folder and its
# open is not entered: the opened folder's mount is compared with its
# parent's, and one that differs stays with what is mounted there and is
# named, as a mount found by the test is.  A shim mounts at tree/a/m just
# before the folder is opened, a folder bound from outside the tree or a
# tmpfs, with statx answering or refused (when the mount ids come from
# /proc/self/fdinfo).  Runs in a sandbox, whose mounts end with it.
. "$SRC/../lib/sandbox.sh"
command -v gcc >/dev/null 2>&1 || { echo "SKIP: no gcc"; exit 77; }
cat >shim.c <<'EOF'
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

/* The first time the program opens a folder named "m", MOUNT_KIND (bind:
   /work/outside/dir; tmpfs: a new one holding "keep") is mounted on
   /work/tree/a/m and /work/acted made; then the open goes on.  With
   STATX_REFUSED set, statx fails with EPERM. */
static int mounted;

static void mountThere(const char* name)
{
  const char* kind = getenv("MOUNT_KIND");
  size_t n = strlen(name);
  if (mounted || !kind || !(strcmp(name, "m") == 0 ||
                            (n > 1 && strcmp(name + n - 2, "/m") == 0))) {
    return;
  }
  mounted = 1;
  const char* at = "/work/tree/a/m";
  if (strcmp(kind, "bind") == 0
        ? mount("/work/outside/dir", at, NULL, MS_BIND, NULL) != 0
        : mount("none", at, "tmpfs", 0, NULL) != 0 ||
          close(syscall(SYS_openat, AT_FDCWD, "/work/tree/a/m/keep",
                        O_CREAT | O_WRONLY, 0644)) != 0) {
    abort();
  }
  close(syscall(SYS_openat, AT_FDCWD, "/work/acted", O_CREAT | O_WRONLY,
                0644));
}

static int shimOpen(int at, const char* name, int flags, mode_t mode)
{
  if (flags & O_DIRECTORY) {
    mountThere(name);
  }
  return syscall(SYS_openat, at, name, flags, mode);
}
#include "open-shim.h"

int statx(int at, const char* name, int flags, unsigned mask,
          struct statx* sx)
{
  if (getenv("STATX_REFUSED")) {
    errno = EPERM;
    return -1;
  }
  return syscall(SYS_statx, at, name, flags, mask, sx);
}
EOF
gcc -shared -fPIC -I "$SRC/../lib" -o mount.so shim.c || { echo "FAIL: building the shim"; exit 1; }
SANDBOX_SETUP='cp mount.so "$SANDBOX_ROOT/work/"'

cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
left() { find tree outside | LC_ALL=C sort | tr '\n' ' '; }
want="outside outside/dir outside/dir/keep tree tree/a tree/a/m tree/a/m/keep "
why="Device or resource busy"

# what is mounted | how | statx
while read -r kind how statx; do
  case="$kind mounted before the open, $how, statx $statx"
  umount tree/a/m 2>/dev/null
  rm -rf tree outside acted
  mkdir -p tree/a/m tree/a/deeper tree/b outside/dir &&
    touch tree/top tree/a/f tree/a/deeper/g tree/b/h outside/dir/keep || fail "making the tree"
  [ $statx = refused ] && export STATX_REFUSED=1 || unset STATX_REFUSED
  export MOUNT_KIND=$kind ASAN_OPTIONS=verify_asan_link_order=0
  if [ $how = tool ]; then
    LD_PRELOAD=/work/mount.so "$P" -E remove_directory tree >out 2>err
    rc=$?
    printf '%s\n' 'Error removing directory "tree".' "Could not remove \"tree/a/m\": $why"
  else
    echo 'file(REMOVE_RECURSE tree)' >rm.plimo
    LD_PRELOAD=/work/mount.so "$P" -P rm.plimo >out 2>err
    rc=$?
    printf 'Plimo Error at rm.plimo:1 (file):\n  file REMOVE_RECURSE failed to remove\n\n    %s\n\n  because: %s\n\n\n\n' \
      "$PWD/tree/a/m" "$why"
  fi >want.err
  diff want.err err || fail "$case: message"
  [ -e acted ] || fail "$case: the shim mounted nothing"
  [ $rc = 1 ] || fail "$case: rc $rc"
  [ "$(left)" = "$want" ] || fail "$case: left $(left)"
done <<'CASES'
bind tool answered
tmpfs tool answered
bind script answered
bind tool refused
tmpfs tool refused
CASES
exit 0
EOF
sandbox_run inner.sh find sort tr diff
