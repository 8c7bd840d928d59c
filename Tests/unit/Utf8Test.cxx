#include "System/pl_utf8.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Decodes the whole text as one character; -1 when refused or when bytes
// are left over.
long long DecodeOne(const char* s)
{
  const char* end = s + strlen(s);
  unsigned int value = 0xDEADBEEF;
  const char* next = pl_utf8_decode_character(s, end, &value);
  if (!next) {
    EXPECT_EQ(value, 0xDEADBEEFu) << "value stored on failure";
    return -1;
  }
  return next == end ? static_cast<long long>(value) : -2;
}

TEST(Utf8, DecodesEachLength)
{
  EXPECT_EQ(DecodeOne("A"), 0x41);
  EXPECT_EQ(DecodeOne("\xc3\xa9"), 0xE9);
  EXPECT_EQ(DecodeOne("\xe2\x82\xac"), 0x20AC);
  EXPECT_EQ(DecodeOne("\xf0\x9f\x98\x80"), 0x1F600);
  EXPECT_EQ(DecodeOne("\xf8\x88\x80\x80\x80"), 0x200000);
  EXPECT_EQ(DecodeOne("\xfd\xbf\xbf\xbf\xbf\xbf"), 0x7FFFFFFF);
  EXPECT_EQ(DecodeOne("\xed\xa0\x80"), 0xD800); // surrogates are accepted
}

TEST(Utf8, RefusesBadSequences)
{
  EXPECT_EQ(DecodeOne("\x80"), -1);         // continuation in lead place
  EXPECT_EQ(DecodeOne("\xfe"), -1);
  EXPECT_EQ(DecodeOne("\xff"), -1);
  EXPECT_EQ(DecodeOne("\xc0\x80"), -1);     // over-long
  EXPECT_EQ(DecodeOne("\xe0\x81\x81"), -1); // over-long
  EXPECT_EQ(DecodeOne("\xfc\x80\x80\x80\x80\x81"), -1);
  EXPECT_EQ(DecodeOne("\xe2\x41"), -1); // not a continuation
  EXPECT_EQ(DecodeOne("\xe2\x82"), -1); // cut off by the end
}

TEST(Utf8, StopsAtTheEndGiven)
{
  const char text[] = "\xc3\xa9";
  unsigned int value = 0;
  EXPECT_EQ(pl_utf8_decode_character(text, text + 1, &value), nullptr);
}

TEST(Utf8, ValidTextIsUnicode)
{
  struct Case
  {
    const char* Text;
    bool Valid;
  };
  const Case cases[] = {
    { "", true },
    { "share/caf\xc3\xa9", true },
    { "\xf4\x8f\xbf\xbf", true },  // U+10FFFF
    { "\xff\xfe", false },
    { "a\xc3", false },              // cut off
    { "\xed\xa0\x80", false },       // a surrogate
    { "\xf4\x90\x80\x80", false },  // above U+10FFFF
    { "\xc0\xaf", false },            // over-long
  };
  for (Case const& c : cases) {
    EXPECT_EQ(pl_utf8_is_valid(c.Text, c.Text + strlen(c.Text)), c.Valid)
      << c.Text;
  }
}

} // namespace
