/*
 * Checks plsys::Glob in two ways: the regular expression text made from a wildcard pattern, and
 * searches over a real directory tree that is built before each GlobTree test and removed after
 * it. The find helpers run a search, shorten the temporary root to "D" and sort the result, so the
 * expected lists depend neither on the random directory name nor on the order in which entries are
 * read. Several tests reuse one Glob on purpose: its settings and its count of followed links last
 * from search to search, while its list of files is replaced.
 */
#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using plsys::Glob;

namespace {

TEST(GlobTest, PatternToRegex)
{
  // The wildcards become [^/]* and [^/], so neither crosses a slash. In a set, a leading ! turns
  // into ^, and a ] in first place is a member, not the end; "[]" and "[ab" therefore have no
  // closing bracket and are escaped as plain text. Outside sets, letters and digits stay as they
  // are, while blanks, slashes, dashes and high bytes get a backslash.
  struct
  {
    const char* pattern;
    const char* regex;
  } cases[] = {
    { "*.c", "^[^/]*\\.c$" },
    { "a?b", "^a[^/]b$" },
    { "[!ab]x", "^[^ab]x$" },
    { "[^ab]x", "^[^ab]x$" },
    { "[]a]", "^[]a]$" },
    { "[!]a]", "^[^]a]$" },
    { "[a\\b]", "^[a\\\\b]$" },
    { "[ab", "^\\[ab$" },
    { "[]", "^\\[\\]$" },
    { "a b", "^a\\ b$" },
    { "Az09", "^Az09$" },
    { "a/b-c", "^a\\/b\\-c$" },
    { "\xe9", "^\\\xe9$" },
    { "", "^$" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string regex = c.regex;
    EXPECT_EQ(regex, Glob::PatternToRegex(c.pattern, true, false));
    // The third argument makes no difference to the text, not even for the letters of "Az09".
    EXPECT_EQ(regex, Glob::PatternToRegex(c.pattern, true, true));
    // With the second argument false the anchors are left out. Stripping the first and last
    // character gives that form, and for the empty pattern "^$" becomes "".
    EXPECT_EQ(regex.substr(1, regex.size() - 2), Glob::PatternToRegex(c.pattern, false, false));
  }
}

TEST(GlobTest, Accessors)
{
  Glob g;
  EXPECT_FALSE(g.GetRecursive());
  EXPECT_TRUE(g.GetFollowSymlinks());
  EXPECT_EQ(0, g.GetSymlinksFollowed());
  EXPECT_EQ(nullptr, g.GetRelative());
  g.SetRelative("/base");
  EXPECT_STREQ("/base", g.GetRelative());
  g.SetRelative(nullptr);
  EXPECT_EQ(nullptr, g.GetRelative());
  // An empty base reads back as null, just like no base.
  g.SetRelative("");
  EXPECT_EQ(nullptr, g.GetRelative());
}

// A small tree in a fresh temporary directory:
//   x.c  y.h  Upper.C  a.c/inner.c  sub/x.c  sub/deep/z.c  sub/deep/w.txt
//   other/x.c  esc/{a\xyzb, a\b, axb}  link -> sub
class GlobTree : public testing::Test
{
protected:
  void SetUp() override
  {
    // A writable array, since mkdtemp puts the real name in place of the X characters.
    char templ[] = "/tmp/plimo-glob-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(templ));
    this->root = templ;
    // Parents come before their children because mkdir creates one level at a time. The directory
    // a.c is there so that *.c can match something that is not a file.
    for (const char* d : { "a.c", "sub", "sub/deep", "other", "esc" }) {
      ASSERT_EQ(0, mkdir((this->root + "/" + d).c_str(), 0755));
    }
    for (const char* f : { "x.c", "y.h", "Upper.C", "a.c/inner.c", "sub/x.c", "sub/deep/z.c",
                           "sub/deep/w.txt", "other/x.c", "esc/a\\xyzb", "esc/a\\b",
                           "esc/axb" }) {
      std::ofstream(this->root + "/" + f) << "x\n";
    }
    // The target is relative to the directory holding the link, so link/x.c and sub/x.c are the
    // same file under two names.
    ASSERT_EQ(0, symlink("sub", (this->root + "/link").c_str()));
  }

  void TearDown() override
  {
    // The root is still empty if mkdtemp failed, and TearDown runs even then; there is nothing to
    // remove in that case.
    if (!this->root.empty()) {
      std::string cmd = "rm -rf '" + this->root + "'";
      EXPECT_EQ(0, system(cmd.c_str()));
    }
  }

  // Sorted results of one glob, with the root replaced by "D".
  std::vector<std::string> find(Glob& g, const std::string& pattern)
  {
    // A search that finds nothing also returns true, so tests expecting an empty list pass through
    // here as well.
    EXPECT_TRUE(g.FindFiles(pattern));
    std::vector<std::string> out;
    for (std::string f : g.GetFiles()) {
      // Names that do not start with the root, such as those made relative by SetRelative, stay as
      // they are.
      if (f.compare(0, this->root.size(), this->root) == 0) {
        f = "D" + f.substr(this->root.size());
      }
      out.push_back(f);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // Uses a new Glob with default settings. The pattern is appended to the root as it stands, so it
  // has to begin with a slash.
  std::vector<std::string> find(const std::string& pattern)
  {
    Glob g;
    return this->find(g, this->root + pattern);
  }

  std::string root;
};

using Files = std::vector<std::string>;

TEST_F(GlobTree, LastLevelListsFilesAndDirectories)
{
  EXPECT_EQ((Files{ "D/a.c", "D/x.c" }), this->find("/*.c"));
  EXPECT_EQ((Files{ "D/a.c", "D/x.c" }), this->find("/?.c"));
  EXPECT_EQ((Files{ "D/a.c" }), this->find("/[!x].c"));
  EXPECT_EQ((Files{ "D/a.c", "D/x.c" }), this->find("/[ax].c"));
  // Matching respects case: Upper.C appears here and is absent from the *.c results above.
  EXPECT_EQ((Files{ "D/Upper.C" }), this->find("/*.C"));
  EXPECT_EQ((Files{ "D/link", "D/sub" }), this->find("/[ls][iu]*"));
}

TEST_F(GlobTree, InnerLevelsDescendOnlyIntoDirectories)
{
  // The link is entered like a directory, and its files are listed under its own name besides
  // those of sub; duplicates are not merged.
  EXPECT_EQ((Files{ "D/link/x.c", "D/other/x.c", "D/sub/x.c" }), this->find("/*/x.c"));
  EXPECT_EQ((Files{ "D/link/deep/z.c", "D/sub/deep/z.c" }), this->find("/*/*/*.c"));
  EXPECT_EQ((Files{ "D/sub/deep/w.txt" }), this->find("/s*/deep/w.txt"));
}

TEST_F(GlobTree, PatternsWithoutWildcards)
{
  EXPECT_EQ((Files{ "D/x.c" }), this->find("/x.c"));
  EXPECT_EQ((Files{ "D/sub/deep/z.c" }), this->find("/sub/deep/z.c"));
  EXPECT_EQ(Files{}, this->find("/nothere.c"));
  // The trailing slash leaves an empty last component, which matches nothing although sub exists.
  EXPECT_EQ(Files{}, this->find("/sub/"));
  EXPECT_EQ(Files{}, this->find("/nodir/*.c"));
}

TEST_F(GlobTree, RelativePatternAndRelativeBase)
{
  char saved[4096];
  ASSERT_NE(nullptr, getcwd(saved, sizeof saved));
  ASSERT_EQ(0, chdir(this->root.c_str()));
  // Asked for after the chdir and used as the expected prefix, because the directory may be
  // reported under another name than root if a link leads to it.
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory(true);
  Glob g;
  EXPECT_TRUE(g.FindFiles("sub/*.c"));
  Files found = g.GetFiles();
  // The working directory belongs to the whole process, so it is restored before the comparison
  // and before other tests run.
  ASSERT_EQ(0, chdir(saved));
  EXPECT_EQ((Files{ cwd + "/sub/x.c" }), found);

  Glob rel;
  rel.SetRelative(this->root.c_str());
  EXPECT_EQ((Files{ "link/x.c", "other/x.c", "sub/x.c" }), this->find(rel, this->root + "/*/x.c"));
}

TEST_F(GlobTree, RecursiveFollowingLinks)
{
  Glob g;
  g.SetRecursive(true);
  // In a recursive search a matching directory is walked but not listed: D/a.c is absent, while
  // D/a.c/inner.c is found.
  EXPECT_EQ((Files{ "D/a.c/inner.c", "D/link/deep/z.c", "D/link/x.c", "D/other/x.c",
                    "D/sub/deep/z.c", "D/sub/x.c", "D/x.c" }),
            this->find(g, this->root + "/*.c"));
  EXPECT_EQ(1, g.GetSymlinksFollowed());
  EXPECT_EQ((Files{ "D/link/deep/w.txt", "D/sub/deep/w.txt" }),
            this->find(g, this->root + "/*.txt"));
  EXPECT_EQ(2, g.GetSymlinksFollowed()); // counted over all calls
  EXPECT_EQ((Files{ "D/sub/deep/z.c" }), this->find(g, this->root + "/sub/deep/*.c"));
  EXPECT_EQ((Files{ "D/link/deep/z.c", "D/sub/deep/z.c" }),
            this->find(g, this->root + "/*/*/*.c"));
}

TEST_F(GlobTree, RecursiveWithoutFollowingLinks)
{
  Glob g;
  g.SetRecursive(true);
  g.SetFollowSymlinks(false);
  // Compared with the search that follows links, both entries below link are gone; the files
  // remain reachable through sub.
  EXPECT_EQ((Files{ "D/a.c/inner.c", "D/other/x.c", "D/sub/deep/z.c", "D/sub/x.c", "D/x.c" }),
            this->find(g, this->root + "/*.c"));
  // A link that a component above the last one matches is entered all the
  // same, and not counted; what lies below it is walked as anywhere else.
  EXPECT_EQ((Files{ "D/a.c/inner.c", "D/link/deep/z.c", "D/link/x.c", "D/other/x.c",
                    "D/sub/deep/z.c", "D/sub/x.c" }),
            this->find(g, this->root + "/*/*.c"));
  EXPECT_EQ((Files{ "D/link/deep/z.c", "D/sub/deep/z.c" }), this->find(g, this->root + "/*/*/*.c"));
  EXPECT_EQ(0, g.GetSymlinksFollowed());
  // A link the pattern names is the path given.
  EXPECT_EQ((Files{ "D/link/deep/z.c", "D/link/x.c" }), this->find(g, this->root + "/link/*.c"));
}

TEST_F(GlobTree, BackslashBeforeWildcardIsLiteral)
{
  // The backslash does not escape the star. It stands for itself and the star stays a wildcard,
  // matching nothing in a\b and "xyz" in a\xyzb; axb has no backslash and is left out.
  EXPECT_EQ((Files{ "D/esc/a\\b", "D/esc/a\\xyzb" }), this->find("/esc/a\\*b"));
}

TEST_F(GlobTree, InvalidComponentMatchesNothing)
{
  // The range z-a runs backwards, so the expression fails to compile and the reason is printed to
  // standard output. Capturing it lets the text be compared, while the search itself still reports
  // success with no files.
  testing::internal::CaptureStdout();
  Files found = this->find("/[z-a]");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Files{}, found);
  EXPECT_EQ("RegularExpression::compile(): Invalid range in [].\n"
            "RegularExpression::compile(): Error in compile.\n",
            out);
}

TEST_F(GlobTree, NextSearchReplacesResults)
{
  Glob g;
  EXPECT_EQ((Files{ "D/y.h" }), this->find(g, this->root + "/*.h"));
  // The same Glob is searched again without a match, and y.h from the first search must not
  // linger.
  EXPECT_EQ(Files{}, this->find(g, this->root + "/*.none"));
}

} // namespace
