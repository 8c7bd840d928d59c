/*
 * Checks a text buffer that holds output in memory up to an optional limit and sends what does not
 * fit to a spool. The tests append pieces or whole lines and use the result of Append to tell
 * whether a piece was spooled. GetKept shows the part in memory, while ForEachChunk must give back
 * memory and spool together in the order of writing.
 */
#include "Vardo/plVardoTestOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Whole(plVardoTestOutput& out)
{
  std::string all;
  EXPECT_TRUE(out.ForEachChunk(
    [&all](const char* data, size_t n) { all.append(data, n); }));
  return all;
}

} // namespace

TEST(VardoTestOutput, HoldsAllWithoutALimit)
{
  plVardoTestOutput out;
  EXPECT_FALSE(out.Append("a", true));
  EXPECT_FALSE(out.Append(std::string(100000, 'b'), true));
  EXPECT_TRUE(out.IsWhole());
  EXPECT_EQ(out.GetSize(), 100003u);
  EXPECT_EQ(out.GetKept(), "a\n" + std::string(100000, 'b') + "\n");
}

TEST(VardoTestOutput, SpoolsWhatDoesNotFitAndGivesItBackInOrder)
{
  plVardoTestOutput out(10);
  std::string expected;
  const char* lines[] = { "one", "two", "three", "four", "", "six" };
  // With a limit of 10, the first two lines take 4 + 4 = 8 bytes, and "three" with its line feed
  // would make 14.
  bool spooled[] = { false, false, true, true, true, true };
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(spooled[i], out.Append(lines[i], true)) << lines[i];
    expected += std::string(lines[i]) + "\n";
  }
  // Once a line went to the spool, shorter ones follow it there.
  EXPECT_FALSE(out.IsWhole());
  EXPECT_EQ(out.GetKept(), "one\ntwo\n");
  EXPECT_EQ(out.GetSize(), expected.size());
  EXPECT_EQ(Whole(out), expected);
  // Reading it does not end the spool: more lines still go there.
  EXPECT_TRUE(out.Append("seven", true));
  expected += "seven\n";
  EXPECT_EQ(Whole(out), expected);

  EXPECT_TRUE(out.LoadAll());
  EXPECT_TRUE(out.IsWhole());
  EXPECT_EQ(out.GetKept(), expected);
  EXPECT_FALSE(out.Append("eight", true));
  EXPECT_EQ(out.GetKept(), expected + "eight\n");
}

TEST(VardoTestOutput, MemoryStaysBoundedForLargeOutput)
{
  plVardoTestOutput out(4096);
  std::string line(999, 'x');
  for (int i = 0; i < 5000; ++i) {
    out.Append(line, true);
  }
  EXPECT_EQ(out.GetSize(), 5000000u);
  // A line is 1000 bytes with its line feed, so four fit under 4096. Testing the capacity rather
  // than the size also catches memory that is reserved but not filled.
  EXPECT_LT(out.GetKept().capacity(), 8192u);
  size_t seen = 0;
  out.ForEachChunk([&seen](const char*, size_t n) { seen += n; });
  EXPECT_EQ(seen, 5000000u);
}

TEST(VardoTestOutput, PiecesOfALineGetOneLineFeed)
{
  plVardoTestOutput out(10);
  EXPECT_FALSE(out.Append("abc", false));
  EXPECT_FALSE(out.Append("def", true));
  // A line may start in memory and go on in the spool.
  EXPECT_FALSE(out.Append("gh", false));
  // Memory holds 9 bytes by now, so these three would pass the limit of 10.
  EXPECT_TRUE(out.Append("ijk", false));
  EXPECT_TRUE(out.Append("l", true));
  EXPECT_EQ(out.GetKept(), "abcdef\ngh");
  EXPECT_EQ(out.GetSize(), 14u);
  EXPECT_EQ(Whole(out), "abcdef\nghijkl\n");
}
