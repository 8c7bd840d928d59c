/* An LD_PRELOAD library of the shell tests: every time a program reads
   through stat and its kin has its nanoseconds cut off, as on a file
   system that keeps whole seconds. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

/* Whole seconds stay, so a stamp of 12.9 s reads as 12.0 s; the three fields are changed in the
   caller's own buffer. */
static void cut(struct stat* st)
{
  st->st_atim.tv_nsec = st->st_mtim.tv_nsec = st->st_ctim.tv_nsec = 0;
}

/* The address is kept in a static local to each wrapper, so the lookup is made once per function.
   RTLD_NEXT starts the search after this library; a plain lookup would find the wrapper itself and
   recurse without end. */
#define REAL(name, ...) \
  static int (*real)(__VA_ARGS__); \
  if (!real) { \
    real = (int (*)(__VA_ARGS__))dlsym(RTLD_NEXT, name); \
  }
/* As REAL, but dlvsym asks for one symbol version, the base version of glibc on x86-64. */
#define OLD(name, ...) \
  static int (*real)(__VA_ARGS__); \
  if (!real) { \
    real = (int (*)(__VA_ARGS__))dlvsym(RTLD_NEXT, name, "GLIBC_2.2.5"); \
  }

int stat(const char* p, struct stat* st)
{
  REAL("stat", const char*, struct stat*)
  int r = real(p, st);
  /* A failed call leaves nothing to cut, and its result goes back as it came. */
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
  /* Calls the wrapper above rather than the real stat64, so the nanoseconds are cut there. */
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
/* Programs built against older glibc reach stat through this name; v, their structure version, is
   passed on untouched. */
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
  /* struct statx has its own layout and a fourth stamp, the birth time, so cut() cannot serve
     here. */
  if (r == 0) {
    st->stx_atime.tv_nsec = st->stx_mtime.tv_nsec = 0;
    st->stx_ctime.tv_nsec = st->stx_btime.tv_nsec = 0;
  }
  return r;
}
