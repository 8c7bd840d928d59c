# A library opened on first use that cannot be mapped for want of memory
# ends the program as every shortage does: the message that names the
# command line, status 1, and no temporary left (the package file, the
# install script's scratch tree that a thread removes, a partial
# download).  A shim the test builds takes all the room a limit leaves
# while the loader runs, so that the loader itself fails.  A library that
# is really missing, on a file system that forbids running code or broken
# ends the program with the loader's reason and status 127, under a limit
# of memory or none, in a sandbox that holds no libarchive and no libcurl
# but where they are put, and leaves no temporary file either.  Nor does
# libarchive's own exit when it runs out of memory.
. "$SRC/../lib/kesto.sh"
. "$SRC/../lib/sandbox.sh"
command -v gcc >/dev/null 2>&1 || { echo "SKIP: no gcc"; exit 77; }
ldd "$K" | grep -q libasan &&
  { echo "SKIP: the address sanitizer reserves more than the limit"; exit 77; }
cat >shim.c <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <sys/mman.h>

void* dlopen(const char* name, int flags)
{
  static void* (*real)(const char*, int);
  void* held[64];
  size_t sizes[64];
  int n = 0;
  if (!real) {
    real = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
  }
  for (size_t s = (size_t)1 << 40; s >= 4096 && n < 64;) {
    void* p = mmap(NULL, s, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
      s /= 2;
    } else {
      held[n] = p;
      sizes[n++] = s;
    }
  }
  void* h = real(name, flags);
  while (n-- > 0) {
    munmap(held[n], sizes[n]);
  }
  return h;
}
EOF
gcc -shared -fPIC -o shim.so shim.c -ldl || fail "building the shim"

kesto_root
kesto_tree tree
printf 'file(WRITE "${PLIMO_INSTALL_PREFIX}/share/doc/script.txt" "s\\n")\n' >install.plimo
kesto_config script.plimo "$WORK/tree" <<CFG
set(KESTO_PACKAGE_DIRECTORY "$WORK/run")
set(KESTO_INSTALL_SCRIPT "$WORK/install.plimo")
CFG
echo "a file" >f
printf 'file(DOWNLOAD "file://%s/f" "%s/run/got.txt")\n' "$WORK" "$WORK" >download.plimo
printf '%s\n' 'set(VARDO_DROP_SITE 127.0.0.1:1)' 'set(VARDO_DROP_LOCATION /submit)' \
  "vardo_submit(BUILD $WORK FILES $WORK/f)" >submit.plimo

# program | arguments | what the run folder holds after, besides the staged
# tree.  Each run is made again without the shim, which must succeed.
while IFS='|' read -r prog args kept; do
  rm -rf run && mkdir run
  (cd run && ulimit -v 400000 &&
    LD_PRELOAD=$WORK/shim.so exec "$PLIMO_BIN/$prog" $args) >out 2>err
  rc=$?
  kesto_ended_short "$prog $args" "$PLIMO_BIN/$prog $args" run "$kept"
  [ "$prog" = vardo ] && continue
  (cd run && "$PLIMO_BIN/$prog" $args) >out 2>err || fail "$prog $args without the shim: $(cat err)"
done <<TABLE
plimo|-E tar cf o.tar $WORK/f|
plimo|-P $WORK/download.plimo|
kesto|--config $WORK/script.plimo -G TBZ2|./_Kesto_Packages ./_Kesto_Packages/TBZ2 ./_Kesto_Packages/TBZ2/demo-1.0 
vardo|-S $WORK/submit.plimo|
TABLE

# libarchive ends the process itself when its own strings find no memory:
# a shim refuses every reallocation libarchive asks for.
cat >fatal.c <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <string.h>

void* realloc(void* p, size_t n)
{
  static void* (*real)(void*, size_t);
  Dl_info info;
  if (!real) {
    real = (void* (*)(void*, size_t))dlsym(RTLD_NEXT, "realloc");
  }
  if (dladdr(__builtin_return_address(0), &info) && info.dli_fname &&
      strstr(info.dli_fname, "libarchive")) {
    errno = ENOMEM;
    return NULL;
  }
  return real(p, n);
}
EOF
gcc -shared -fPIC -o fatal.so fatal.c -ldl || fail "building the fatal shim"
kesto_config tgz.plimo "$WORK/tree" <<CFG
set(KESTO_PACKAGE_DIRECTORY "$WORK/run")
CFG
# program | arguments | what the run folder holds after
while IFS='|' read -r prog args kept; do
  rm -rf run && mkdir run
  (cd run && LD_PRELOAD=$WORK/fatal.so exec "$PLIMO_BIN/$prog" $args) >out 2>err
  rc=$?
  [ "$rc" = 1 ] && grep -qx "Fatal Internal Error in libarchive: Out of memory" err ||
    fail "libarchive's exit: $prog $args: status $rc: $(cat err)"
  left=$(cd run && find . ! -name . ! -path "./_Kesto_Packages/*/demo-1.0/*" | LC_ALL=C sort | tr '\n' ' ')
  [ "$left" = "$kept" ] || fail "libarchive's exit: $prog $args: left: $left"
done <<TABLE
plimo|-E tar cfz out.tgz $WORK/f|
kesto|--config $WORK/tgz.plimo -G TGZ|./_Kesto_Packages ./_Kesto_Packages/TGZ ./_Kesto_Packages/TGZ/demo-1.0 
TABLE

