/*
 * Compresses the same text with zlib and bzip2, and prints their versions only if both succeed.
 */
#include <bzlib.h>
#include <stdio.h>
#include <zlib.h>

int main(void)
{
  char text[] = "plimo plimo plimo plimo plimo plimo plimo plimo";
  unsigned char packed[256];
  /* Goes in as the buffer's capacity and comes back as the compressed size, like squeezedLength
     below. */
  uLongf packedLength = sizeof packed;
  char squeezed[256];
  unsigned int squeezedLength = sizeof squeezed;
  /* For bzip2, 9 is the largest block size, and the zeros mean no messages and the default work
     factor. */
  if (compress(packed, &packedLength, (const Bytef*)text, sizeof text) !=
        Z_OK ||
      BZ2_bzBuffToBuffCompress(squeezed, &squeezedLength, text, sizeof text,
                               9, 0, 0) != BZ_OK) {
    return 1;
  }
  printf("zlib %s\n", zlibVersion());
  printf("bzip2 %s\n", BZ2_bzlibVersion());
  return 0;
}
