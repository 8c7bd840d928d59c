// file(): the dispatcher and the simple sub-commands.
#include "FileCommandTest.h"

#include "Language/plPolicies.h"

#include <algorithm>

#include <unistd.h>

namespace {

typedef std::vector<std::string> Args;

// Dispatcher ----------------------------------------------------------------

TEST_F(FileCommandTest, ClassAnswers)
{
  plFileCommand cmd;
  EXPECT_STREQ(cmd.GetNameOfClass(), "plFileCommand");
  EXPECT_TRUE(cmd.IsA("plFileCommand"));
  EXPECT_TRUE(cmd.IsA("plCommand"));
  EXPECT_TRUE(cmd.IsA("plObject"));
  EXPECT_FALSE(cmd.IsA("plStringCommand"));
  EXPECT_TRUE(cmd.IsScriptable());
  EXPECT_FALSE(cmd.HasFinalPass());
  EXPECT_STREQ(cmd.GetName(), "file");
  EXPECT_STREQ(cmd.GetTerseDocumentation(), "File manipulation command.");
  std::unique_ptr<plCommand> clone(cmd.Clone());
  EXPECT_STREQ(clone->GetNameOfClass(), "plFileCommand");
}

TEST_F(FileCommandTest, DispatcherErrors)
{
  EXPECT_FALSE(this->Call({ "WRITE" }));
  EXPECT_EQ(this->Error, "file must be called with at least two arguments.");
  EXPECT_FALSE(this->Call({ "write", "x" }));
  EXPECT_EQ(this->Error, "file does not recognize sub-command write");
  // CHRPATH reaches the run-path change handler.
  EXPECT_FALSE(this->Call({ "CHRPATH", "x" }));
  EXPECT_EQ(this->Error, "file RPATH_CHANGE given unknown argument x");
}

TEST_F(FileCommandTest, ErrorsAreReportedByTheInterpreter)
{
  EXPECT_FALSE(this->Script("file(WRITE)\n"));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (file):\n"
            "  file must be called with at least two arguments.\n\n");
}

// WRITE and APPEND ------------------------------------------------------------

TEST_F(FileCommandTest, WriteJoinsPartsUnderTheSourceDirectory)
{
  ASSERT_TRUE(this->Script("file(WRITE sub/dir/out.txt a b c)\n"
                           "file(APPEND sub/dir/out.txt \"\" d)\n"))
    << this->AllMessages();
  EXPECT_EQ(Read(this->Path("sub/dir/out.txt")), "abcd");
  EXPECT_FALSE(Exists(this->Bin("sub")));
}

TEST_F(FileCommandTest, WriteWithoutMessageTruncatesAppendLeavesAlone)
{
  this->Write("w.txt", "old");
  this->Write("a.txt", "old");
  ASSERT_TRUE(this->Call({ "WRITE", this->Path("w.txt") }));
  ASSERT_TRUE(this->Call({ "APPEND", this->Path("a.txt") }));
  ASSERT_TRUE(this->Call({ "APPEND", this->Path("new.txt") }));
  EXPECT_EQ(Read(this->Path("w.txt")), "");
  EXPECT_EQ(Read(this->Path("a.txt")), "old");
  EXPECT_TRUE(Exists(this->Path("new.txt")));
}

TEST_F(FileCommandTest, WriteToReadOnlyFileKeepsItReadOnly)
{
  std::string f = this->Write("ro.txt", "old");
  chmod(f.c_str(), 0444);
  ASSERT_TRUE(this->Call({ "WRITE", f, "new" }));
  EXPECT_EQ(Read(f), "new");
  EXPECT_EQ(Mode(f), 0444u);
}

TEST_F(FileCommandTest, WriteThroughALinkReplacesTheFileItNames)
{
  std::string f = this->Write("target.txt", "old");
  chmod(f.c_str(), 0640);
  std::string link = this->Path("link.txt");
  ASSERT_EQ(symlink("target.txt", link.c_str()), 0);
  ASSERT_TRUE(this->Call({ "WRITE", link, "new" })) << this->Error;
  char text[64] = {};
  ASSERT_GT(readlink(link.c_str(), text, sizeof(text) - 1), 0);
  EXPECT_STREQ(text, "target.txt");
  EXPECT_EQ(Read(f), "new");
  EXPECT_EQ(Mode(f), 0640u);
}

