/*
 * Checks that text appended in pieces comes back from Take() joined in order, and that Take()
 * leaves the object empty. One case stays tiny, the other runs past two blocks.
 */
#include "System/plBlockText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(BlockText, ShortTextsAreTakenWhole)
{
  plBlockText text;
  EXPECT_EQ(text.Take(), "");
  text.Append("ab", 2);
  text.Append(std::string("c"));
  EXPECT_EQ(text.Size(), 3u);
  EXPECT_EQ(text.Take(), "abc");
  EXPECT_EQ(text.Size(), 0u);
  EXPECT_EQ(text.Take(), "");
}

TEST(BlockText, AppendsCrossingBlocksKeepTheirOrder)
{
  // Chunks of a length prime to the block size, each of its own byte.
  const size_t chunk = 1000003;
  const size_t total = 2 * plBlockText::BlockSize + 12345;
  plBlockText text;
  std::string data(chunk, 'a');
  for (size_t done = 0, i = 0; done < total; done += chunk, ++i) {
    data.assign(std::min(chunk, total - done),
                static_cast<char>('a' + i % 26));
    text.Append(data);
  }
  EXPECT_EQ(text.Size(), total);
  std::string all = text.Take();
  ASSERT_EQ(all.size(), total);
  for (size_t at = 0; at < total; at += chunk) {
    char c = static_cast<char>('a' + at / chunk % 26);
    size_t n = std::min(chunk, total - at);
    // The last chunk has no differing byte after it, so npos is expected there; for earlier chunks
    // the first differing byte must sit exactly where the next chunk starts.
    size_t next = at + n == total ? std::string::npos : at + n;
    ASSERT_EQ(all.find_first_not_of(c, at), next) << "chunk at " << at;
  }
}
