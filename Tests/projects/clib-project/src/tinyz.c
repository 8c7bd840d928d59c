/*
 * Wraps zlib in a self-check: the text is copied, compressed, expanded and compared, and the
 * compressed size goes back to the caller.
 */
#include "config.h"
#include "util.h"
#include <tinyz/tinyz.h>
#include <zlib.h>
#include <stdlib.h>
#include <string.h>
#ifdef HAVE_NO_SUCH_H
#error no/such.h does not exist
#endif
#ifdef HAVE_NO_SUCH_FUNCTION
#error no_such_function_xyz does not exist
#endif
const char *tinyz_version(void) { return TINYZ_VERSION; }
int tinyz_is_big_endian(void) { return WORDS_BIGENDIAN; }
int tinyz_roundtrip(const char *text, size_t *packed)
{
  char *copy = tz_strdup(text);
  /* The terminator is counted too, so "xyz" gives 4 and an empty text still compresses one byte. */
  uLong n = strlen(copy) + 1;
  uLongf zn = compressBound(n);
  Bytef *z = malloc(zn);
  Bytef *back = malloc(n);
  uLongf bn = n;
  /* compress replaces zn, the buffer's capacity, with the real length, which uncompress then needs
     as its input size. */
  int ok = compress(z, &zn, (const Bytef *)copy, n) == Z_OK &&
    uncompress(back, &bn, z, zn) == Z_OK && bn == n &&
    memcmp(back, copy, n) == 0;
  *packed = zn;
  free(z); free(back); free(copy);
  return ok;
}