TEST_F(FileCommandTest, FailedOpenRestoresThePermissions)
{
  // A directory passes the permission step but cannot be opened.
  this->MakeDir("d");
  chmod(this->Path("d").c_str(), 0700);
  EXPECT_FALSE(this->Call({ "WRITE", this->Path("d"), "x" }));
  EXPECT_EQ(this->Error,
            "file Internal Plimo error when trying to open "
            "file: " +
              this->Path("d") + " for writing.");
  EXPECT_EQ(Mode(this->Path("d")), 0700u);
}

TEST_F(FileCommandTest, SourceTreeProtection)
{
  this->Write("r.txt", "r");
  this->Write("gone.txt", "g");
  this->MF->AddDefinition("PLIMO_DISABLE_SOURCE_CHANGES", "ON");
  EXPECT_FALSE(this->Call({ "WRITE", "w.txt", "x" }));
  EXPECT_EQ(this->Error,
            "file attempted to write a file: " + this->Path("w.txt") +
              " into a source directory.");
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
  plSystemTools::ResetErrorFlags();

  EXPECT_FALSE(this->Call({ "APPEND", "w.txt" }));
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
  plSystemTools::ResetErrorFlags();

  EXPECT_FALSE(this->Call({ "MAKE_DIRECTORY", "build/ok", "nd" }));
  EXPECT_EQ(this->Error,
            "file attempted to create a directory: " + this->Path("nd") +
              " into a source directory.");
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
  EXPECT_TRUE(Exists(this->Bin("ok")));
  EXPECT_FALSE(Exists(this->Path("nd")));
  plSystemTools::ResetErrorFlags();

  // The binary tree stays writable; RENAME and REMOVE are not checked.
  EXPECT_TRUE(this->Call({ "WRITE", this->Bin("w.txt"), "x" }));
  EXPECT_TRUE(this->Call({ "RENAME", "r.txt", "r2.txt" }));
  EXPECT_TRUE(this->Call({ "REMOVE", "gone.txt" }));
  EXPECT_TRUE(Exists(this->Path("r2.txt")));
  EXPECT_FALSE(Exists(this->Path("gone.txt")));
  EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());
}

// READ --------------------------------------------------------------------------

TEST_F(FileCommandTest, ReadCases)
{
  this->Write("crlf.txt", "a\r\nb");
  this->Write("lines.txt", "abc\ndef\n");
  this->Write("bin.dat", std::string("\x00\x7f\xff", 3));
  struct Case
  {
    Args Words;
    std::string Expected;
  } cases[] = {
    { { "crlf.txt", "v" }, "a\nb" },
    { { "lines.txt", "v" }, "abc\ndef\n" },
    { { "lines.txt", "v", "LIMIT", "0" }, "" },
    { { "lines.txt", "v", "LIMIT" }, "abc\ndef\n" },
    { { "lines.txt", "v", "LIMIT", "5" }, "abc\nd\n" },
    { { "lines.txt", "v", "LIMIT", "+5", "OFFSET", "" }, "abc\nd\n" },
    { { "lines.txt", "v", "LIMIT", "2" }, "ab\n" },
    { { "lines.txt", "v", "OFFSET", "5" }, "ef\n" },
    { { "lines.txt", "v", "OFFSET", "8" }, "" },
    { { "lines.txt", "v", "OFFSET", "100" }, "" },
    { { "lines.txt", "v", "junk", "OFFSET" }, "abc\ndef\n" },
    { { "bin.dat", "v", "HEX" }, "007fff" },
    { { "bin.dat", "v", "HEX", "LIMIT", "2" }, "007f" },
    { { "bin.dat", "v", "LIMIT", "2", "OFFSET", "1", "HEX" }, "7fff" },
  };
  for (Case const& c : cases) {
    Args args = { "READ" };
    args.insert(args.end(), c.Words.begin(), c.Words.end());
    this->MF->RemoveDefinition("v");
    EXPECT_TRUE(this->Call(args)) << this->Error;
    EXPECT_EQ(this->Var("v"), c.Expected)
      << c.Words[0] << " " << c.Words.size();
  }
}

