/*
 * Packs a short text into an xz stream in memory, unpacks it with a streaming decoder and prints
 * it.
 */
#include <lzma.h>
#include <stdio.h>
#include <string.h>

/* Compresses a text and decodes it back with the automatic decoder. */
int main(void)
{
  const char *text = "plimo plimo plimo plimo";
  uint8_t packed[256], unpacked[256];
  /* The encoder starts writing at the offset in packed_size and advances it, so it must begin at
     0. */
  size_t packed_size = 0, unpacked_size;
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_easy_buffer_encode(6, LZMA_CHECK_CRC32, NULL,
                              (const uint8_t *)text, strlen(text), packed,
                              &packed_size, sizeof packed) != LZMA_OK)
    return 1;
  /* UINT64_MAX means no practical memory limit for the decoder. */
  if (lzma_auto_decoder(&stream, UINT64_MAX, 0) != LZMA_OK)
    return 1;
  stream.next_in = packed;
  stream.avail_in = packed_size;
  stream.next_out = unpacked;
  stream.avail_out = sizeof unpacked;
  /* All input and enough room are present, so one call must reach the end of the stream; even
     LZMA_OK would mean unfinished work. */
  if (lzma_code(&stream, LZMA_FINISH) != LZMA_STREAM_END)
    return 1;
  /* avail_out is the space left: 23 decoded bytes leave 233 of 256. */
  unpacked_size = sizeof unpacked - stream.avail_out;
  lzma_end(&stream);
  /* The decoded text has no terminator, so the precision limits what is printed. */
  printf("xz %s %.*s\n", lzma_version_string(), (int)unpacked_size,
         (const char *)unpacked);
  return 0;
}
