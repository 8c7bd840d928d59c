# Every file plimo and kesto write through a temporary file beside the
# destination is a new file of their own: a link planted at the name the
# writer was to take (as by one who foresaw it) is passed over for the
# next name, neither followed, written nor removed.  A shim plants a link
# to a victim file at the first temporary name each destination is opened
# at, and puts one in place of a temporary file whose mode is changed by
# its name.  The writers: the generated files and the cache of a configure and a
# reconfigure, configure_file (with and without COPYONLY), file(COPY),
# file(WRITE) over a new and over a private file, the depend step of make,
# `plimo -E copy`, `plimo -E tar` and a kesto package.  As root the runs are
# the user nobody's, who writes only the folders given and the victim.
# An output left as it was gets the input's mode by a descriptor, not
# through a link that stands there.
. "$SRC/../lib/kesto.sh"
P=$PLIMO_BIN/plimo
command -v gcc >/dev/null 2>&1 || { echo "SKIP: no gcc"; exit 77; }
. "$SRC/../lib/nobody.sh"

cat >shim.c <<'T'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "open-shim.h"

/* The first open to write "<destination>.plimo-<...>.tmp" of each
   destination, in a folder that is there, meets a link to $SHIM_VICTIM
   planted at that name just before; each planted name, in full, is
   appended to $SHIM_LOG. */
static char* seen[4096];
static int seenCount;

static int known(const char* name, size_t length)
{
  for (int i = 0; i < seenCount; ++i) {
    if (strlen(seen[i]) == length && strncmp(seen[i], name, length) == 0) {
      return 1;
    }
  }
  return seenCount == 4096;
}

static int shimOpen(int at, const char* name, int flags, mode_t mode)
{
  static int (*real)(int, const char*, int, ...);
  if (!real) {
    real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
  }
  const char* victim = getenv("SHIM_VICTIM");
  const char* tag = strstr(name, ".plimo-");
  size_t n = strlen(name);
  if (victim && tag && n > 4 && strcmp(name + n - 4, ".tmp") == 0 &&
      ((flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT)) &&
      !known(name, (size_t)(tag - name)) &&
      symlinkat(victim, at, name) == 0) {
    seen[seenCount++] = strndup(name, (size_t)(tag - name));
    char cwd[PATH_MAX] = "";
    if (name[0] != '/' && !getcwd(cwd, sizeof cwd)) {
      cwd[0] = '\0';
    }
    int log = real(AT_FDCWD, getenv("SHIM_LOG"),
                   O_WRONLY | O_APPEND | O_CLOEXEC);
    dprintf(log, "%s%s%s\n", cwd, cwd[0] ? "/" : "", name);
    close(log);
  }
  return real(at, name, flags, mode);
}

/* A change of mode by the name of a temporary file finds a link to
   $SHIM_VICTIM put in its place. */
int chmod(const char* name, mode_t mode)
{
  static int (*real)(const char*, mode_t);
  if (!real) {
    real = (int (*)(const char*, mode_t))dlsym(RTLD_NEXT, "chmod");
  }
  const char* victim = getenv("SHIM_VICTIM");
  size_t n = strlen(name);
  if (victim && strstr(name, ".plimo-") && n > 4 &&
      strcmp(name + n - 4, ".tmp") == 0 && unlink(name) == 0) {
    symlink(victim, name);
  }
  return real(name, mode);
}
T
gcc -shared -fPIC -I"$SRC/../lib" -o shim.so shim.c -ldl ||
  fail "building the shim"

printf 'the victim\n' >victim && cp victim victim.orig && give victim
chmod 644 victim
mkdir -p src b c t k pkg && give b c t k pkg
printf '%s\n' 'project(P NONE)' \
  'add_custom_target(a ALL COMMAND echo a)' \
  'configure_file(in.txt out.txt)' \
  'configure_file(in.txt copy.txt COPYONLY)' \
  'file(COPY data.txt DESTINATION ${PLIMO_BINARY_DIR}/copied)' \
  'file(WRITE ${PLIMO_BINARY_DIR}/w.txt "${W}")' >src/PlimoLists.txt
echo 'v=@V@' >src/in.txt
echo data >src/data.txt

