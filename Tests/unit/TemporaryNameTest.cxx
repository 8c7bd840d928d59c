#include "ostra/TemporaryName.h"

#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

using plsys::TemporaryName;

TEST(TemporaryName, UniqueNamesCarryTheMarkAndTheProcess)
{
  std::string mark = TemporaryName::SystemMark();
  ASSERT_EQ(mark.size(), 16u);
  EXPECT_EQ(mark.find_first_not_of("0123456789abcdef"), std::string::npos);
  if (mark == "0000000000000000") {
    GTEST_SKIP() << "this system cannot be told";
  }
  sttest::TempDir tmp;
  std::string a = TemporaryName::Unique(tmp / "out.txt");
  std::string b = TemporaryName::Unique(tmp / "out.txt");
  EXPECT_NE(a, b);
  std::string name = a.substr(tmp.Path.size() + 1);
  EXPECT_EQ(TemporaryName::Owner(name, "out.txt", mark), getpid()) << name;
}

// Only the names given under the mark, for that destination, have an
// owner: the look-alikes a user or another program writes have none.
TEST(TemporaryName, Owner)
{
  const std::string m = "0123456789abcdef";
  struct Case
  {
    const char* Name;
    const char* Destination;
    long Owner;
  } const cases[] = {
    { "a.txt.plimo-0123456789abcdef-42-1.tmp", "a.txt", 42 },
    { "a.txt.plimo-0123456789abcdef-2147483647-10.tmp", "a.txt", 2147483647 },
    { "a.txt.plimo-0123456789abcdef-42-1.tmp", "b.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-1.tmp", "a", 0 },
    { "a.txt.plimo-fedcba9876543210-42-1.tmp", "a.txt", 0 },
    { "report.2023-12.tmp", "report", 0 },
    { "notes.1999-1.tmp", "notes", 0 },
    { "a.txt.42-1.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-1.tmp.keep", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-042-1.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-01.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42-.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef--1.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-42.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-4x-1.tmp", "a.txt", 0 },
    { "a.txt.plimo-0123456789abcdef-2147483648-1.tmp", "a.txt", 0 },
    { ".plimo-0123456789abcdef-42-1.tmp", "", 0 },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(TemporaryName::Owner(c.Name, c.Destination, m), c.Owner)
      << c.Name << " for " << c.Destination;
  }
}
