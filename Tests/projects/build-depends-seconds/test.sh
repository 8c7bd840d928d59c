# On a file system that keeps whole seconds, emulated by a library that
# cuts the nanoseconds off every time a program reads: a header written
# again in the second its object was compiled is built again (make takes
# the equal times for up to date), and a source added with an information
# file of the second of the last scan is scanned.  (make itself links a
# program again only for an object of a later second.)
. "$SRC/../../lib/project.sh"
ldd "$PLIMO_BIN/plimo" | grep -q libasan &&
  { echo "SKIP: the address sanitizer must come first among the libraries"; exit 77; }
cat >shim.c <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

static void cut(struct stat* st)
{
  st->st_atim.tv_nsec = st->st_mtim.tv_nsec = st->st_ctim.tv_nsec = 0;
}

#define REAL(name, ...) \
  static int (*real)(__VA_ARGS__); \
  if (!real) { \
    real = (int (*)(__VA_ARGS__))dlsym(RTLD_NEXT, name); \
  }
#define OLD(name, ...) \
  static int (*real)(__VA_ARGS__); \
  if (!real) { \
    real = (int (*)(__VA_ARGS__))dlvsym(RTLD_NEXT, name, "GLIBC_2.2.5"); \
  }

int stat(const char* p, struct stat* st)
{
  REAL("stat", const char*, struct stat*)
  int r = real(p, st);
  if (r == 0) cut(st);
  return r;
}
int lstat(const char* p, struct stat* st)
{
  REAL("lstat", const char*, struct stat*)
  int r = real(p, st);
  if (r == 0) cut(st);
  return r;
}
int fstat(int fd, struct stat* st)
{
  REAL("fstat", int, struct stat*)
  int r = real(fd, st);
  if (r == 0) cut(st);
  return r;
}
int fstatat(int d, const char* p, struct stat* st, int f)
{
  REAL("fstatat", int, const char*, struct stat*, int)
  int r = real(d, p, st, f);
  if (r == 0) cut(st);
  return r;
}
/* The same structure where off_t has 64 bits. */
int stat64(const char* p, struct stat64* st)
{
  return stat(p, (struct stat*)st);
}
int lstat64(const char* p, struct stat64* st)
{
  return lstat(p, (struct stat*)st);
}
int fstat64(int fd, struct stat64* st)
{
  return fstat(fd, (struct stat*)st);
}
int fstatat64(int d, const char* p, struct stat64* st, int f)
{
  return fstatat(d, p, (struct stat*)st, f);
}
int __xstat(int v, const char* p, struct stat* st)
{
  OLD("__xstat", int, const char*, struct stat*)
  int r = real(v, p, st);
  if (r == 0) cut(st);
  return r;
}
int __lxstat(int v, const char* p, struct stat* st)
{
  OLD("__lxstat", int, const char*, struct stat*)
  int r = real(v, p, st);
  if (r == 0) cut(st);
  return r;
}
int __fxstat(int v, int fd, struct stat* st)
{
  OLD("__fxstat", int, int, struct stat*)
  int r = real(v, fd, st);
  if (r == 0) cut(st);
  return r;
}
int statx(int d, const char* p, int f, unsigned m, struct statx* st)
{
  REAL("statx", int, const char*, int, unsigned, struct statx*)
  int r = real(d, p, f, m, st);
  if (r == 0) {
    st->stx_atime.tv_nsec = st->stx_mtime.tv_nsec = 0;
    st->stx_ctime.tv_nsec = st->stx_btime.tv_nsec = 0;
  }
  return r;
}
EOF
gcc -shared -fPIC -o shim.so shim.c -ldl 2>shim.log ||
  { echo "SKIP: the library of whole seconds does not build: $(cat shim.log)"; exit 77; }
SHIM=$WORK/shim.so
S=$WORK/src
mkdir -p "$S"
cat >"$S/PlimoLists.txt" <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(Seconds C)
add_executable(prog main.c)
EOF
printf '#include "h.h"\n#include <stdio.h>\nint main(void) { printf("%%d\\n", H); return 0; }\n' \
  >"$S/main.c"
echo '#define H 1' >"$S/h.h"
# seconds_make [GOAL...]: make, every time read in whole seconds.
seconds_make() {
  LD_PRELOAD=$SHIM project_make "$@"
}
project_configure_dir "$S" build
seconds_make
touch -d '2001-01-01 00:00:00.5' probe
LD_PRELOAD=$SHIM stat -c %y probe | grep -q '^2001-01-01 00:00:00\.000000000 ' ||
  fail "the library does not cut the times: $(LD_PRELOAD=$SHIM stat -c %y probe)"
check "first" 1 "$(./prog)"

# Each build below starts in a second of its own: make links a program
# again only for an object of a later second than the program's.
sleep 1
# The header written again later in the second its object was made.
o=PlimoFiles/prog.dir/main.c.o
sec=$(stat -c %Y "$o")
echo '#define H 2' >"$S/h.h"
touch -d "@$sec.999999999" "$S/h.h"
touch -d "@$sec.5" "$o"
seconds_make
check "header of the object's second" 2 "$(./prog)"

# A source added, its information file of the second of the last scan.
sleep 1
printf '#include "h.h"\nint added(void) { return H; }\n' >"$S/added.c"
sed -i 's/add_executable(prog main.c)/add_executable(prog main.c added.c)/' "$S/PlimoLists.txt"
sed -i 's/int main(void) {/int added(void);\nint main(void) { int a = added();/; s/, H)/, H + a)/' "$S/main.c"
"$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
sec=$(stat -c %Y PlimoFiles/prog.dir/depend.internal)
touch -d "@$sec.999999999" PlimoFiles/prog.dir/DependInfo.plimo
touch -d "@$sec.5" PlimoFiles/prog.dir/depend.internal
seconds_make
check "source added" 4 "$(./prog)"
sleep 1
echo '#define H 3' >"$S/h.h"
seconds_make
check "source added, its header changed" 6 "$(./prog)"
exit 0
