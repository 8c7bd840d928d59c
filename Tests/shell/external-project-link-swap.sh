# The download step of ExternalProject resolves the folders above
# SOURCE_DIR once, when it starts, and checks, removes and fills that
# folder only.  A link among them, turned after the step's last check and
# before its removal, to the folder that holds this project, changes
# nothing: the project's sources stay, and the sources land where the link
# led when the step began.  A preloaded shim makes the moment certain: in
# the step's own process, the first call that opens or removes an entry
# named as SOURCE_DIR's last entry, or as the link, turns the link first.
# Shown for an archive, a folder URL and the clearing before a clone.
# Runs in a sandbox: a fault here would remove the project's sources.
. "$SRC/../lib/sandbox.sh"
command -v gcc >/dev/null 2>&1 || { echo "SKIP: no gcc"; exit 77; }
cat >shim.c <<'EOF'
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Armed in a process whose command line holds SWAP_ARM: the first call
   below on a path whose last name is one of SWAP_NAMES (":" between them)
   first points the link SWAP_LINK at SWAP_TO and logs it to SWAP_LOG. */
static int state = -1; /* -1 unknown, 0 idle, 1 armed */

static int armed(void)
{
  if (state < 0) {
    state = 0;
    const char* arm = getenv("SWAP_ARM");
    FILE* f = fopen("/proc/self/cmdline", "r");
    if (arm && f) {
      char buf[8192];
      size_t n = fread(buf, 1, sizeof(buf) - 1, f);
      for (size_t i = 0; i < n; ++i) {
        buf[i] = buf[i] ? buf[i] : ' ';
      }
      buf[n] = 0;
      state = strstr(buf, arm) != NULL;
    }
    if (f) {
      fclose(f);
    }
  }
  return state == 1;
}

static void turn(const char* call, const char* path)
{
  if (!path || !armed()) {
    return;
  }
  const char* base = strrchr(path, '/');
  base = base ? base + 1 : path;
  const char* names = getenv("SWAP_NAMES");
  size_t len = strlen(base);
  int hit = 0;
  for (const char* p = names; p && *p && !hit; p = strchr(p, ':') ? strchr(p, ':') + 1 : "") {
    size_t l = strchr(p, ':') ? (size_t)(strchr(p, ':') - p) : strlen(p);
    hit = l == len && strncmp(p, base, l) == 0;
  }
  if (!hit) {
    return;
  }
  state = 0;
  char fresh[4096];
  snprintf(fresh, sizeof(fresh), "%s.turned", getenv("SWAP_LINK"));
  int ok = symlink(getenv("SWAP_TO"), fresh) == 0 &&
    rename(fresh, getenv("SWAP_LINK")) == 0;
  FILE* log = fopen(getenv("SWAP_LOG"), "a");
  if (log) {
    fprintf(log, "%s before %s %s\n", ok ? "turned" : "cannot turn", call, path);
    fclose(log);
  }
}

#define REAL(name) static __typeof__(name)* real; if (!real) real = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)
#define MODE() mode_t mode = 0; if (flags & (O_CREAT | O_TMPFILE)) { va_list ap; va_start(ap, flags); mode = va_arg(ap, mode_t); va_end(ap); }

int open(const char* path, int flags, ...) { MODE(); REAL(open); turn("open", path); return real(path, flags, mode); }
int open64(const char* path, int flags, ...) { MODE(); REAL(open64); turn("open", path); return real(path, flags, mode); }
int openat(int at, const char* path, int flags, ...) { MODE(); REAL(openat); turn("openat", path); return real(at, path, flags, mode); }
int openat64(int at, const char* path, int flags, ...) { MODE(); REAL(openat64); turn("openat", path); return real(at, path, flags, mode); }
DIR* opendir(const char* path) { REAL(opendir); turn("opendir", path); return real(path); }
int unlink(const char* path) { REAL(unlink); turn("unlink", path); return real(path); }
int unlinkat(int at, const char* path, int flags) { REAL(unlinkat); turn("unlinkat", path); return real(at, path, flags); }
int rmdir(const char* path) { REAL(rmdir); turn("rmdir", path); return real(path); }
int mkdir(const char* path, mode_t mode) { REAL(mkdir); turn("mkdir", path); return real(path, mode); }
int rename(const char* from, const char* to) { REAL(rename); turn("rename", from); turn("rename", to); return real(from, to); }
EOF
gcc -shared -fPIC -o swap.so shim.c -ldl || { echo "FAIL: building the shim"; exit 1; }
# plimo opens libarchive only when it first needs it: ldd does not name it.
LIBARCHIVE=$(ldconfig -p 2>/dev/null | sed -n 's/^[[:space:]]*libarchive\.so\.13 (.*x86-64.*) => //p' | head -n 1)
[ -n "$LIBARCHIVE" ] || LIBARCHIVE=$(gcc -print-file-name=libarchive.so.13)
[ -f "$LIBARCHIVE" ] || { echo "FAIL: no libarchive.so.13"; exit 1; }
export LIBARCHIVE
SANDBOX_SETUP='cp swap.so "$SANDBOX_ROOT/work/" && sandbox_copy "$SANDBOX_ROOT" "$LIBARCHIVE"'

cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
# The project in top/, a folder whose name is SOURCE_DIR's last entry, and
# its build tree beside it; a link for each step, leading to a folder of
# its own, whose old sources the step replaces.
mkdir -p top/proj top/proj-build pkg/pkg folder links || fail "folders"
echo archive >pkg/pkg/from-archive.txt && echo folder >folder/from-folder.txt &&
  (cd pkg && "$P" -E tar czf ../pkg.tar.gz pkg) || fail "the archive"
printf '#!/bin/sh\n[ "$1" = --version ] && echo "git version 2.0.0" && exit 0\nexit 1\n' >git &&
  chmod +x git || fail "git"
for l in a b c; do
  mkdir -p away-$l/proj && echo old >away-$l/proj/old.txt && ln -s ../away-$l links/$l || fail "link $l"
done
cat >top/proj/PlimoLists.txt <<EOT
plimo_minimum_required(VERSION 2.8)
project(swap NONE)
include(ExternalProject)
set(nothing CONFIGURE_COMMAND "" BUILD_COMMAND "" INSTALL_COMMAND "")
ExternalProject_Add(onto_archive URL /work/pkg.tar.gz SOURCE_DIR /work/links/a/proj \${nothing})
ExternalProject_Add(onto_folder URL /work/folder SOURCE_DIR /work/links/b/proj \${nothing})
ExternalProject_Add(onto_clone GIT_REPOSITORY /work/none SOURCE_DIR /work/links/c/proj \${nothing})
EOT
(cd top/proj-build && "$P" -DGIT_EXECUTABLE=/work/git ../proj) >out 2>&1 || fail "configure: $(cat out)"
listing() {
  find top/proj top/proj-build/PlimoCache.txt top/proj-build/Makefile | LC_ALL=C sort
  cat top/proj/PlimoLists.txt
}
listing >before

# step link rc: the step runs, with its exit status rc, its link turned to
# the project's folder at the moment the shim finds; the project stays.
while read -r step link rc; do
  (cd top/proj-build &&
    SWAP_ARM=$step-download.plimo SWAP_LINK=/work/links/$link SWAP_TO=../top \
      SWAP_NAMES=proj:$link SWAP_LOG=/work/swap.log \
      ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=/work/swap.so make $step) >out 2>&1
  [ $? = $rc ] || fail "$step: $(cat out)"
  [ "$(readlink links/$link)" = ../top ] || fail "$step: the link was not turned: $(cat swap.log)"
  listing | diff before - || fail "$step changed the project"
done <<'STEPS'
onto_archive a 0
onto_folder b 0
onto_clone c 2
STEPS
[ "$(grep -c '^turned before ' swap.log)" = 3 ] || fail "the links: $(cat swap.log)"
[ "$(ls away-a/proj)" = from-archive.txt ] || fail "the archive's sources: $(ls -R away-a)"
[ "$(ls away-b/proj)" = from-folder.txt ] || fail "the folder's sources: $(ls -R away-b)"
# The clone fails in the git stand-in, after the clearing.
[ ! -e away-c/proj ] || fail "the clone's SOURCE_DIR stayed: $(ls -R away-c)"
exit 0
EOF
sandbox_run inner.sh make find sort diff grep ls readlink chmod
