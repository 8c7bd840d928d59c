/*
 * Compiles only if the macros describe a 4-byte int, 8-byte pointers and little-endian order.
 */
#include "config.h"

#if SIZEOF_INT != 4 || SIZEOF_VOID_P != 8 || WORDS_BIGENDIAN != 0
#error the sizes and the byte order from the checks are wrong
#endif
#if !defined(HAVE_STDIO_H) || defined(HAVE_NO_SUCH_HEADER)
#error the header checks are wrong
#endif

int main(void)
{
  return 0;
}