TEST_F(FileCommandTest, ReadErrors)
{
  EXPECT_FALSE(this->Call({ "READ", "f" }));
  EXPECT_EQ(this->Error,
            "file READ must be called with at least two additional arguments");
  EXPECT_FALSE(this->Call({ "READ", "missing.txt", "v" }));
  EXPECT_EQ(this->Error,
            "file Internal Plimo error when trying to open "
            "file: " +
              this->Path("missing.txt") + " for reading.");
  EXPECT_FALSE(this->Defined("v"));
  this->Write("lines.txt", "abc\n");
  struct Case
  {
    Args Words;
    std::string Error;
  } cases[] = {
    { { "LIMIT", "-3" }, "LIMIT value \"-3\" is not an unsigned integer." },
    { { "OFFSET", "-1" }, "OFFSET value \"-1\" is not an unsigned integer." },
    { { "OFFSET", "1 " }, "OFFSET value \"1 \" is not an unsigned integer." },
    { { "LIMIT", "9223372036854775808" },
      "LIMIT value \"9223372036854775808\" is too large." },
  };
  for (Case const& c : cases) {
    Args args = { "READ", "lines.txt", "v" };
    args.insert(args.end(), c.Words.begin(), c.Words.end());
    EXPECT_FALSE(this->Call(args));
    EXPECT_EQ(this->Error, "file READ option " + c.Error);
    EXPECT_FALSE(this->Defined("v"));
  }
}

// GLOB and GLOB_RECURSE ---------------------------------------------------------

class FileGlobTest : public FileCommandTest
{
protected:
  void SetUp() override
  {
    FileCommandTest::SetUp();
    this->MakeDir("g");
    this->MakeDir("g/sub.c");
    this->MakeDir("other");
    this->Write("g/a.c", "");
    this->Write("g/sub.c/b.c", "");
    this->Write("other/o.c", "");
    symlink("../other", this->Path("g/link").c_str());
  }

  // The sorted elements of a list variable.
  std::vector<std::string> Sorted(const char* name)
  {
    std::vector<std::string> items;
    plSystemTools::ExpandListArgument(this->Var(name), items);
    std::sort(items.begin(), items.end());
    return items;
  }
};

TEST_F(FileGlobTest, GlobListsFilesAndDirectories)
{
  ASSERT_TRUE(this->Call({ "GLOB", "v", "g/*.c" }));
  EXPECT_EQ(this->Sorted("v"),
            (Args{ this->Path("g/a.c"), this->Path("g/sub.c") }));
  ASSERT_TRUE(this->Call({ "GLOB", "v", "g/a.c", this->Path("g/a.c") }));
  EXPECT_EQ(this->Var("v"), this->Path("g/a.c") + ";" + this->Path("g/a.c"));
  ASSERT_TRUE(this->Call(
    { "GLOB", "v", "nothing/*", "RELATIVE", this->Path("g"), "g/*.c" }));
  EXPECT_EQ(this->Sorted("v"), (Args{ "a.c", "sub.c" }));
  this->MF->AddDefinition("v", "old");
  ASSERT_TRUE(this->Call({ "GLOB", "v" }));
  EXPECT_EQ(this->Var("v"), "");
}

