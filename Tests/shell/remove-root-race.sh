# A removal judges the directory it opens, not the name that led there: a
# folder on the way swapped for a link to /tmp just before the open makes
# "T/l/.." the root, which plimo -E remove_directory and
# file(REMOVE_RECURSE) refuse as they refuse "/"; a folder on the way
# swapped for a link just before the emptied folder itself goes leaves
# alone the folder of that name the link leads to.  A shim the test builds
# makes each swap at that moment.  Runs in a sandbox: a fault here would
# empty its root.
. "$SRC/../lib/sandbox.sh"
command -v gcc >/dev/null 2>&1 || { echo "SKIP: no gcc"; exit 77; }
cat >shim.c <<'EOF'
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

/* The first time the program opens (SWAP_WHEN=open) or removes a folder
   (SWAP_WHEN=rmdir) by a name that ends in SWAP_AT, the folder SWAP_DIR
   becomes SWAP_DIR.away and SWAP_DIR a link to SWAP_TO; then the call
   goes on. */
static int swapped;

static void swap(const char* name, const char* when)
{
  const char* want = getenv("SWAP_WHEN");
  const char* at = getenv("SWAP_AT");
  const char* dir = getenv("SWAP_DIR");
  const char* to = getenv("SWAP_TO");
  size_t n = strlen(name);
  if (swapped || !want || !at || !dir || !to || strcmp(want, when) != 0 ||
      n < strlen(at) || strcmp(name + n - strlen(at), at) != 0) {
    return;
  }
  swapped = 1;
  char away[4096];
  snprintf(away, sizeof away, "%s.away", dir);
  if (rename(dir, away) != 0 || symlink(to, dir) != 0) {
    abort();
  }
}

static int shimOpen(int at, const char* name, int flags, mode_t mode)
{
  swap(name, "open");
  return syscall(SYS_openat, at, name, flags, mode);
}
#include "open-shim.h"

int rmdir(const char* name)
{
  swap(name, "rmdir");
  return syscall(SYS_unlinkat, AT_FDCWD, name, AT_REMOVEDIR);
}

int unlinkat(int at, const char* name, int flags)
{
  if (flags & AT_REMOVEDIR) {
    swap(name, "rmdir");
  }
  return syscall(SYS_unlinkat, at, name, flags);
}
EOF
gcc -shared -fPIC -I "$SRC/../lib" -o swap.so shim.c || { echo "FAIL: building the shim"; exit 1; }
SANDBOX_SETUP='cp swap.so "$SANDBOX_ROOT/work/"'

cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
# A sanitized build would refuse a library loaded before its runtime.
swapping() { ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=/work/swap.so "$@"; }
mkdir -p /top /decoy/victim && touch /top/keep /decoy/keep || fail "making the root"
snapshot() { find / -xdev -path /work -prune -o -print | LC_ALL=C sort; }
snapshot >/work/before
intact() { snapshot | diff /work/before - >/dev/null || fail "$1 changed the root: $(snapshot | diff /work/before -)"; }
why="it is the root of the file system"

# how | argument | swap at the open or the removal of | link to
while read -r how arg when at to; do
  case="$how $arg, swapped at the $when of $at"
  rm -rf T && mkdir -p T/l/victim/sub && touch T/l/victim/f T/l/victim/sub/g || fail "making T"
  export SWAP_WHEN=$when SWAP_AT=$at SWAP_DIR=/work/T/l SWAP_TO=$to
  if [ $how = tool ]; then
    swapping "$P" -E remove_directory "$arg" >out 2>err
  else
    printf 'file(REMOVE_RECURSE "%s")\n' "$arg" >rm.plimo
    swapping "$P" -P rm.plimo >out 2>err
  fi
  rc=$?
  [ -L T/l ] && [ -d T/l.away ] || fail "$case: the shim did not swap"
  intact "$case"
  case $arg in
    */..)
      [ $rc = 1 ] || fail "$case: rc $rc"
      if [ $how = tool ]; then
        printf '%s\n' "Error removing directory \"$arg\"." "Refusing to remove \"$arg\": $why"
      else
        printf 'Plimo Error at rm.plimo:1 (file):\n  file REMOVE_RECURSE failed to remove\n\n    %s\n\n  because: %s\n\n\n\n' "$arg" "$why"
      fi | diff - err || fail "$case: message"
      [ -f T/l.away/victim/sub/g ] || fail "$case: T was emptied" ;;
    *)
      [ $rc = 0 ] || fail "$case: rc $rc: $(cat err)"
      [ -e T/l.away/victim ] && fail "$case: the emptied folder stayed" ;;
  esac
done <<'CASES'
tool T/l/.. open T/l/.. /tmp
script T/l/.. open T/l/.. /tmp
tool T/l/victim rmdir victim /decoy
script T/l/victim rmdir victim /decoy
CASES
exit 0
EOF
sandbox_run inner.sh find sort diff
