/*
 * Checks the Base64 encoder and decoder against tables of inputs and expected bytes. Encode and
 * Decode wrap the two C functions with fixed buffers of 64 and 32 bytes, so table entries must
 * stay short.
 */
#include "ostra/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Encode(const std::string& in, int markEnd)
{
  unsigned char out[64];
  unsigned long n = plsysBase64_Encode(
    reinterpret_cast<const unsigned char*>(in.data()), in.size(), out,
    markEnd);
  return std::string(reinterpret_cast<char*>(out), n);
}

// Decodes into a buffer of guard bytes; returns what was written before
// the first guard.
std::string Decode(const std::string& in, unsigned long length,
                   unsigned long maxInput, unsigned long* count)
{
  unsigned char out[32];
  memset(out, '#', sizeof(out));
  *count = plsysBase64_Decode(
    reinterpret_cast<const unsigned char*>(in.data()), length, out, maxInput);
  // Twelve bytes come back whatever the count, so the # bytes left after the data show how far the
  // decoder wrote.
  return std::string(reinterpret_cast<char*>(out), 12);
}

} // namespace

TEST(Base64, EncodeTable)
{
  const struct
  {
    const char* In;
    // With the mark set, input that needs no padding gets an extra "====", even when empty; "ab"
    // already ends in "=" and stays "YWI=".
    int Mark;
    const char* Out;
  } cases[] = { { "abc", 0, "YWJj" },     { "abc", 1, "YWJj====" },
                { "ab", 0, "YWI=" },      { "ab", 1, "YWI=" },
                { "a", 1, "YQ==" },       { "", 0, "" },
                { "", 1, "====" },        { "abcd", 1, "YWJjZA==" },
                { "\xff\xfe\x00", 0, "//4A" } };
  for (const auto& c : cases) {
    // strlen would stop at the null inside the \xff entry, so its length of 3 is given outright.
    std::string in(c.In, c.In[0] == '\xff' ? 3 : strlen(c.In));
    EXPECT_EQ(c.Out, Encode(in, c.Mark)) << c.In;
  }
}

TEST(Base64, DecodeTable)
{
  const struct
  {
    const char* In;
    // Length caps the decoded bytes and MaxInput the encoded ones; each row sets one and leaves
    // the other 0.
    unsigned long Length;
    unsigned long MaxInput;
    unsigned long Count;
    const char* Out;
  } cases[] = {
    { "YWJj====", 0, 8, 3, "abc#########" },
    { "YWJj====", 4, 0, 3, "abc#########" },
    { "YWJjY W=", 0, 8, 3, "abc#########" },  // invalid group stops
    { "YWJj", 2, 0, 2, "ab##########" },      // never past the length
    // Padding ends the data; the group is written whole.
    { "YWI=YWJj", 0, 8, 2, "ab\0#########" },
    { "Y=Jj", 0, 4, 3, "`\x02" "c#########" }, // "=" counts as zero bits
    { "YWJjYW", 0, 6, 3, "abc#########" },    // a cut-off group is ignored
    { "YWJjYWJj", 4, 0, 4, "abca########" },
  };
  for (const auto& c : cases) {
    unsigned long count;
    std::string out = Decode(c.In, c.Length, c.MaxInput, &count);
    EXPECT_EQ(c.Count, count) << c.In;
    // Expected text may hold a null, so 12 bytes are taken by range rather than up to the first
    // null.
    EXPECT_EQ(std::string(c.Out, c.Out + 12), out) << c.In;
  }
}