TEST_F(FileGlobTest, GlobRecurseListsOnlyFiles)
{
  this->MF->SetPolicy(plPolicies::PLP0009, plPolicies::OLD);
  ASSERT_TRUE(
    this->Call({ "GLOB_RECURSE", "v", "RELATIVE", this->Path("g"), "g/*.c" }));
  EXPECT_EQ(this->Sorted("v"), (Args{ "a.c", "link/o.c", "sub.c/b.c" }));
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(FileGlobTest, GlobRecurseSymlinkPolicy)
{
  // WARN: the warning comes only when a link was actually followed.
  ASSERT_TRUE(this->Call({ "GLOB_RECURSE", "v", "other/*.c" }));
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
  ASSERT_TRUE(this->Call({ "GLOB_RECURSE", "v", "g/*.c" }));
  EXPECT_EQ(this->Sorted("v").size(), 3u);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find("Plimo Warning (dev)"), std::string::npos);
  EXPECT_NE(this->Messages[0].find("PLP0009"), std::string::npos);

  // FOLLOW_SYMLINKS silences every status.
  this->Messages.clear();
  ASSERT_TRUE(this->Call({ "GLOB_RECURSE", "v", "FOLLOW_SYMLINKS", "g/*.c" }));
  EXPECT_EQ(this->Sorted("v").size(), 3u);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  // NEW: links are entered only after FOLLOW_SYMLINKS.
  this->MF->SetPolicy(plPolicies::PLP0009, plPolicies::NEW);
  ASSERT_TRUE(this->Call({ "GLOB_RECURSE", "v", "g/*.c" }));
  EXPECT_EQ(this->Sorted("v"),
            (Args{ this->Path("g/a.c"), this->Path("g/sub.c/b.c") }));
  ASSERT_TRUE(
    this->Call({ "GLOB_RECURSE", "v", "g/*.c", "FOLLOW_SYMLINKS", "g/*.c" }));
  EXPECT_EQ(this->Sorted("v").size(), 5u);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(FileGlobTest, GlobRecurseRequiredPolicyFails)
{
  this->MF->SetPolicy(plPolicies::PLP0009, plPolicies::REQUIRED_IF_USED);
  this->MF->AddDefinition("v", "old");
  EXPECT_FALSE(this->Call({ "GLOB_RECURSE", "v" }));
  EXPECT_EQ(this->Error, "file policy PLP0009 error");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0].find("Plimo Error"), 0u);
  EXPECT_EQ(this->Var("v"), "old");
  this->Messages.clear();
  EXPECT_TRUE(this->Call({ "GLOB_RECURSE", "v", "FOLLOW_SYMLINKS", "g/a.c" }));
  EXPECT_TRUE(this->Messages.empty());
}

TEST_F(FileGlobTest, FollowSymlinksAfterRelativeIsAnExpression)
{
  this->MF->SetPolicy(plPolicies::PLP0009, plPolicies::OLD);
  ASSERT_TRUE(this->Call({ "GLOB_RECURSE",
                           "v",
                           "RELATIVE",
                           this->Path("g"),
                           "FOLLOW_SYMLINKS",
                           "other/*.c" }));
  EXPECT_EQ(this->Var("v"), "../other/o.c");
}

// Links that lead back into the walk are skipped with a warning naming
// them; a directory reached by two separate links is still listed twice.
TEST_F(FileGlobTest, GlobRecurseSkipsLinkCycles)
{
  symlink("../g", this->Path("other/back").c_str());
  symlink(".", this->Path("other/self").c_str());
  symlink("../other", this->Path("g/again").c_str());
  struct Case
  {
    plPolicies::PolicyStatus Policy;
    Args Words;
  } cases[] = {
    { plPolicies::OLD,
      { "GLOB_RECURSE", "v", "RELATIVE", this->Path("g"), "g/*.c" } },
    { plPolicies::NEW,
      { "GLOB_RECURSE", "v", "FOLLOW_SYMLINKS", "RELATIVE", this->Path("g"),
        "g/*.c" } },
  };
  for (Case const& c : cases) {
    this->MF->SetPolicy(plPolicies::PLP0009, c.Policy);
    this->Messages.clear();
    ASSERT_TRUE(this->Call(c.Words)) << this->Error;
    EXPECT_EQ(this->Sorted("v"),
              (Args{ "a.c", "again/o.c", "link/o.c", "sub.c/b.c" }));
    std::vector<std::string> skipped;
    for (std::string const& m : this->Messages) {
      EXPECT_EQ(m.find("Plimo Warning"), 0u) << m;
      std::string::size_type at = m.find(this->Path("g/"));
      ASSERT_NE(at, std::string::npos) << m;
      skipped.push_back(m.substr(at, m.find('\n', at) - at));
    }
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped,
              (Args{ this->Path("g/again/back"), this->Path("g/again/self"),
                     this->Path("g/link/back"), this->Path("g/link/self") }));
  }
}

