/*
 * Checks the MD5 functions against fixed digests, going through the C handle interface: create,
 * initialize, append any number of times, finalize, delete. DigestHex runs that whole sequence for
 * one string and can cut the input into pieces, so the same data can be compared under different
 * buffering. The last two tests call the functions directly to cover a negative length, reuse of a
 * handle and null handles.
 */
#include "ostra/MD5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Feeds the data in pieces of the given size (0: one piece).
std::string DigestHex(std::string const& data, size_t piece = 0)
{
  plsysMD5* md5 = plsysMD5_New();
  plsysMD5_Initialize(md5);
  auto bytes = reinterpret_cast<unsigned char const*>(data.data());
  // For empty data the step is 0, but the loop body never runs, so the digest is taken with no
  // Append at all.
  size_t step = piece ? piece : data.size();
  for (size_t i = 0; i < data.size(); i += step) {
    size_t n = std::min(step, data.size() - i);
    plsysMD5_Append(md5, bytes + i, static_cast<int>(n));
  }
  char hex[33];
  // FinalizeHex writes 32 characters and no terminator; this extra byte reveals a write beyond
  // them.
  hex[32] = 'X';
  plsysMD5_FinalizeHex(md5, hex);
  EXPECT_EQ('X', hex[32]) << "wrote past 32 characters";
  plsysMD5_Delete(md5);
  return std::string(hex, 32);
}

TEST(MD5, RFC1321Suite)
{
  struct Case
  {
    const char* input;
    const char* digest;
  } const cases[] = {
    { "", "d41d8cd98f00b204e9800998ecf8427e" },
    { "a", "0cc175b9c0f1b6a831c399e269772661" },
    { "abc", "900150983cd24fb0d6963f7d28e17f72" },
    { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
    { "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
    { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
      "d174ab98d277d9f5a5611c2c9f419d9f" },
    { "1234567890123456789012345678901234567890123456789012345678901234567890"
      "1234567890",
      "57edf4a22be3c955ac49da2e2107b67a" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(c.digest, DigestHex(c.input)) << '"' << c.input << '"';
  }
}

// Padding adds one byte and an 8-byte length to blocks of 64: 55 + 1 + 8 just fills one block,
// while 56 needs a second.
TEST(MD5, PaddingBoundaries)
{
  struct Case
  {
    size_t length;
    const char* digest;
  } const cases[] = {
    { 55, "ef1772b6dff9a122358552954ad0df65" },
    { 56, "3b0c8ac703f828b04c6c197006d17218" },
    { 63, "b06521f39153d618550606be297466d5" },
    { 64, "014842d480b571495a4a0363793f7367" },
    { 65, "c743a45e0d2e6a95cb859adae0248435" },
    { 128, "e510683b3f5ffe4093d021808bc6ff70" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(c.digest, DigestHex(std::string(c.length, 'a'))) << c.length;
  }
}

TEST(MD5, PiecesGiveTheSameDigest)
{
  std::string data;
  for (int i = 0; i < 1000; ++i) {
    // 7 and 256 share no factor, so the data runs through all byte values, zero included, and only
    // an explicit length can measure it.
    data += static_cast<char>((i * 7 + 3) % 256);
  }
  // Piece sizes that leave the buffer partly filled across block edges.
  for (size_t piece : { 0, 1, 3, 63, 64, 65, 100 }) {
    EXPECT_EQ("10046f077f2082ac19676b8079f1cb1a", DigestHex(data, piece))
      << "piece " << piece;
  }
}

TEST(MD5, NegativeLengthMeasuresText)
{
  plsysMD5* md5 = plsysMD5_New();
  plsysMD5_Initialize(md5);
  // A length of -1 reads up to the terminating null; 0 adds nothing, so the digest is that of
  // "abc".
  plsysMD5_Append(md5, reinterpret_cast<unsigned char const*>("abc"), -1);
  plsysMD5_Append(md5, reinterpret_cast<unsigned char const*>("zzz"), 0);
  unsigned char digest[16];
  plsysMD5_Finalize(md5, digest);
  char hex[32];
  plsysMD5_DigestToHex(digest, hex);
  EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", std::string(hex, 32));

  // Initialize starts over on the same handle.
  plsysMD5_Initialize(md5);
  plsysMD5_Append(md5, reinterpret_cast<unsigned char const*>("a"), 1);
  plsysMD5_FinalizeHex(md5, hex);
  EXPECT_EQ("0cc175b9c0f1b6a831c399e269772661", std::string(hex, 32));
  plsysMD5_Delete(md5);
}

TEST(MD5, NullHandleIsHarmless)
{
  char hex[32];
  // The filler shows whether FinalizeHex leaves the buffer untouched when the handle is null.
  std::memset(hex, '-', sizeof(hex));
  plsysMD5_Initialize(nullptr);
  plsysMD5_Append(nullptr, reinterpret_cast<unsigned char const*>("a"), 1);
  plsysMD5_FinalizeHex(nullptr, hex);
  plsysMD5_Delete(nullptr);
  EXPECT_EQ(std::string(32, '-'), std::string(hex, 32));
}

} // namespace
