/* The open calls of a program for an LD_PRELOAD shim of the shell tests:
   open, open64, openat and openat64 each hand their call to
   shimOpen(at, name, flags, mode), which the shim defines, as an openat of
   the working directory for the first two. */
#ifndef OPEN_SHIM_H
#define OPEN_SHIM_H

#include <fcntl.h>
#include <stdarg.h>
#include <sys/types.h>

static int shimOpen(int at, const char* name, int flags, mode_t mode);

#define SHIM_MODE(flags)                                                      \
  mode_t mode = 0;                                                            \
  if ((flags) & (O_CREAT | O_TMPFILE)) {                                      \
    va_list ap;                                                               \
    va_start(ap, flags);                                                      \
    mode = va_arg(ap, mode_t);                                                \
    va_end(ap);                                                               \
  }
#define SHIM_OPEN(f)                                                          \
  int f(const char* name, int flags, ...)                                     \
  {                                                                           \
    SHIM_MODE(flags)                                                          \
    return shimOpen(AT_FDCWD, name, flags, mode);                             \
  }
#define SHIM_OPENAT(f)                                                        \
  int f(int at, const char* name, int flags, ...)                             \
  {                                                                           \
    SHIM_MODE(flags)                                                          \
    return shimOpen(at, name, flags, mode);                                   \
  }
SHIM_OPEN(open)
SHIM_OPEN(open64)
SHIM_OPENAT(openat)
SHIM_OPENAT(openat64)

#endif
