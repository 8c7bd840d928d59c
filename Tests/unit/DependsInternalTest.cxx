#include "Generators/plDependsInternal.h"
#include "Generators/plDependsMakeLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A block written through the one writer, then read back.
std::string WriteBlock(std::string const& object, long long scanned,
                       long long since)
{
  std::ostringstream os;
  plDependsInternal::WriteObject(os, object);
  plDependsInternal::WriteScanTime(os, scanned, since);
  plDependsInternal::WriteDependee(os, "/s/" + object + ".c");
  return os.str();
}

TEST(DependsInternal, EveryObjectNameComesBackAsWritten)
{
  // Names that would read as a comment, a dependee or an escape.
  std::vector<std::string> const names = {
    "PlimoFiles/a.dir/a.c.o", "#sub/PlimoFiles/l.dir/s.c.o",
    " sub/PlimoFiles/l.dir/s.c.o", "\\sub/x.o", "#", "x#y.o",
  };
  std::string text;
  for (std::string const& name : names) {
    text += WriteBlock(name, 5000000000, 5000000000);
  }
  plDependsInternal in;
  in.Parse(text + "#end\n");
  ASSERT_EQ(in.GetBlocks().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    plDependsInternal::Block const& b = in.GetBlocks()[i];
    EXPECT_EQ(b.Object, names[i]);
    EXPECT_EQ(b.DependeesEnd - b.DependeesBegin, 1u) << names[i];
    EXPECT_EQ(in.FindBlock(names[i]), static_cast<long>(i));
  }
}

TEST(DependsInternal, ScanTimes)
{
  struct Case
  {
    const char* Line;
    long long Scanned;
    long long Since;
  };
  // A time that does not fit, or any other text, is no time: older than
  // any file.
  Case const cases[] = {
    { "#scanned 1798688017.193480779", 1798688017193480779LL,
      1798688017193480779LL },
    { "#scanned 20.000000005 10.000000001", 20000000005LL, 10000000001LL },
    { "#scanned 9223372036.854775807", 9223372036854775807LL,
      9223372036854775807LL },
    { "#scanned 9223372036.854775808", 0, 0 },
    { "#scanned 99999999999.000000000", 0, 0 },
    { "#scanned 999999999999.000000000", 0, 0 },
    { "#scanned 10.5", 0, 0 },
    { "#scanned -1.000000000", 0, 0 },
    { "#scanned 10.000000000 20.000000000", 0, 0 },
    { "#scanned 10.000000000 x", 0, 0 },
  };
  for (Case const& c : cases) {
    plDependsInternal in;
    in.Parse(std::string("obj\n") + c.Line + "\n /s/a.c\n#end\n");
    ASSERT_EQ(in.GetBlocks().size(), 1u) << c.Line;
    EXPECT_EQ(in.GetBlocks()[0].ScanTime, c.Scanned) << c.Line;
    EXPECT_EQ(in.GetBlocks()[0].Since, c.Since) << c.Line;
  }
  // The writer's form reads back, the second time only when older.
  std::string text = WriteBlock("a", 30000000007, 20000000003) +
    WriteBlock("b", 30000000007, 40000000000);
  EXPECT_NE(text.find("#scanned 30.000000007 20.000000003\n"),
            std::string::npos);
  EXPECT_NE(text.find("#scanned 30.000000007\n"), std::string::npos);
  plDependsInternal in;
  in.Parse(text + "#end\n");
  EXPECT_EQ(in.GetBlocks()[0].Since, 20000000003);
  EXPECT_EQ(in.GetBlocks()[1].Since, 30000000007);
}

