# A library opened on first use that cannot be mapped for want of memory
# ends the program as every shortage does: the message that names the
# command line, status 1, and no temporary left (the package file, the
# install script's scratch tree that a thread removes, a partial
# download).  A shim the test builds takes all the room a limit leaves
# while the loader runs, so that the loader itself fails.  A library that
# is really missing still ends the program with the loader's reason and
# status 127, in a sandbox that holds no libarchive and no libcurl.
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

cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
echo "a file" >f
printf 'file(DOWNLOAD "file:///work/f" "/work/got.txt")\n' >download.plimo
# library | arguments of plimo
while IFS='|' read -r lib args; do
  "$P" $args >out 2>err
  rc=$?
  [ "$rc" = 127 ] || fail "$args: status $rc: $(cat err)"
  [ "$(cat err)" = "error while loading shared libraries: $lib: $lib: cannot open shared object file: No such file or directory" ] ||
    fail "$args: $(cat err)"
done <<'TABLE'
libarchive.so.13|-E tar cf o.tar f
libcurl.so.4|-P download.plimo
TABLE
exit 0
EOF
sandbox_run inner.sh
