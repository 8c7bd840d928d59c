# Damaged or odd dependency files, and a header gone at its scan.
# - A "#scanned" time of 11 or 12 digits before the point, or a block
#   without its dependees: no scan time, no list; the object is scanned
#   again, and a header a changed header now includes is listed.
# - A depend.internal cut inside a dependee's path, where what is left
#   names an existing folder: the cut block is no block, and is scanned.
# - An include cache cut after a line end within its header lines, of one
#   line, or cut within a record: no cache, so the headers are read again
#   and the cache written whole.
# - A block written by hand for a file of the generate step with a
#   dependee that is not there: the file is no object, and stays.
# - A header dated after 2262 that gains an include: the list names it,
#   and the build goes on with no report of the sanitizers' (make
#   SANITIZE=1 check runs this too).
# - A FIFO in place of C.includecache (the build goes on and replaces it)
#   or of DependInfo.plimo (make ends): make waits for no writer.
# - A header there at the check and gone when the scan opens it (a shim
#   fails the first open of it in the depend step): there again, it is
#   listed, and its change builds again.
. "$SRC/../../lib/depends.sh"

# The fixture: main.c prints H of h.h.
damaged_fixture() {
  S=$PWD/src
  mkdir "$S"
  printf 'plimo_minimum_required(VERSION 2.8)\nproject(Damaged C)\nadd_executable(prog main.c)\n' \
    >"$S/PlimoLists.txt"
  printf '#include "h.h"\n#include <stdio.h>\nint main(void) { printf("%%d\\n", H); return 0; }\n' \
    >"$S/main.c"
  echo '#define H 1' >"$S/h.h"
  project_configure_dir "$S" "$CASE/build"
  project_make
  expect "first build" 1
  D=PlimoFiles/prog.dir
}

# h.h gains an include of n.h; then n.h changes.
new_include_steps() {
  tick
  printf '#include "n.h"\n#define H N\n' >"$S/h.h"
  echo '#define N 2' >"$S/n.h"
  project_make
  expect "a new include" 2
  tick
  echo '#define N 3' >"$S/n.h"
  project_make
  expect "the new include changed" 3
  project_noop "the new include changed"
}

