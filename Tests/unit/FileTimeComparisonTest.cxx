/*
 * Checks a file-time comparer that caches what it reads, using real files whose modification times
 * are set to the nanosecond. The fixture makes a scratch directory holding two files 800 ns apart,
 * and each test builds its own comparer, so no cached status passes from one test to the next. Two
 * questions are kept apart: which file is older, answered as -1, 0 or 1, and whether two times
 * differ, which needs at least a full second. Tests that touch a file after its first look-up
 * expect the old answer until the name is forgotten or another comparer is asked.
 */
#include "System/plFileTimeComparison.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class FileTimeComparison : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/plftcXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
    this->A = this->Make("a", 1000000000, 100);
    this->B = this->Make("b", 1000000000, 900);
  }
  void TearDown() override { std::filesystem::remove_all(this->Dir); }

  std::string Make(const char* name, time_t sec, long nsec)
  {
    std::string path = this->Dir + "/" + name;
    // The stream is a temporary that closes at the end of this statement. Were it still open, a
    // later flush would replace the time set next. The content is the name itself, so the file's
    // size is the length of the name.
    std::ofstream(path) << name;
    SetTime(path, sec, nsec);
    return path;
  }

  // ASSERT_EQ needs a function returning void. A failure leaves only this function, and Make still
  // returns its path.
  static void SetTime(std::string const& path, time_t sec, long nsec)
  {
    struct timespec ts[2] = { { sec, nsec }, { sec, nsec } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), ts, 0), 0);
  }

  std::string Dir;
  std::string A;
  std::string B;
};

TEST_F(FileTimeComparison, OrdersWithinOneSecondButDoesNotCallThatADifference)
{
  plFileTimeComparison ftc;
  // 7 is no possible outcome, so a call that leaves the result unwritten shows up.
  int result = 7;
  EXPECT_TRUE(ftc.FileTimeCompare(A.c_str(), B.c_str(), &result));
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(ftc.FileTimeCompare(B.c_str(), A.c_str(), &result));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(ftc.FileTimeCompare(A.c_str(), A.c_str(), &result));
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(ftc.FileTimesDiffer(A.c_str(), B.c_str()));
}

TEST_F(FileTimeComparison, WholeSecondsDiffer)
{
  std::string c = this->Make("c", 1000000001, 100);
  std::string d = this->Make("d", 999999999, 200);
  plFileTimeComparison ftc;
  int result = 0;
  EXPECT_TRUE(ftc.FileTimeCompare(c.c_str(), A.c_str(), &result));
  EXPECT_EQ(result, 1);
  // Exactly one second apart counts as different.
  EXPECT_TRUE(ftc.FileTimesDiffer(A.c_str(), c.c_str()));
  // 0.9999999 s apart across a second boundary does not.
  EXPECT_FALSE(ftc.FileTimesDiffer(d.c_str(), A.c_str()));
  // From 999999999.0000002 to 1000000001.0000001 is 1.9999999 s, past the one-second limit.
  EXPECT_TRUE(ftc.FileTimesDiffer(d.c_str(), c.c_str()));
}

TEST_F(FileTimeComparison, MissingFiles)
{
  std::string missing = this->Dir + "/missing";
  plFileTimeComparison ftc;
  int result = 7;
  EXPECT_FALSE(ftc.FileTimeCompare(missing.c_str(), A.c_str(), &result));
  EXPECT_EQ(result, 0);
  // Set again because the first call left 0, which would hide a second call that writes nothing.
  result = 7;
  EXPECT_FALSE(ftc.FileTimeCompare(A.c_str(), missing.c_str(), &result));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(ftc.FileTimesDiffer(missing.c_str(), A.c_str()));
  EXPECT_TRUE(ftc.FileTimesDiffer(A.c_str(), missing.c_str()));

  // A failed look-up is not cached.
  this->Make("missing", 1000000000, 100);
  EXPECT_TRUE(ftc.FileTimeCompare(missing.c_str(), A.c_str(), &result));
  EXPECT_EQ(result, 0);
}