TEST(DependsInternal, MarksBelongToTheirBlock)
{
  std::ostringstream os;
  os << "# PLIMO generated file: DO NOT EDIT!\n\n";
  plDependsInternal::WriteInfo(os, "/b/t.dir/Depend Info.plimo", 7000000001,
                               244, "");
  plDependsInternal::WriteInfo(os, "/b/Dir Info.plimo", 8, 9, "0123abcd");
  plDependsInternal::WriteFolder(os, "/s/include");
  plDependsInternal::WriteFolder(os, ".");
  plDependsInternal::WriteObject(os, "a.o");
  plDependsInternal::WriteScanTime(os, 1, 1);
  plDependsInternal::WriteDependee(os, "/s/a.c");
  plDependsInternal::WriteDependee(os, "/s/gen.h");
  plDependsInternal::WriteSize(os, 42, "0123abcd");
  plDependsInternal::WriteAbsent(os, "/s/missing.h");
  plDependsInternal::WriteSearched(os, { "stdio.h", "sys/types.h", "a<b.h" });
  plDependsInternal::WriteObject(os, "b.o");
  plDependsInternal::WriteDependee(os, "/s/b.c");
  plDependsInternal::WriteSearched(os, {});
  plDependsInternal::WriteEnd(os);
  plDependsInternal in;
  in.Parse(os.str());
  long long time = 0;
  long long size = 0;
  std::string_view digest;
  ASSERT_TRUE(in.GetInfo("/b/t.dir/Depend Info.plimo", time, size, digest));
  EXPECT_EQ(time, 7000000001);
  EXPECT_EQ(size, 244);
  EXPECT_TRUE(digest.empty());
  ASSERT_TRUE(in.GetInfo("/b/Dir Info.plimo", time, size, digest));
  EXPECT_EQ(size, 9);
  EXPECT_EQ(digest, "0123abcd");
  EXPECT_FALSE(in.GetInfo("/b/t.dir/Depend", time, size, digest));
  ASSERT_EQ(in.GetFolders().size(), 2u);
  EXPECT_EQ(in.GetFolders()[0], "/s/include");
  EXPECT_EQ(in.GetFolders()[1], ".");
  ASSERT_EQ(in.GetBlocks().size(), 2u);
  plDependsInternal::Block const& a = in.GetBlocks()[0];
  EXPECT_FALSE(in.GetDependeeText(a.DependeesBegin, size, digest));
  ASSERT_TRUE(in.GetDependeeText(a.DependeesBegin + 1, size, digest));
  EXPECT_EQ(size, 42);
  EXPECT_EQ(digest, "0123abcd");
  ASSERT_EQ(a.AbsentEnd - a.AbsentBegin, 1u);
  EXPECT_EQ(in.GetAbsent(a.AbsentBegin), "/s/missing.h");
  std::vector<std::string_view> names;
  plDependsInternal::SplitSearched(a.Searched, names);
  EXPECT_EQ(names, (std::vector<std::string_view>{ "a<b.h", "stdio.h",
                                                   "sys/types.h" }));
  plDependsInternal::Block const& b = in.GetBlocks()[1];
  EXPECT_EQ(b.ScanTime, 0);
  EXPECT_TRUE(b.Searched.empty());
  EXPECT_FALSE(in.GetDependeeText(b.DependeesBegin, size, digest));
  EXPECT_EQ(in.GetText().substr(in.GetHeaderEnd(), 4), "a.o\n");
}

TEST(DependsInternal, ABlockEndsWhereTheFileSaysItEnds)
{
  // Cut anywhere before the closing line, the file has lost its last
  // block's end: that block is no block, the ones before it stay.
  std::ostringstream os;
  plDependsInternal::WriteObject(os, "a.o");
  plDependsInternal::WriteScanTime(os, 1, 1);
  plDependsInternal::WriteDependee(os, "/s/a.c");
  plDependsInternal::WriteObject(os, "b.o");
  plDependsInternal::WriteScanTime(os, 1, 1);
  plDependsInternal::WriteDependee(os, "/s/b.c");
  plDependsInternal::WriteDependee(os, "/s/b.h");
  std::string const blocks = os.str();
  plDependsInternal::WriteEnd(os);
  std::string const whole = os.str();
  plDependsInternal in;
  in.Parse(whole + "c.o\n /s/c.c\n");
  EXPECT_TRUE(in.IsWhole());
  ASSERT_EQ(in.GetBlocks().size(), 2u);
  EXPECT_EQ(in.GetBlocks()[1].End, blocks.size());
  for (std::size_t cut : { blocks.size(), blocks.size() - 1,
                           blocks.find("/s/b.h") + 3, whole.size() - 2 }) {
    in.Parse(whole.substr(0, cut));
    EXPECT_FALSE(in.IsWhole()) << cut;
    ASSERT_EQ(in.GetBlocks().size(), 1u) << cut;
    EXPECT_EQ(in.GetBlocks()[0].Object, "a.o");
  }
}

TEST(DependsMakeLines, FindsEachTargetByTheColonMakeReads)
{
  // Targets as the scanners escape them: a colon of the name after an
  // odd number of backslashes, a name ending in a backslash before an
  // even number.
  std::string const text =
    "# PLIMO generated file: DO NOT EDIT!\n\n"
    "a.o: /s/a.h /s/a.c\n\n"
    "b\\:c.o: /s/b.c\n\n"
    "d\\\\: /s/d.c\n\n"
    "f.o: /s/f.c\n"
    "f.o: PlimoFiles/f.mod.stamp\n\n"
    "# Each header named above as a target of its own: one removed is no "
    "error.\n"
    "/s/a.h:\n";
  struct Case
  {
    const char* Target;
    const char* Line; // null: not found
  };
  Case const cases[] = {
    { "a.o", "a.o: /s/a.h /s/a.c" },
    { "b\\:c.o", "b\\:c.o: /s/b.c" },
    { "b", nullptr },
    { "d\\\\", "d\\\\: /s/d.c" },
    // Several lines: none is the object's one.
    { "f.o", nullptr },
    // The header rules are no object lines.
    { "/s/a.h", nullptr },
  };
  // Looked for in the text, and, after more looks, through the index.
  plDependsMakeLines lines(text);
  for (int round = 0; round < 4; ++round) {
    for (Case const& c : cases) {
      std::size_t begin = 0;
      std::size_t end = 0;
      bool found = lines.Find(c.Target, begin, end);
      EXPECT_EQ(found, c.Line != nullptr) << c.Target << " round " << round;
      if (found && c.Line) {
        EXPECT_EQ(text.substr(begin, end - begin), c.Line);
      }
    }
  }
  EXPECT_EQ(text.compare(lines.GetRulesBegin(), 2, "# "), 0);
}

} // namespace
