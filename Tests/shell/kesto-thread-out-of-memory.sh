# Memory running out on one of kesto's own threads, the one that
# compresses a gzip archive or the one that removes a scratch tree, ends
# kesto as it does on its main thread: the message that names the command
# line, status 1, no abort, and no temporary file left.  A shim the test
# builds refuses every allocation on a thread other than the main one, or
# with SHIM_LARGE set only the large ones, such as a directory's listing.
. "$SRC/../lib/kesto.sh"
command -v gcc >/dev/null 2>&1 || { echo "SKIP: no gcc"; exit 77; }
ldd "$K" | grep -q libasan &&
  { echo "SKIP: the address sanitizer takes the allocations itself"; exit 77; }
cat >shim.c <<'EOF'
#define _GNU_SOURCE
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

static int refused(size_t n)
{
  if (syscall(SYS_gettid) == getpid()) {
    return 0;
  }
  if (getenv("SHIM_LARGE") && n < 16384) {
    return 0;
  }
  errno = ENOMEM;
  return 1;
}

void* malloc(size_t n) { return refused(n) ? NULL : __libc_malloc(n); }
void* calloc(size_t n, size_t m) { return refused(n * m) ? NULL : __libc_calloc(n, m); }
void* realloc(void* p, size_t n) { return refused(n) ? NULL : __libc_realloc(p, n); }
void* memalign(size_t a, size_t n) { return refused(n) ? NULL : __libc_memalign(a, n); }
void* aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void** p, size_t a, size_t n)
{
  *p = memalign(a, n);
  return *p ? 0 : ENOMEM;
}
EOF
gcc -shared -fPIC -o shim.so shim.c || fail "building the shim"

kesto_root
kesto_tree tree
printf 'file(WRITE "${PLIMO_INSTALL_PREFIX}/share/doc/script.txt" "s\\n")\n' >install.plimo
kesto_config files.plimo "$WORK/tree" </dev/null
kesto_config script.plimo "$WORK/tree" <<CFG
set(KESTO_INSTALL_SCRIPT "$WORK/install.plimo")
CFG

# generator | configuration | what runs on a thread of its own | what pkg
# holds after, besides the staged tree.  TGZ compresses on one: no archive
# is left.  The install script's scratch tree is removed on one, after
# which TBZ2 makes the package on the main thread: the tree goes all the
# same.
while IFS='|' read -r gen cfg threads kept; do
  rm -rf pkg
  LD_PRELOAD=$WORK/shim.so "$K" --config $cfg -G "$gen" >out 2>err
  rc=$?
  kesto_ended_short "$gen ($threads)" "$K --config $cfg -G $gen" pkg "$kept"
  "$K" --config $cfg -G "$gen" >out 2>err || fail "$gen without the shim: $(cat err)"
done <<TABLE
TGZ|files.plimo|compressing|./_Kesto_Packages ./_Kesto_Packages/TGZ ./_Kesto_Packages/TGZ/demo-1.0 
TBZ2|script.plimo|removing|./_Kesto_Packages ./_Kesto_Packages/TBZ2 ./_Kesto_Packages/TBZ2/demo-1.0 ./_Kesto_Packages/TBZ2/demo-1.0.tar.bz2 ./demo-1.0.tar.bz2 
TABLE

# The thread that removes the scratch tree cannot list it, and throws
# nothing: the tree is removed on the main thread, and the package made.
rm -rf pkg
SHIM_LARGE=1 LD_PRELOAD=$WORK/shim.so "$K" --config script.plimo -G TBZ2 >out 2>err ||
  fail "a listing refused on the thread: $(cat err)"
[ ! -s err ] || fail "a listing refused on the thread: $(cat err)"
left=$(cd pkg && find . ! -name . ! -path "./_Kesto_Packages/TBZ2/demo-1.0/*" | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "./_Kesto_Packages ./_Kesto_Packages/TBZ2 ./_Kesto_Packages/TBZ2/demo-1.0 ./_Kesto_Packages/TBZ2/demo-1.0.tar.bz2 ./demo-1.0.tar.bz2 " ] ||
  fail "a listing refused on the thread: left: $left"
exit 0