TEST_F(FileTimeComparison, CachesByExactName)
{
  plFileTimeComparison ftc;
  int result = 0;
  ASSERT_TRUE(ftc.FileTimeCompare(A.c_str(), B.c_str(), &result));
  EXPECT_EQ(result, -1);
  // A moves from 800 ns before B to almost 5 s after it. A new look-up would give 1, so the -1
  // below can only come from the cache.
  SetTime(A, 1000000005, 0);
  EXPECT_TRUE(ftc.FileTimeCompare(A.c_str(), B.c_str(), &result));
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(ftc.FileTimesDiffer(A.c_str(), B.c_str()));

  // The same file under another spelling is a separate cache entry, so its new time is read.
  std::string dotA = this->Dir + "/./a";
  EXPECT_TRUE(ftc.FileTimeCompare(dotA.c_str(), B.c_str(), &result));
  EXPECT_EQ(result, 1);

  plFileTimeComparison fresh;
  EXPECT_TRUE(fresh.FileTimesDiffer(A.c_str(), B.c_str()));
}

TEST_F(FileTimeComparison, ForgetReadsTheStatusAgain)
{
  plFileTimeComparison ftc;
  long long before = 0;
  ASSERT_TRUE(ftc.FileTime(A, &before));
  // A time is one count of nanoseconds, seconds times 10^9 plus the rest: here
  // 1000000000000000100.
  EXPECT_EQ(before, 1000000000LL * 1000000000 + 100);
  SetTime(A, 1000000005, 7);
  long long time = 0;
  ASSERT_TRUE(ftc.FileTime(A, &time));
  EXPECT_EQ(time, before);
  ftc.Forget(A);
  ftc.Forget(this->Dir + "/never-looked-up");
  ASSERT_TRUE(ftc.FileTime(A, &time));
  EXPECT_EQ(time, 1000000005LL * 1000000000 + 7);

  // A forgotten file that is gone is missing, and found once it is back.
  ftc.Forget(B);
  std::filesystem::remove(B);
  EXPECT_FALSE(ftc.FileExists(B));
  this->Make("b", 1000000000, 900);
  EXPECT_TRUE(ftc.FileExists(B));
}

TEST_F(FileTimeComparison, ManyNamesKeepTheirOwnStatus)
{
  // Enough names, some long, to grow the table several times; every
  // status stays with its name.
  std::string dirs = this->Dir + "/sub";
  std::filesystem::create_directory(dirs);
  std::vector<std::string> names;
  for (int i = 0; i < 1500; ++i) {
    std::string name = "f" + std::to_string(i);
    if (i % 100 == 0) {
      name += std::string(200, 'x');
    }
    // Each file gets its own time, such as 1000000007 s and 7 ns for i = 7, so a status returned
    // for the wrong name is noticed.
    names.push_back(this->Make(("sub/" + name).c_str(), 1000000000 + i, i));
  }
  plFileTimeComparison ftc;
  // The first round fills the cache, and the second must find each entry again after the table has
  // grown.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 1500; ++i) {
      long long time = 0;
      ASSERT_TRUE(ftc.FileTime(names[i], &time)) << names[i];
      EXPECT_EQ(time, (1000000000LL + i) * 1000000000 + i) << names[i];
    }
  }
  EXPECT_TRUE(ftc.FileExists(dirs));
  EXPECT_FALSE(ftc.FileIsFile(dirs));
  EXPECT_TRUE(ftc.FileIsFile(names[7]));
  EXPECT_FALSE(ftc.FileExists(""));
  EXPECT_FALSE(ftc.FileIsFile(""));
}

} // namespace

TEST_F(FileTimeComparison, TimesPastNanosecondsHoldTheirOrder)
{
  // After 2262 a time in nanoseconds would overflow: it stands at the
  // last one there is, and the size comes with it.
  std::string late = this->Make("late", 10413792000LL, 5);
  std::string early = this->Make("early", -2000000000LL, 5);
  plFileTimeComparison ftc;
  long long time = 0;
  long long size = 0;
  ASSERT_TRUE(ftc.FileTimeAndSize(late, &time, &size));
  EXPECT_EQ(time, LLONG_MAX);
  EXPECT_EQ(size, 4);
  // The early time is about -2 * 10^18 ns. Subtracting it from LLONG_MAX would overflow a signed
  // 64-bit number, so both argument orders are checked.
  EXPECT_TRUE(ftc.FileTimesDiffer(late, early));
  EXPECT_TRUE(ftc.FileTimesDiffer(early, late));
  int result = 0;
  EXPECT_TRUE(ftc.FileTimeCompare(late, A, &result));
  EXPECT_EQ(result, 1);
}
