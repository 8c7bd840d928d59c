/*
 * Builds gzip streams in memory with zlib, damages some of them at chosen bytes and feeds them to
 * plGzipCheck, comparing its verdict and text with the expected ones. Check drives a fresh checker
 * through Feed and then Finish, and each input is tried with several piece sizes, because the
 * verdict must not depend on where the input is split. A last test asks Settled between Feed
 * calls.
 */
#include "System/plGzipCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <zlib.h>

namespace {

// One gzip member of the data, stored or deflated.
std::string Gzip(std::string const& data, int level)
{
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // wrapper.
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8,
                         Z_DEFAULT_STRATEGY),
            Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  // deflateBound gives the worst case, so one Z_FINISH call can reach Z_STREAM_END; the unused
  // tail is cut off afterwards.
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

std::string Flip(std::string s, size_t at)
{
  s[at] = static_cast<char>(s[at] ^ 0x40);
  return s;
}

struct Case
{
  const char* Name;
  std::string Input;
  const char* Error; // empty when the stream is sound
};

// The verdict and the text, with the input fed in pieces of the size.
std::string Check(std::string const& input, size_t piece)
{
  plGzipCheck check;
  // Empty input makes no Feed call at all.
  for (size_t at = 0; at < input.size(); at += piece) {
    check.Feed(input.data() + at, std::min(piece, input.size() - at));
  }
  return check.Finish() ? "" : check.GetErrorText();
}

TEST(GzipCheck, MembersAndTheirTrailers)
{
  // Stored blocks keep a flipped data byte from breaking the inflation:
  // only the trailer can tell.
  std::string data(5000, 'a');
  for (size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<char>((i * 7919) >> 3);
  }
  std::string stored = Gzip(data, 0);
  std::string packed = Gzip(data, 9);
  // The trailer is the last 8 bytes, four of CRC-32 and four of length, low byte first. So size()
  // - 6 hits the third CRC byte and size() - 2 the third length byte, while the middle of the
  // stored member lies in its data.
  Case cases[] = {
    { "one member", packed, "" },
    { "two members", packed + stored, "" },
    { "zeros after the stream", packed + std::string(1024, '\0'), "" },
    { "a byte after the stream", packed + "x", "" },
    { "no gzip stream", "plain tar bytes", "" },
    { "one byte", "\x1f", "" },
    { "nothing", "", "" },
    { "a data byte flipped", Flip(stored, stored.size() / 2),
      "the CRC-32 in the trailer of member 1 does not match its data" },
    { "the second member's byte flipped",
      packed + Flip(stored, stored.size() / 2),
      "the CRC-32 in the trailer of member 2 does not match its data" },
    { "the CRC flipped", Flip(packed, packed.size() - 6),
      "the CRC-32 in the trailer of member 1 does not match its data" },
    { "the length flipped", Flip(packed, packed.size() - 2),
      "the length in the trailer of member 1 does not match its data" },
    { "the trailer cut off", packed.substr(0, packed.size() - 8),
      "member 1 ends before its trailer" },
    { "the second member cut off", packed + stored.substr(0, 20),
      "member 2 ends before its trailer" },
    { "a magic and a bad header",
      packed + "\x1f\x8b\x01" + std::string(12, '\0'),
      "member 2 is damaged: unknown compression method" },
  };
  for (Case const& c : cases) {
    for (size_t piece : { size_t(1), size_t(7), size_t(1) << 20 }) {
      EXPECT_EQ(Check(c.Input, piece), c.Error)
        << c.Name << ", in pieces of " << piece;
    }
  }
}

TEST(GzipCheck, SettlesWhenNoByteCanMatter)
{
  plGzipCheck plain;
  plain.Feed("ab", 2);
  EXPECT_TRUE(plain.Settled());
  plGzipCheck gz;
  std::string member = Gzip("data", 6);
  gz.Feed(member.data(), member.size());
  EXPECT_FALSE(gz.Settled()) << "another member may follow";
  // Zeros cannot start another member, so the checker now settles.
  gz.Feed("\0\0", 2);
  EXPECT_TRUE(gz.Settled());
  EXPECT_TRUE(gz.Finish());
}

} // namespace