damaged_case() {
  damaged_fixture
  case $1 in
    scanned-11|scanned-12)
      digits=99999999999
      [ "$1" = scanned-12 ] && digits=999999999999
      sed -i "s/^#scanned .*/#scanned $digits.000000000/" "$D/depend.internal"
      grep -q "^#scanned $digits\." "$D/depend.internal" || fail "no time to damage"
      new_include_steps ;;
    no-dependees)
      sed -i '/^ /d' "$D/depend.internal"
      new_include_steps ;;
    cut-in-path)
      # The folder of the headers older than the scan, n.h there already.
      echo '#define N 0' >"$S/n.h"
      tick
      touch "$S/main.c"
      project_make
      cut=$(grep -n "^ $S/h.h\$" "$D/depend.internal" | cut -d: -f1)
      [ -n "$cut" ] || fail "no line to cut"
      head -n "$((cut - 1))" "$D/depend.internal" >cut.txt
      printf ' %s' "$S" >>cut.txt
      cp cut.txt "$D/depend.internal"
      new_include_steps ;;
    cache-header|cache-line|cache-record)
      case $1 in
        cache-header) head -n 3 "$D/C.includecache" >cache.txt ;;
        cache-line) echo x >cache.txt ;;
        cache-record)
          # h.h includes n.h; its record cut after the line of its file.
          printf '#include "n.h"\n#define H N\n' >"$S/h.h"
          echo '#define N 2' >"$S/n.h"
          project_make
          expect "h.h includes n.h" 2
          awk -v h="$S/h.h" '{ print } p && $0 == h { getline; print; exit }
            { p = ($0 == "") }' "$D/C.includecache" >cache.txt
          [ "$(tail -n 2 cache.txt | head -n 1)" = "$S/h.h" ] ||
            fail "no record of h.h: $(cat "$D/C.includecache")" ;;
      esac
      cp cache.txt "$D/C.includecache"
      # The lists scanned again with their objects there, through the
      # cache.
      project_make depend
      project_make
      grep -q '^#IncludeRegexTransform: $' "$D/C.includecache" &&
        [ -z "$(tail -c 2 "$D/C.includecache" | tr -d '\n')" ] ||
        fail "the cache not written whole: $(cat "$D/C.includecache")"
      if [ "$1" = cache-record ]; then
        tick
        echo '#define N 3' >"$S/n.h"
        project_make
        expect "the include of a cut record changed" 3
      else
        new_include_steps
      fi ;;
    own-*)
      file=$D/${1#own-}
      [ -f "$file" ] || fail "no $file"
      sed -i '/^#end$/d' "$D/depend.internal"
      printf '%s\n#scanned 1.000000000\n %s\n#end\n' "$file" "$S/none.h" \
        >>"$D/depend.internal"
      tick
      echo '#define H 9' >"$S/h.h"
      project_make
      [ -f "$file" ] || fail "$file removed"
      expect "a block for a file of the generate step" 9 ;;
    after-2262)
      tick
      printf '#include "n.h"\n#define H N\n' >"$S/h.h"
      echo '#define N 4' >"$S/n.h"
      touch -d '2300-01-01' "$S/h.h"
      project_make
      ! grep 'runtime error' make.raw || fail "a sanitizer's report"
      expect "a header after 2262" 4
      grep -q "^$D/main.c.o: .*$S/n.h" "$D/depend.make" ||
        fail "the include of the header after 2262 not listed: $(cat "$D/depend.make")" ;;
    fifo-includecache)
      rm "$D/C.includecache"
      mkfifo "$D/C.includecache"
      tick
      echo '#define H 5' >"$S/h.h"
      timeout 60 make >make.raw 2>&1 || fail "over a FIFO: $(tail -n 5 make.raw)"
      [ -f "$D/C.includecache" ] && [ ! -p "$D/C.includecache" ] ||
        fail "the FIFO not replaced"
      expect "a FIFO for the include cache" 5
      project_noop "a FIFO for the include cache" ;;
    fifo-dependinfo)
      rm "$D/DependInfo.plimo"
      mkfifo "$D/DependInfo.plimo"
      tick
      echo '#define H 6' >"$S/h.h"
      timeout 60 make >make.raw 2>&1
      [ $? != 124 ] || fail "make waits on a FIFO for DependInfo.plimo" ;;
    gone-at-scan)
      gcc -shared -fPIC -I "$SRC/../../lib" -o vanish.so "$WORK/vanish.c" ||
        fail "building the shim"
      tick
      echo '#define H 7' >"$S/h.h"
      # Under the address sanitizer its runtime comes first.
      pre=$(ldd "$PLIMO_BIN/plimo" | awk '/libasan/ { print $3 }')
      VANISH=$S/h.h VANISH_MARK=$PWD/vanished ASAN_OPTIONS=detect_leaks=0 \
        LD_PRELOAD="${pre:+$pre }$PWD/vanish.so" project_make
      [ -f vanished ] || fail "the shim did not act"
      expect "the header unreadable at its scan" 7
      tick
      echo '#define H 8' >"$S/h.h"
      project_make
      expect "the header changed after it" 8
      project_noop "the header changed after it" ;;
  esac
}

# In the depend step only, the first open of $VANISH fails with ENOENT;
# $VANISH_MARK is made when it did.
cat >"$WORK/vanish.c" <<'EOF'
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static int dependStep = -1;

static int inDependStep(void)
{
  if (dependStep < 0) {
    char args[8192];
    int fd = syscall(SYS_openat, AT_FDCWD, "/proc/self/cmdline", O_RDONLY);
    ssize_t n = fd < 0 ? 0 : read(fd, args, sizeof(args) - 1);
    if (fd >= 0) {
      close(fd);
    }
    dependStep = 0;
    for (ssize_t i = 0; i < n; i += strlen(args + i) + 1) {
      args[n] = 0;
      if (strcmp(args + i, "plimo_depends") == 0) {
        dependStep = 1;
      }
    }
  }
  return dependStep;
}

static int shimOpen(int at, const char* name, int flags, mode_t mode)
{
  const char* path = getenv("VANISH");
  const char* mark = getenv("VANISH_MARK");
  if (path && mark && strcmp(name, path) == 0 && inDependStep() &&
      access(mark, F_OK) != 0) {
    close(syscall(SYS_openat, AT_FDCWD, mark, O_CREAT | O_WRONLY, 0644));
    errno = ENOENT;
    return -1;
  }
  return syscall(SYS_openat, at, name, flags, mode);
}
#include "open-shim.h"
EOF

run_cases damaged_case scanned-11 scanned-12 no-dependees cut-in-path \
  cache-header cache-line cache-record own-flags.make own-build.make \
  own-link.txt own-DependInfo.plimo after-2262 fifo-includecache \
  fifo-dependinfo gone-at-scan
exit 0
