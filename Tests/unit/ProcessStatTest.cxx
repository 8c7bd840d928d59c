#include "ostra/FileContents.h"
#include "ostra/ProcessStat.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

// The fields follow the last ")": a name may hold blanks, parentheses and
// digits that look like fields.
TEST(ProcessStat, ParsesAfterTheLastParenthesis)
{
  struct Case
  {
    const char* Line;
    char State;
    long Parent;
    long Group;
    long Session;
  };
  const Case cases[] = {
    { "42 (sh) S 1 42 7 34816 42 4194560", 'S', 1, 42, 7 },
    { "42 (a b) c) Z 5 6 7 0", 'Z', 5, 6, 7 },
    { "42 () 1 2 3) R 9 10 11 0", 'R', 9, 10, 11 },
    { "42 ((x)) T 3 3 3", 'T', 3, 3, 3 },
  };
  for (const Case& c : cases) {
    plsys::ProcessStat stat;
    ASSERT_TRUE(stat.Parse(c.Line)) << c.Line;
    EXPECT_EQ(c.State, stat.State) << c.Line;
    EXPECT_EQ(c.Parent, stat.Parent) << c.Line;
    EXPECT_EQ(c.Group, stat.Group) << c.Line;
    EXPECT_EQ(c.Session, stat.Session) << c.Line;
  }
  for (const char* bad : { "", "42 sh S 1 2 3", "42 (sh) S 1 2", "42 (sh" }) {
    plsys::ProcessStat stat;
    EXPECT_FALSE(stat.Parse(bad)) << bad;
    EXPECT_EQ(0, stat.State) << bad;
  }
}

TEST(ProcessStat, ReadsThisProcess)
{
#if !defined(__linux__)
  GTEST_SKIP() << "read from /proc";
#endif
  plsys::ProcessStat stat;
  ASSERT_TRUE(stat.Read(getpid()));
  EXPECT_EQ(static_cast<long>(getppid()), stat.Parent);
  EXPECT_EQ(static_cast<long>(getpgrp()), stat.Group);
  EXPECT_EQ(static_cast<long>(getsid(0)), stat.Session);
  EXPECT_FALSE(stat.HasEnded());
  EXPECT_FALSE(plsys::ProcessStat().Read(-1));
}

// The entries of a process's environment end each with a NUL: the first
// and the last are found, whole or by their beginning, and a part of one
// is no entry.
TEST(ProcessStat, EnvironmentEntries)
{
#if !defined(__linux__)
  GTEST_SKIP() << "read from /proc";
#endif
  std::string entries;
  ASSERT_TRUE(plsys::FileContents::Read("/proc/self/environ", entries));
  ASSERT_FALSE(entries.empty());
  std::string first = entries.c_str();
  std::string last = entries.substr(entries.rfind('\0', entries.size() - 2) + 1);
  last.resize(last.size() - 1);
  long self = getpid();
  EXPECT_EQ(1, plsys::ProcessStat::ReadEnvironmentEntry(self, first.c_str(), false));
  EXPECT_EQ(1, plsys::ProcessStat::ReadEnvironmentEntry(self, last.c_str(), false));
  std::string name = last.substr(0, last.find('=') + 1);
  EXPECT_EQ(1, plsys::ProcessStat::ReadEnvironmentEntry(self, name.c_str(), true));
  EXPECT_EQ(0, plsys::ProcessStat::ReadEnvironmentEntry(self, name.c_str(), false));
  EXPECT_EQ(-1, plsys::ProcessStat::ReadEnvironmentEntry(-1, "X=", true));
}

} // namespace