# The sandbox gets kesto beside plimo, and libarchive in folders of its
# own: /exec with the libraries it needs, /noexec on a file system that
# forbids running code, /broken a file that is no library, /huge a copy
# whose last segment asks for a PiB of memory.
archive=$(ldconfig -p 2>/dev/null | sed -n 's/^[[:space:]]*libarchive\.so\.13 (.*) => //p' | head -n 1)
[ -n "$archive" ] || fail "no libarchive.so.13 in the loader's cache"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: no python3"; exit 77; }
python3 - "$archive" huge.so <<'EOF' || fail "writing the huge library"
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
if data[4:6] != b"\x02\x01":
    sys.exit("not a 64-bit little-endian library")
phoff, = struct.unpack_from("<Q", data, 0x20)
size, count = struct.unpack_from("<HH", data, 0x36)
loads = [phoff + i * size for i in range(count)
         if struct.unpack_from("<I", data, phoff + i * size)[0] == 1]
struct.pack_into("<Q", data, loads[-1] + 40, 1 << 50)
open(sys.argv[2], "wb").write(data)
EOF
SANDBOX_SETUP='
  sandbox_copy "$SANDBOX_ROOT" "$PLIMO_BIN/kesto" && mv "$SANDBOX_ROOT$PLIMO_BIN/kesto" "$SANDBOX_ROOT/plimo/bin/" &&
  mkdir -p "$SANDBOX_ROOT/exec" "$SANDBOX_ROOT/noexec" "$SANDBOX_ROOT/broken" "$SANDBOX_ROOT/huge" &&
  cp huge.so "$SANDBOX_ROOT/huge/libarchive.so.13" &&
  mount -t tmpfs -o size=16m,noexec noexec "$SANDBOX_ROOT/noexec" &&
  cp -L "$archive" "$SANDBOX_ROOT/noexec/libarchive.so.13" &&
  cp -L "$archive" "$SANDBOX_ROOT/exec/libarchive.so.13" &&
  for lib in $(ldd "$archive" | sed -n "s|.*=> \(/[^ ]*\).*|\1|p"); do
    cp -L "$lib" "$SANDBOX_ROOT/exec/" || exit 1
  done &&
  echo "no library" >"$SANDBOX_ROOT/broken/libarchive.so.13"'
export archive
cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
K=/plimo/bin/kesto
echo "a file" >f
printf 'file(DOWNLOAD "file:///work/f" "/work/got.txt")\n' >download.plimo
mkdir -p tree/bin && echo x >tree/bin/tool
printf '%s\n' 'set(KESTO_PACKAGE_NAME demo)' 'set(KESTO_PACKAGE_VERSION 1.0)' \
  'set(KESTO_PACKAGE_FILE_NAME demo-1.0)' 'set(KESTO_PACKAGE_DIRECTORY /work/pkg)' \
  'set(KESTO_PACKAGE_DESCRIPTION "A demo.")' 'set(KESTO_INSTALLED_DIRECTORIES "/work/tree;.")' >tgz.plimo
missing="cannot open shared object file: No such file or directory"
# memory limit (KiB) | LD_LIBRARY_PATH | library | program and arguments |
# what the loader says after the library's name
while IFS='|' read -r limit path lib command reason; do
  rm -rf pkg && mkdir pkg
  (ulimit -v "$limit" && LD_LIBRARY_PATH=$path exec $command) >out 2>err
  rc=$?
  [ "$rc" = 127 ] || fail "$limit $path $command: status $rc: $(cat err)"
  [ "$(cat err)" = "error while loading shared libraries: $lib: $reason" ] ||
    fail "$limit $path $command: $(cat err)"
  left=$(find . -name '*.tmp')
  [ -z "$left" ] || fail "$limit $path $command: left $left"
done <<TABLE
unlimited||libarchive.so.13|$P -E tar cfz o.tgz f|libarchive.so.13: $missing
unlimited||libcurl.so.4|$P -P download.plimo|libcurl.so.4: $missing
unlimited||libarchive.so.13|$K --config tgz.plimo -G TGZ|libarchive.so.13: $missing
unlimited|/noexec|libarchive.so.13|$P -E tar cfz o.tgz f|libarchive.so.13: failed to map segment from shared object
400000|/noexec|libarchive.so.13|$P -E tar cfz o.tgz f|libarchive.so.13: failed to map segment from shared object
400000|/noexec|libarchive.so.13|$K --config tgz.plimo -G TGZ|libarchive.so.13: failed to map segment from shared object
400000|/broken|libarchive.so.13|$P -E tar cfz o.tgz f|/broken/libarchive.so.13: file too short
unlimited|/huge|libarchive.so.13|$P -E tar cfz o.tgz f|libarchive.so.13: failed to map segment from shared object
400000|/huge|libarchive.so.13|$P -E tar cfz o.tgz f|libarchive.so.13: failed to map segment from shared object
TABLE
# The same limit leaves room for the library where it may run.
(ulimit -v 400000 && LD_LIBRARY_PATH=/exec exec $P -E tar cfz o.tgz f) >out 2>&1 ||
  fail "the library that may run: $(cat out)"
exit 0
EOF
sandbox_run inner.sh find
