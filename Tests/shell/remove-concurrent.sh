# Two removals of one tree at once (two rules of a parallel make, two jobs
# sharing a folder) both succeed: an entry the other one took first counts
# as removed, and file(REMOVE_RECURSE) lets its script go on.  Pairs of
# plimo -E remove_directory, of scripts and of one of each race over a
# fresh tree, round after round; then a shim takes the entry away at each
# step of one removal, exactly before the call (or just after the open of
# a folder, before its listing), so that every step meets its entry gone.
# Runs in a sandbox, as every removal case does.
. "$SRC/../lib/sandbox.sh"
command -v gcc >/dev/null 2>&1 || { echo "SKIP: no gcc"; exit 77; }
cat >shim.c <<'EOF'
#define _GNU_SOURCE
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

/* The first time the program calls GONE_WHEN (unlink, rmdir, open, opened
   or statx) on a name that is GONE_AT or ends in "/" GONE_AT, that entry
   (or GONE_PATH, when set) and all below it are removed, as another
   removal would, and /work/acted made; "opened" removes it once the open
   returned. */
static int acted;

static int removeOne(const char* path, const struct stat* st, int kind,
                     struct FTW* ftw)
{
  (void)st;
  (void)ftw;
  return syscall(SYS_unlinkat, AT_FDCWD, path,
                 kind == FTW_DP ? AT_REMOVEDIR : 0);
}

static void takeAway(int at, const char* name, const char* when)
{
  const char* want = getenv("GONE_WHEN");
  const char* gone = getenv("GONE_AT");
  if (acted || !want || !gone || strcmp(want, when) != 0) {
    return;
  }
  size_t n = strlen(name);
  size_t m = strlen(gone);
  if (strcmp(name, gone) != 0 &&
      (n <= m || name[n - m - 1] != '/' || strcmp(name + n - m, gone) != 0)) {
    return;
  }
  acted = 1;
  char path[4096];
  if (getenv("GONE_PATH")) {
    snprintf(path, sizeof path, "%s", getenv("GONE_PATH"));
  } else if (at == AT_FDCWD) {
    snprintf(path, sizeof path, "%s", name);
  } else {
    snprintf(path, sizeof path, "/proc/self/fd/%d/%s", at, name);
  }
  if (nftw(path, removeOne, 16, FTW_DEPTH | FTW_PHYS) != 0) {
    abort();
  }
  close(syscall(SYS_openat, AT_FDCWD, "/work/acted", O_CREAT | O_WRONLY,
                0644));
}

static int shimOpen(int at, const char* name, int flags, mode_t mode)
{
  if (flags & O_DIRECTORY) {
    takeAway(at, name, "open");
  }
  int fd = syscall(SYS_openat, at, name, flags, mode);
  if (fd >= 0 && (flags & O_DIRECTORY)) {
    takeAway(at, name, "opened");
  }
  return fd;
}
#include "open-shim.h"

int unlinkat(int at, const char* name, int flags)
{
  takeAway(at, name, (flags & AT_REMOVEDIR) ? "rmdir" : "unlink");
  return syscall(SYS_unlinkat, at, name, flags);
}

int statx(int at, const char* name, int flags, unsigned mask,
          struct statx* sx)
{
  takeAway(at, name, "statx");
  return syscall(SYS_statx, at, name, flags, mask, sx);
}
EOF
gcc -shared -fPIC -I "$SRC/../lib" -o gone.so shim.c || { echo "FAIL: building the shim"; exit 1; }
SANDBOX_SETUP='cp gone.so "$SANDBOX_ROOT/work/"'

cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
# tree: T with 40 folders of 30 files and a folder of 10 more each.
tree() {
  rm -rf T && mkdir T || fail "making T"
  i=0
  while [ $i -lt 40 ]; do
    d=T/d$(printf %03d $i)
    mkdir -p $d/sub && (cd $d && touch f000 f001 f002 f003 f004 f005 f006 \
      f007 f008 f009 f010 f011 f012 f013 f014 f015 f016 f017 f018 f019 f020 \
      f021 f022 f023 f024 f025 f026 f027 f028 f029 &&
      cd sub && touch g0 g1 g2 g3 g4 g5 g6 g7 g8 g9) || fail "making $d"
    i=$((i + 1))
  done
}
printf 'file(REMOVE_RECURSE T)\nmessage(STATUS "went on")\n' >rm.plimo
# removal tool|script N: one removal, its output in out.N and err.N.
removal() {
  if [ $1 = tool ]; then
    "$P" -E remove_directory T >out.$2 2>err.$2
  else
    "$P" -P rm.plimo >out.$2 2>err.$2
  fi
}
# succeeded tool|script N CASE
succeeded() {
  [ -s err.$2 ] && fail "$3: $1 told: $(cat err.$2)"
  if [ $1 = script ]; then
    [ "$(cat out.$2)" = "-- went on" ] || fail "$3: the script stopped: $(cat out.$2)"
  fi
}

for pair in "tool tool" "script script" "tool script"; do
  set -- $pair
  round=0
  while [ $round -lt 10 ]; do
    tree
    removal $1 1 & first=$!
    removal $2 2 & second=$!
    wait $first; rc1=$?
    wait $second; rc2=$?
    case="$pair, round $round"
    [ $rc1 = 0 ] && [ $rc2 = 0 ] || fail "$case: rc $rc1 $rc2: $(cat err.1 err.2)"
    succeeded $1 1 "$case"
    succeeded $2 2 "$case"
    [ -e T ] && fail "$case: T stayed"
    round=$((round + 1))
  done
done

# deep: T as a chain of 60 folders, deeper than the walk keeps open, with
# a file at the bottom; taken whole from there, the walk climbs back
# through folders that are gone.
deep() {
  d=T
  i=0
  while [ $i -lt 60 ]; do d=$d/c; i=$((i + 1)); done
  rm -rf T && mkdir -p $d && touch $d/bottom || fail "making the deep T"
}

# how | tree | step | at the name | what the other removal takes first
# there (- for that entry)
while read -r how shape when at gone; do
  case="$how, $shape tree, $gone gone at the $when of $at"
  $shape
  rm -f acted
  [ $gone = - ] && unset GONE_PATH || export GONE_PATH=/work/$gone
  GONE_WHEN=$when GONE_AT=$at \
    ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=/work/gone.so removal $how 1
  rc=$?
  [ -e acted ] || fail "$case: the shim did not act"
  [ $rc = 0 ] || fail "$case: rc $rc: $(cat err.1)"
  succeeded $how 1 "$case"
  [ -e T ] && fail "$case: T stayed"
done <<'CASES'
tool tree unlink f011 -
tool tree rmdir d005 -
tool tree open d005 -
tool tree opened d005 -
tool tree statx d005 -
tool tree open sub -
tool deep unlink bottom T
tool tree open T -
tool tree opened T -
tool tree rmdir T -
script tree unlink f011 -
script tree statx d005 -
script tree rmdir T -
CASES
exit 0
EOF
sandbox_run inner.sh
