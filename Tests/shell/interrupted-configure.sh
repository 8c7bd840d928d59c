# SIGHUP (a closed terminal), SIGINT or SIGTERM while plimo writes its
# files removes the temporary files being written, and ends plimo by the
# signal.  A shim sends the
# signal at a known moment: when the temporary of the file named is about
# to be renamed into place, with what else is being written still open.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
command -v gcc >/dev/null 2>&1 || { echo "SKIP: no gcc"; exit 77; }
cat >shim.c <<'T'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* A run started in the background of a shell inherits the signal
   ignored, and plimo leaves an ignored signal alone: start from the
   default, as a run from a terminal does, unless $SHIM_KEEP is set. */
__attribute__((constructor)) static void default_disposition(void)
{
  const char* sig = getenv("SHIM_SIGNAL");
  if (sig && !getenv("SHIM_KEEP")) {
    signal(atoi(sig), SIG_DFL);
  }
}

/* rename() of a temporary file whose name holds $SHIM_MATCH first sends
   $SHIM_SIGNAL to the process. */
int rename(const char* from, const char* to)
{
  static int (*real)(const char*, const char*);
  const char* match = getenv("SHIM_MATCH");
  if (match && strstr(from, match) && strstr(from, ".tmp")) {
    kill(getpid(), atoi(getenv("SHIM_SIGNAL")));
  }
  if (!real) {
    real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  }
  return real(from, to);
}
T
gcc -shared -fPIC -o shim.so shim.c -ldl || fail "building the shim"
# A sanitized build would refuse a library loaded before its runtime.
interrupted() {
  sig=$1 match=$2
  shift 2
  ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=$WORK/shim.so \
    SHIM_MATCH=$match SHIM_SIGNAL=$sig "$@"
}

mkdir -p src/sub
printf '%s\n' 'project(P NONE)' 'add_custom_target(a ALL COMMAND echo a)' \
  'add_subdirectory(sub)' >src/PlimoLists.txt
echo 'add_custom_target(c ALL COMMAND echo c)' >src/sub/PlimoLists.txt
# Many more files than plimo notes at once: those written are forgotten.
mkdir many
{
  echo 'project(P NONE)'
  for t in $(seq 40); do echo "add_custom_target(t$t ALL COMMAND echo $t)"; done
} >many/PlimoLists.txt

# signal | the file whose commit it interrupts | the project: in generate
# (build.make while the target's DependInfo.plimo is open too), the cache
# at the end of configure, and the directory information.
while read -r sig name file src; do
  rm -rf b && mkdir b
  (cd b && interrupted $sig "$file" "$P" ../$src >log 2>&1); rc=$?
  [ $rc = $((128 + sig)) ] || fail "$name at $file: status $rc: $(cat b/log)"
  left=$(find b -name '*.tmp*')
  [ -z "$left" ] || fail "$name at $file: left $left"
  # The tree is not held: the next configure runs.
  (cd b && "$P" ../$src >log 2>&1) || fail "$name at $file: again: $(cat b/log)"
done <<'CASES'
2 SIGINT build.make src
15 SIGTERM PlimoCache.txt src
2 SIGINT Makefile2 src
15 SIGTERM PlimoDirectoryInformation.plimo src
2 SIGINT t40.dir/build.make many
15 SIGTERM Makefile2 many
1 SIGHUP build.make src
1 SIGHUP PlimoCache.txt src
1 SIGHUP t40.dir/build.make many
CASES

# A script's file(WRITE) over a file it replaces.
echo old >notes.txt
echo 'file(WRITE notes.txt "new")' >write.plimo
interrupted 15 notes.txt "$P" -P write.plimo >log 2>&1; rc=$?
[ $rc = 143 ] || fail "file(WRITE): status $rc: $(cat log)"
[ "$(cat notes.txt)" = old ] || fail "file(WRITE): $(cat notes.txt)"
[ -z "$(find . -name 'notes.txt.*')" ] || fail "file(WRITE): left $(find . -name 'notes.txt.*')"
# Run with SIGHUP ignored (nohup), plimo keeps on and writes the file.
(trap '' HUP && SHIM_KEEP=1 interrupted 1 notes.txt "$P" -P write.plimo >log 2>&1) ||
  fail "file(WRITE) under nohup: $(cat log)"
[ "$(cat notes.txt)" = new ] || fail "file(WRITE) under nohup: $(cat notes.txt)"
exit 0
