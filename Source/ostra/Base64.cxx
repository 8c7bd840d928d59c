/*
 * Encodes and decodes base64 in memory, three bytes to four characters at a time. Encode sends
 * whole triples through Encode3 and finishes with Encode2, Encode1 or the optional end marker.
 * Decode works the other way through DecodeGroup and Decode3, using a shared lookup table that is
 * filled once and then only read, and stops at the first group carrying fewer than three bytes.
 */
#include "Base64.h"

#include <string.h>

namespace {

const unsigned char EncodeTable[] =
  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

const unsigned char Invalid = 0xFF;

// Built once from EncodeTable; "=" decodes as zero bits.
struct DecodeTable
{
  DecodeTable()
  {
    memset(this->Values, Invalid, sizeof(this->Values));
    for (unsigned char i = 0; i < 64; ++i) {
      this->Values[static_cast<unsigned char>(EncodeTable[i])] = i;
    }
    this->Values[static_cast<unsigned char>('=')] = 0;
  }
  unsigned char Values[256];
};

const DecodeTable Decoding;

// Needs its own test: "=" decodes as zero, so Decode3 would take "====" for a valid group carrying
// one byte.
bool IsEndMarker(const unsigned char* src)
{
  return src[0] == '=' && src[1] == '=' && src[2] == '=' && src[3] == '=';
}

// Bytes a group carries, 0 for an invalid group or the end marker.
int DecodeGroup(const unsigned char* src, unsigned char* dest)
{
  return IsEndMarker(src) ? 0 : plsysBase64_Decode3(src, dest);
}

} // namespace

// Splits 24 bits into four 6-bit indexes: "Man" (77, 97, 110) gives 19, 22, 5 and 46, which is
// "TWFu".
void plsysBase64_Encode3(const unsigned char* src, unsigned char* dest)
{
  dest[0] = EncodeTable[(src[0] >> 2) & 0x3F];
  dest[1] = EncodeTable[((src[0] << 4) & 0x30) | ((src[1] >> 4) & 0x0F)];
  dest[2] = EncodeTable[((src[1] << 2) & 0x3C) | ((src[2] >> 6) & 0x03)];
  dest[3] = EncodeTable[src[2] & 0x3F];
}

void plsysBase64_Encode2(const unsigned char* src, unsigned char* dest)
{
  dest[0] = EncodeTable[(src[0] >> 2) & 0x3F];
  dest[1] = EncodeTable[((src[0] << 4) & 0x30) | ((src[1] >> 4) & 0x0F)];
  dest[2] = EncodeTable[(src[1] << 2) & 0x3C];
  dest[3] = '=';
}

void plsysBase64_Encode1(const unsigned char* src, unsigned char* dest)
{
  dest[0] = EncodeTable[(src[0] >> 2) & 0x3F];
  dest[1] = EncodeTable[(src[0] << 4) & 0x30];
  dest[2] = '=';
  dest[3] = '=';
}

unsigned long plsysBase64_Encode(const unsigned char* input,
                                 unsigned long length, unsigned char* output,
                                 int mark_end)
{
  const unsigned char* end = input + length;
  unsigned char* optr = output;
  while (end - input >= 3) {
    plsysBase64_Encode3(input, optr);
    input += 3;
    optr += 4;
  }
  if (end - input == 2) {
    plsysBase64_Encode2(input, optr);
    optr += 4;
  } else if (end - input == 1) {
    plsysBase64_Encode1(input, optr);
    optr += 4;
  } else if (mark_end) {
    // Empty input comes here too, so it yields just "====" when marked.
    memset(optr, '=', 4);
    optr += 4;
  }
  return static_cast<unsigned long>(optr - output);
}

int plsysBase64_Decode3(const unsigned char* src, unsigned char* dest)
{
  unsigned char d0 = Decoding.Values[src[0]];
  unsigned char d1 = Decoding.Values[src[1]];
  unsigned char d2 = Decoding.Values[src[2]];
  unsigned char d3 = Decoding.Values[src[3]];
  if (d0 == Invalid || d1 == Invalid || d2 == Invalid || d3 == Invalid) {
    return 0;
  }
  // All three bytes are stored even for a padded group, so dest needs room for three: "TQ=="
  // stores 77, 0, 0 and returns 1.
  dest[0] = static_cast<unsigned char>((d0 << 2) | ((d1 >> 4) & 0x03));
  dest[1] = static_cast<unsigned char>((d1 << 4) | ((d2 >> 2) & 0x0F));
  dest[2] = static_cast<unsigned char>((d2 << 6) | (d3 & 0x3F));
  // Padding is read from the characters, because "A" decodes to zero as well.
  return src[2] == '=' ? 1 : src[3] == '=' ? 2 : 3;
}

unsigned long plsysBase64_Decode(const unsigned char* input,
                                 unsigned long length, unsigned char* output,
                                 unsigned long max_input_length)
{
  unsigned char* optr = output;
  if (max_input_length) {
    // Only whole groups: a cut-off last group is ignored.
    const unsigned char* end = input + (max_input_length / 4) * 4;
    for (; input < end; input += 4) {
      int n = DecodeGroup(input, optr);
      optr += n;
      if (n < 3) {
        break;
      }
    }
    return static_cast<unsigned long>(optr - output);
  }
  unsigned char* oend = output + length;
  // No input length is known here, so the input must hold enough groups for length bytes or a
  // group that stops the loop.
  for (; oend - optr >= 3; input += 4) {
    int n = DecodeGroup(input, optr);
    optr += n;
    if (n < 3) {
      return static_cast<unsigned long>(optr - output);
    }
  }
  unsigned char scratch[3];
  // The last one or two bytes go through scratch, because Decode3 stores three. With length 5, one
  // full group leaves room for 2, and at most 2 bytes of the next group are copied.
  int n = oend - optr > 0 ? DecodeGroup(input, scratch) : 0;
  long room = static_cast<long>(oend - optr);
  for (int k = 0; k < n && k < room; ++k) {
    *optr++ = scratch[k];
  }
  return static_cast<unsigned long>(optr - output);
}
