#include "System/pl_utf8.h"

namespace {

// Number of leading one bits of each byte value.
const unsigned char pl_utf8_ones[256] = {
  /* 0x00 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  /* 0x10 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  /* 0x20 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  /* 0x30 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  /* 0x40 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  /* 0x50 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  /* 0x60 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  /* 0x70 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  /* 0x80 */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  /* 0x90 */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  /* 0xA0 */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  /* 0xB0 */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  /* 0xC0 */ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
  /* 0xD0 */ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
  /* 0xE0 */ 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
  /* 0xF0 */ 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 7, 8
};

// By count of ones: the value bits of a lead byte; entry 1 is the mask of a
// continuation byte.
const unsigned char pl_utf8_mask[7] = { 0, 0x3F, 0x1F, 0x0F,
                                        0x07, 0x03, 0x01 };

// By count of ones: the smallest value a sequence of that length may carry.
const unsigned int pl_utf8_min[7] = { 0,       0,        0x80,     0x800,
                                      0x10000, 0x200000, 0x4000000 };

} // namespace

extern "C" const char* pl_utf8_decode_character(const char* first,
                                                const char* end,
                                                unsigned int* value)
{
  unsigned char lead = static_cast<unsigned char>(*first++);
  unsigned int ones = pl_utf8_ones[lead];
  if (ones == 0) {
    *value = lead;
    return first;
  }
  if (ones == 1 || ones > 6) {
    return nullptr;
  }
  unsigned int uc = lead & pl_utf8_mask[ones];
  unsigned int left = ones - 1;
  for (; left > 0 && first != end; --left) {
    unsigned char c = static_cast<unsigned char>(*first++);
    if (pl_utf8_ones[c] != 1) {
      return nullptr;
    }
    uc = (uc << 6) | (c & pl_utf8_mask[1]);
  }
  if (left > 0 || uc < pl_utf8_min[ones]) {
    return nullptr;
  }
  *value = uc;
  return first;
}

bool pl_utf8_is_valid(const char* first, const char* end)
{
  bool valid = true;
  pl_utf8_walk(first, end,
               [&valid](const char*, const char* next, unsigned int value) {
                 valid = next && value <= 0x10FFFF &&
                   (value < 0xD800 || value > 0xDFFF);
                 return valid;
               });
  return valid;
}
