/*
 * Computes MD5 digests incrementally, taking a message in pieces of any length and giving 16 bytes
 * or 32 hex digits. A caller creates a state, initializes it, appends data as often as needed and
 * then finalizes. Appended bytes pass through md5_append, which hands each full 64-byte block to
 * md5_process and keeps the remainder in the state for the next call. Finalizing sends the padding
 * and length down the same path, so it alters the state, which must be initialized again before
 * another message.
 */
#include "MD5.h"

#include <cstdint>
#include <cstring>
#include <new>

struct plsysMD5_s
{
  uint32_t BitCount[2]; // message length in bits, low word first
  uint32_t ChainState[4];
  unsigned char BlockBuffer[64]; // holds BitCount/8 % 64 pending bytes
};
static_assert(sizeof(plsysMD5_s) == 88, "digest state layout");

namespace {

const uint32_t kSine[64] = {
  0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a,
  0xa8304613, 0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
  0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340,
  0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
  0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8,
  0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
  0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
  0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
  0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92,
  0xffeff47d, 0x85845dd1, 0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
  0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391
};

// Rotation amounts, four per round.
const unsigned kShift[4][4] = {
  { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 }
};

// n must be 1 to 31, since a shift by 32 is undefined; the kShift amounts run from 4 to 23.
uint32_t RotateLeft(uint32_t x, unsigned n)
{
  return (x << n) | (x >> (32 - n));
}

uint32_t ReadLittleEndian(unsigned char const* p)
{
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
    (uint32_t(p[3]) << 24);
}

void WriteLittleEndian(uint32_t v, unsigned char* p)
{
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<unsigned char>(v >> (8 * i));
  }
}

// The round function and message word of step i of the compression.
uint32_t RoundFunction(int i, uint32_t b, uint32_t c, uint32_t d, int* word)
{
  switch (i / 16) {
    case 0:
      *word = i;
      return (b & c) | (~b & d);
    case 1:
      *word = (5 * i + 1) % 16;
      return (b & d) | (c & ~d);
    case 2:
      *word = (3 * i + 5) % 16;
      return b ^ c ^ d;
    default:
      *word = (7 * i) % 16;
      return c ^ (b | ~d);
  }
}

void md5_process(plsysMD5* md5, unsigned char const* block)
{
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) {
    x[i] = ReadLittleEndian(block + 4 * i);
  }
  uint32_t a = md5->ChainState[0], b = md5->ChainState[1];
  uint32_t c = md5->ChainState[2], d = md5->ChainState[3];
  for (int i = 0; i < 64; ++i) {
    int word;
    uint32_t f = RoundFunction(i, b, c, d, &word);
    // Unsigned arithmetic wraps modulo 2^32, as the algorithm requires.
    uint32_t sum = a + f + kSine[i] + x[word];
    a = d;
    d = c;
    c = b;
    b = b + RotateLeft(sum, kShift[i / 16][i % 4]);
  }
  md5->ChainState[0] += a;
  md5->ChainState[1] += b;
  md5->ChainState[2] += c;
  md5->ChainState[3] += d;
}

void md5_append(plsysMD5* md5, unsigned char const* data, size_t nbytes)
{
  // The low word is enough to find the fill of the buffer, because 2^32 bits is a whole number of
  // 512-bit blocks.
  size_t offset = (md5->BitCount[0] >> 3) & 63;
  uint64_t bits = uint64_t(nbytes) << 3;
  uint32_t low = static_cast<uint32_t>(bits);
  md5->BitCount[1] += static_cast<uint32_t>(bits >> 32);
  md5->BitCount[0] += low;
  // A sum smaller than what was added has wrapped, so it carries: 0xfffffff8 + 16 gives 8, which
  // is below 16.
  if (md5->BitCount[0] < low) {
    ++md5->BitCount[1];
  }

  if (offset) {
    size_t room = 64 - offset;
    size_t copy = nbytes < room ? nbytes : room;
    std::memcpy(md5->BlockBuffer + offset, data, copy);
    // Still short of a block: the bytes wait in the buffer, and BitCount already includes them.
    if (offset + copy < 64) {
      return;
    }
    md5_process(md5, md5->BlockBuffer);
    data += copy;
    nbytes -= copy;
  }
  for (; nbytes >= 64; data += 64, nbytes -= 64) {
    md5_process(md5, data);
  }
  // Any earlier partial block has been processed by now, so the tail starts at the front of the
  // buffer.
  if (nbytes) {
    std::memcpy(md5->BlockBuffer, data, nbytes);
  }
}

} // namespace

plsysMD5* plsysMD5_New()
{
  // The fields are left unset, so plsysMD5_Initialize must come before any append; the result is
  // null when memory runs out.
  return new (std::nothrow) plsysMD5;
}

void plsysMD5_Delete(plsysMD5* md5)
{
  delete md5;
}

void plsysMD5_Initialize(plsysMD5* md5)
{
  if (!md5) {
    return;
  }
  md5->BitCount[0] = md5->BitCount[1] = 0;
  md5->ChainState[0] = 0x67452301;
  md5->ChainState[1] = 0xefcdab89;
  md5->ChainState[2] = 0x98badcfe;
  md5->ChainState[3] = 0x10325476;
}

void plsysMD5_Append(plsysMD5* md5, unsigned char const* data, int length)
{
  if (!md5 || !data) {
    return;
  }
  // A negative length means that data is a null-terminated string.
  size_t n = length < 0
    ? std::strlen(reinterpret_cast<char const*>(data))
    : static_cast<size_t>(length);
  if (n) {
    md5_append(md5, data, n);
  }
}

void plsysMD5_Finalize(plsysMD5* md5, unsigned char digest[16])
{
  if (!md5) {
    return;
  }
  // The length is taken before the padding changes it.
  unsigned char length[8];
  WriteLittleEndian(md5->BitCount[0], length);
  WriteLittleEndian(md5->BitCount[1], length + 4);

  static unsigned char const pad[64] = { 0x80 };
  size_t used = (md5->BitCount[0] >> 3) & 63;
  // Pads to 56 bytes modulo 64, leaving 8 for the length: 3 used bytes take 53, while 60 take 60
  // and spill into another block. The result is 1 to 64, so the 0x80 byte is always added and pad
  // is long enough.
  size_t padding = used < 56 ? 56 - used : 120 - used;
  md5_append(md5, pad, padding);
  md5_append(md5, length, 8);
  for (int i = 0; i < 4; ++i) {
    WriteLittleEndian(md5->ChainState[i], digest + 4 * i);
  }
}

void plsysMD5_FinalizeHex(plsysMD5* md5, char buffer[32])
{
  if (!md5) {
    return;
  }
  unsigned char digest[16];
  plsysMD5_Finalize(md5, digest);
  plsysMD5_DigestToHex(digest, buffer);
}

// Writes exactly 32 characters, high half of each byte first, with no terminating null: 0x4f
// becomes "4f".
void plsysMD5_DigestToHex(unsigned char const digest[16], char buffer[32])
{
  static char const hex[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    buffer[2 * i] = hex[digest[i] >> 4];
    buffer[2 * i + 1] = hex[digest[i] & 0xF];
  }
}
