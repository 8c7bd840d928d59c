/*
 * Checks configuration macros against the compiler in use: headers while preprocessing, then byte
 * order and type sizes at run time, with a separate exit status for each kind of mismatch.
 */
#include "compat.h"

#if !defined(PLIMO_HAVE_LIMITS_H) || !defined(PLIMO_HAVE_UNISTD_H) || \
  !defined(PLIMO_HAVE_PTHREAD_H)
#error a header was not found
#endif
#include <limits.h>
#include <pthread.h>
#include <unistd.h>
#if HAS_X
#include <X11/Xlib.h>
#endif

static void *start(void *arg)
{
  return arg;
}

int main(void)
{
  union {
    unsigned short word;
    unsigned char bytes[2];
  } order;
  pthread_t thread;
  order.word = 1;
  /* With word set to 1, a little-endian machine has 1 in bytes[0], so the comparison gives 0 and
     WORDS_BIGENDIAN must be 0. */
  if ((order.bytes[0] == 0) != WORDS_BIGENDIAN)
    return 1;
  if (sizeof(int) != SIZEOF_INT || sizeof(long) != SIZEOF_LONG ||
      sizeof(void *) != SIZEOF_VOID_P || sizeof(char) != SIZEOF_CHAR ||
      sizeof(short) != SIZEOF_SHORT || sizeof(float) != SIZEOF_FLOAT ||
      sizeof(double) != SIZEOF_DOUBLE)
    return 2;
#if HAS_X
  if (XDisplayName(0) == 0)
    return 3;
#endif
  if (pthread_create(&thread, 0, start, 0) != 0 || pthread_join(thread, 0) != 0)
    return 4;
  return 0;
}