TEST_F(FileGlobTest, GlobErrors)
{
  struct Case
  {
    Args Words;
    const char* Error;
  } cases[] = {
    { { "GLOB_RECURSE", "v", "FOLLOW_SYMLINKS" },
      "file GLOB_RECURSE requires a glob expression after FOLLOW_SYMLINKS" },
    { { "GLOB", "v", "RELATIVE" },
      "file GLOB requires a directory after the RELATIVE tag" },
    { { "GLOB_RECURSE", "v", "RELATIVE", "/d" },
      "file GLOB requires a glob expression after the directory" },
  };
  for (Case const& c : cases) {
    EXPECT_FALSE(this->Call(c.Words));
    EXPECT_EQ(this->Error, c.Error);
  }
  // Without recursion the word is only an expression.
  EXPECT_TRUE(this->Call({ "GLOB", "v", "FOLLOW_SYMLINKS" }));
}

// MAKE_DIRECTORY, RENAME, REMOVE ------------------------------------------------

TEST_F(FileCommandTest, MakeDirectory)
{
  this->Write("file.txt", "");
  ASSERT_TRUE(this->Call(
    { "MAKE_DIRECTORY", "a/b/c", this->Bin("x/y"), "a", "file.txt" }))
    << this->Error;
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(this->Path("a/b/c").c_str()));
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(this->Bin("x/y").c_str()));
  EXPECT_FALSE(this->Call({ "MAKE_DIRECTORY", "made", "file.txt/sub" }));
  EXPECT_EQ(this->Error,
            "file problem creating directory: " + this->Path("file.txt/sub"));
  EXPECT_TRUE(Exists(this->Path("made")));
}

TEST_F(FileCommandTest, Rename)
{
  this->Write("a.txt", "a");
  this->Write("b.txt", "b");
  ASSERT_TRUE(this->Call({ "RENAME", "a.txt", "b.txt" }));
  EXPECT_EQ(Read(this->Path("b.txt")), "a");
  EXPECT_FALSE(Exists(this->Path("a.txt")));

  EXPECT_FALSE(this->Call({ "RENAME", "a.txt", "c.txt" }));
  EXPECT_EQ(this->Error,
            "file RENAME failed to rename\n  " + this->Path("a.txt") +
              "\nto\n  " + this->Path("c.txt") +
              "\nbecause: No such file or directory\n");
  EXPECT_FALSE(this->Call({ "RENAME", "a.txt" }));
  EXPECT_EQ(this->Error, "file RENAME given incorrect number of arguments.");
}

TEST_F(FileCommandTest, Remove)
{
  this->MakeDir("d");
  this->MakeDir("d/e");
  this->Write("d/e/f.txt", "");
  this->Write("g.txt", "");
  ASSERT_TRUE(this->Call({ "REMOVE", "d", "g.txt", "missing" }));
  EXPECT_TRUE(Exists(this->Path("d/e/f.txt")));
  EXPECT_FALSE(Exists(this->Path("g.txt")));
  ASSERT_TRUE(this->Call({ "REMOVE_RECURSE", "d", "missing" }));
  EXPECT_FALSE(Exists(this->Path("d")));
}

// DIFFERENT, RELATIVE_PATH, TO_PLIMO_PATH, TO_NATIVE_PATH ----------------------