# run NAME FOLDER COMMAND...: the command, run in FOLDER, meets the shim,
# which notes the links it plants in planted.NAME.
run() {
  name=$1 dir=$2
  shift 2
  : >"planted.$name" && give "planted.$name"
  (cd "$dir" && $AS env ASAN_OPTIONS=verify_asan_link_order=0 \
    LD_PRELOAD="$WORK/shim.so" SHIM_VICTIM="$WORK/victim" \
    SHIM_LOG="$WORK/planted.$name" "$@") >out 2>err ||
    fail "$name: status $?: $(cat err)"
}
# planted NAME DESTINATION...: after run NAME, each destination is a file
# (not a link) that a planted link was met for; every link planted so far
# is there as it was, the victim is as it was, and no other temporary file
# is left.
planted() {
  name=$1
  shift
  cmp -s victim victim.orig || fail "$name: the victim was written: $(cat victim)"
  [ "$(stat -c %a victim)" = 644 ] || fail "$name: the victim's mode changed"
  for d; do
    grep -q "^$WORK/$d\.plimo-" "planted.$name" ||
      fail "$name: no link planted for $d: $(cat "planted.$name")"
    [ -f "$WORK/$d" ] && [ ! -L "$WORK/$d" ] || fail "$name: $d not written"
  done
  # kesto stages under names that hold "//" and "/./".
  cat planted.* | sed 's|//*|/|g; s|/\./|/|g' | sort >links
  [ -s "planted.$name" ] || fail "$name: no link planted"
  while read -r l; do
    [ -L "$l" ] && [ "$(readlink "$l")" = "$WORK/victim" ] ||
      fail "$name: the planted $l changed"
    dest=${l%%.plimo-*}
    [ ! -L "$dest" ] || fail "$name: $dest is a link"
  done <links
  find b c t k pkg -name '*.plimo-*' | sed "s|^|$WORK/|" | sort >found
  diff links found >diff || fail "$name: $(cat diff)"
}

run configure b "$P" -DV=1 -DW=text ../src
planted configure b/Makefile b/PlimoCache.txt b/out.txt b/copy.txt \
  b/copied/data.txt b/w.txt
[ "$(cat b/out.txt)" = v=1 ] && [ "$(cat b/w.txt)" = text ] ||
  fail "configure: the files hold $(cat b/out.txt b/w.txt)"
# The second time the files stand there: they are replaced, a private
# file keeping its mode.
chmod 600 b/w.txt
echo 'v=@V@ again' >src/in.txt
echo 'more data' >src/data.txt
run reconfigure b "$P" -DV=2 -DW=more .
planted reconfigure b/Makefile b/PlimoCache.txt b/out.txt b/copy.txt \
  b/copied/data.txt b/w.txt
[ "$(cat b/w.txt)" = more ] && [ "$(stat -c %a b/w.txt)" = 600 ] ||
  fail "reconfigure: w.txt holds $(cat b/w.txt), mode $(stat -c %a b/w.txt)"
run make b make
planted make
# An output configure_file leaves as it is gets the input's mode on what
# stands there, which a link to another file with the same text is not.
chmod 664 src/in.txt
printf 'v=2 again\n' >same && cp src/in.txt same.copy && chmod 604 same same.copy
give same same.copy
ln -sf "$WORK/same" b/out.txt && ln -sf "$WORK/same.copy" b/copy.txt
(cd b && $AS "$P" .) >out 2>err || fail "same text: $(cat err)"
[ "$(stat -c %a same) $(stat -c %a same.copy)" = "604 604" ] ||
  fail "same text: the mode went through the link: $(stat -c %a same same.copy)"
rm b/out.txt b/copy.txt
run copy c "$P" -E copy "$WORK/src/data.txt" "$WORK/c"
planted copy c/data.txt
run tar src "$P" -E tar cf "$WORK/t/a.tar" data.txt
planted tar t/a.tar
tar -tf t/a.tar >/dev/null || fail "tar: unreadable"

kesto_root
kesto_tree tree
kesto_config k/cfg.plimo "$WORK/tree" </dev/null
run kesto k "$K" --config cfg.plimo -G TGZ
planted kesto pkg/demo-1.0.tar.gz
tar -tzf pkg/demo-1.0.tar.gz >/dev/null || fail "kesto: package unreadable"
exit 0
