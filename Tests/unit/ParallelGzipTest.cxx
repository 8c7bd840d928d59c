#include "System/plParallelGzip.h"

#include <gtest/gtest.h>

#include <string>

#include <zlib.h>

namespace {

// The data of a gzip stream; "<bad>" when it is not one whole stream.
std::string Gunzip(std::string const& gz)
{
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) {
    return "<bad>";
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  z.avail_in = static_cast<uInt>(gz.size());
  std::string out;
  char buf[65536];
  int rc;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof(buf);
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof(buf) - z.avail_out);
  } while (rc == Z_OK);
  bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return whole ? out : "<bad>";
}

// Text that compresses, mixed with bytes that hardly do.
std::string Sample(size_t n)
{
  std::string s;
  unsigned int x = 12345;
  while (s.size() < n) {
    s += "line " + std::to_string(s.size()) + "\n";
    x = x * 1103515245 + 12345;
    s.push_back(static_cast<char>(x >> 16));
  }
  s.resize(n);
  return s;
}

} // namespace

// Written in pieces of every size, across many hand-overs to the thread,
// the stream reads back whole and in order.
TEST(ParallelGzip, PiecesReadBackInOrder)
{
  std::string data = Sample(3 * 1024 * 1024 + 17);
  plParallelGzip gz;
  std::string out;
  size_t at = 0;
  size_t step = 1;
  while (at < data.size()) {
    size_t n = std::min(step, data.size() - at);
    ASSERT_TRUE(gz.Write(data.data() + at, n, out));
    at += n;
    step = step * 3 % 70001 + 1;
  }
  ASSERT_TRUE(gz.Finish(out));
  EXPECT_LT(out.size(), data.size());
  EXPECT_TRUE(Gunzip(out) == data);
}

TEST(ParallelGzip, EmptyAndSmallStreams)
{
  for (std::string data : { std::string(), std::string("x") }) {
    plParallelGzip gz;
    std::string out;
    ASSERT_TRUE(gz.Write(data.data(), data.size(), out));
    EXPECT_EQ(out, "");
    ASSERT_TRUE(gz.Finish(out));
    EXPECT_EQ(Gunzip(out), data);
  }
  // A stream never finished is dropped with its thread.
  plParallelGzip unfinished;
  std::string out;
  std::string data = Sample(1024 * 1024);
  EXPECT_TRUE(unfinished.Write(data.data(), data.size(), out));
}