TEST_F(FileCommandTest, Different)
{
  std::string a = this->Write("a.txt", "same");
  std::string b = this->Write("b.txt", "same");
  std::string c = this->Write("c.txt", "other");
  ASSERT_TRUE(this->Call({ "DIFFERENT", "v", "FILES", a, b }));
  EXPECT_EQ(this->Var("v"), "0");
  ASSERT_TRUE(this->Call({ "DIFFERENT", "v", "FILES", a, c }));
  EXPECT_EQ(this->Var("v"), "1");
  ASSERT_TRUE(this->Call({ "DIFFERENT", "v", "FILES", a, this->Path("no") }));
  EXPECT_EQ(this->Var("v"), "1");
  // A second FILES starts over; the later name replaces the earlier one.
  ASSERT_TRUE(this->Call({ "DIFFERENT", "v", "FILES", a, c, "FILES", b }));
  EXPECT_EQ(this->Var("v"), "1");
  ASSERT_TRUE(this->Call({ "DIFFERENT", "v", "FILES", c, a, "FILES", b }));
  EXPECT_EQ(this->Var("v"), "0");
}

TEST_F(FileCommandTest, DifferentErrors)
{
  struct Case
  {
    Args Words;
    const char* Error;
  } cases[] = {
    { { "DIFFERENT", "FILES", "a", "b" },
      "file DIFFERENT not given result variable name." },
    { { "DIFFERENT", "v", "FILES", "a" },
      "file DIFFERENT not given FILES option with two file names." },
    { { "DIFFERENT", "v" },
      "file DIFFERENT not given FILES option with two file names." },
    { { "DIFFERENT", "v", "FILES", "a", "b", "c" },
      "file DIFFERENT given unknown argument c" },
  };
  for (Case const& c : cases) {
    EXPECT_FALSE(this->Call(c.Words));
    EXPECT_EQ(this->Error, c.Error);
  }
  EXPECT_FALSE(this->Defined("v"));
}

TEST_F(FileCommandTest, RelativePath)
{
  ASSERT_TRUE(this->Call({ "RELATIVE_PATH", "v", "/a/b/c", "/a/d/e.txt" }));
  EXPECT_EQ(this->Var("v"), "../../d/e.txt");
  EXPECT_FALSE(this->Call({ "RELATIVE_PATH", "v", "a/b", "/a/d" }));
  EXPECT_EQ(this->Error,
            "file RELATIVE_PATH must be passed a full path to "
            "the directory: a/b");
  EXPECT_FALSE(this->Call({ "RELATIVE_PATH", "v", "/a/b", "d" }));
  EXPECT_EQ(this->Error,
            "file RELATIVE_PATH must be passed a full path to the file: d");
  EXPECT_EQ(this->Var("v"), "../../d/e.txt");
  EXPECT_FALSE(this->Call({ "RELATIVE_PATH", "v", "/a" }));
  EXPECT_EQ(this->Error,
            "file RELATIVE_PATH called with incorrect number of arguments");
}

TEST_F(FileCommandTest, PathConversions)
{
  struct Case
  {
    const char* Keyword;
    const char* Input;
    const char* Expected;
  } cases[] = {
    { "TO_PLIMO_PATH", "/usr/bin:/bin", "/usr/bin;/bin" },
    { "TO_PLIMO_PATH", "a::b", "a;:b" },
    { "TO_PLIMO_PATH", "", "" },
    { "TO_PLIMO_PATH", "x\\y/", "x/y" },
    { "TO_PLIMO_PATH", "/a//b/", "/a/b" },
    { "TO_NATIVE_PATH", "/a b/c:/d", "/a\\ b/c;/d" },
    { "TO_NATIVE_PATH", "\"/q\"", "/q" },
    { "TO_NATIVE_PATH", "/x//y", "/x/y" },
  };
  for (Case const& c : cases) {
    EXPECT_TRUE(this->Call({ c.Keyword, c.Input, "v" }));
    EXPECT_EQ(this->Var("v"), c.Expected) << c.Keyword << " " << c.Input;
  }
  EXPECT_FALSE(this->Call({ "TO_NATIVE_PATH", "a" }));
  EXPECT_EQ(this->Error,
            "file FILE([TO_PLIMO_PATH|TO_NATIVE_PATH] path result) must be "
            "called with exactly three arguments.");
}

} // namespace
