#include "Generators/plDependsC.h"
#include "System/plFileTimeComparison.h"
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// One block of a depend.internal written by hand, judged against a header
// and an object of chosen times.
class DependsCheck : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-check-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(this->Dir); }

  static void Write(std::string const& path, std::string const& text)
  {
    std::ofstream(path) << text;
  }
  static void SetTime(std::string const& path, long long seconds)
  {
    struct timespec ts[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), ts, 0), 0) << path;
  }
  static std::string Time(long long seconds)
  {
    char text[32];
    std::snprintf(text, sizeof(text), "%lld.000000000", seconds);
    return text;
  }

  // The verdict of the block "obj" listing h.h, given the rest of its
  // lines.
  plDepends::Verdict Judge(std::string const& lines)
  {
    std::string internal = this->Dir + "/depend.internal";
    Write(internal, this->Dir + "/obj\n" + lines + "#end\n");
    plFileTimeComparison ftc;
    plDependsC checker;
    checker.SetFileTimeComparer(&ftc);
    checker.Check(internal.c_str());
    EXPECT_EQ(checker.GetVerdicts().size(), 1u);
    return checker.GetVerdicts().empty() ? plDepends::BlockValid
                                         : checker.GetVerdicts()[0];
  }

  std::string Dir;
};

TEST_F(DependsCheck, ADependeeOfTheListsTickCountsAsNewer)
{
  // The list is of 5000 s; the object is kept when it is newer than the
  // header, removed when it is not.  A header of the scan's own tick
  // holding the text the scan read ("#size") was read after it was
  // written: the list holds, while the object is not older.
  enum Mark
  {
    NoMark,
    SameText,
    OtherText
  };
  struct Case
  {
    const char* Why;
    long long Header; // 0: gone
    long long Object;
    Mark Size;
    plDepends::Verdict Want;
  };
  Case const cases[] = {
    { "older than the list", 4999, 5001, NoMark, plDepends::BlockValid },
    { "newer than the list", 5001, 5002, NoMark, plDepends::BlockStale },
    { "of the list's tick", 5000, 5001, NoMark, plDepends::BlockStale },
    { "newer than the object", 5002, 5001, NoMark,
      plDepends::BlockStaleObject },
    { "of the object's tick", 5001, 5001, NoMark,
      plDepends::BlockStaleObject },
    { "gone", 0, 5001, NoMark, plDepends::BlockStaleObject },
    { "the text read, an object of the tick", 5000, 5000, SameText,
      plDepends::BlockValid },
    { "the text read, a newer object", 5000, 5001, SameText,
      plDepends::BlockValid },
    { "another text of the same size", 5000, 5000, OtherText,
      plDepends::BlockStaleObject },
    { "the text read, an older object", 5000, 4999, SameText,
      plDepends::BlockStaleObject },
  };
  std::string const header = this->Dir + "/h.h";
  std::string const text = "#define H 1\n";
  for (Case const& c : cases) {
    std::filesystem::remove(header);
    if (c.Header) {
      Write(header, text);
      SetTime(header, c.Header);
    }
    Write(this->Dir + "/obj", "o");
    SetTime(this->Dir + "/obj", c.Object);
    std::string lines = "#scanned " + Time(5000) + "\n " + header + "\n";
    if (c.Size != NoMark) {
      lines += "#size " + std::to_string(text.size()) + " " +
        plSystemTools::ComputeStringMD5(c.Size == SameText ? text
                                                           : "#define H 2\n") +
        "\n";
    }
    EXPECT_EQ(this->Judge(lines), c.Want) << c.Why;
  }
}

} // namespace
