/*
 * Checks the file, path and string helpers of plSystemTools on a small directory tree. The fixture
 * builds that tree before a test and removes it afterwards, and Path turns names relative to it
 * into full ones. Directory listings come back in no fixed order, so lists with several entries
 * are compared through Sorted. Several output vectors start with an old entry, because some
 * helpers add to the list and others clear it. Error messages are caught by CollectMessage, whose
 * registration and flags are static and are reset in TearDown.
 */
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

typedef std::vector<std::string> Strings;

// Takes its argument by value, so sorting leaves the caller's list as it was.
Strings Sorted(Strings v)
{
  std::sort(v.begin(), v.end());
  return v;
}

// data must point to a Strings that outlives the registration. The title is ignored and the bool
// is left as it came.
void CollectMessage(const char* m, const char*, bool&, void* data)
{
  static_cast<Strings*>(data)->push_back(m);
}

// A fresh directory under /tmp holding a small tree:
//   ab1 ab2 (files), abdir/ (directory), other, sub/x/lib/, sub/y/lib/, sub/z
class plSystemToolsFiles : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char dir[] = "/tmp/plSystemToolsFiles.XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    Dir = dir;
    Write("ab1", "1");
    Write("ab2", "2");
    Write("other", "o");
    // Parents come before their children, since mkdir makes one level at a time.
    MakeDir("abdir");
    MakeDir("sub");
    MakeDir("sub/x");
    MakeDir("sub/x/lib");
    MakeDir("sub/y");
    MakeDir("sub/y/lib");
    Write("sub/z", "z");
  }
  void TearDown() override
  {
    // The registered vector is local to a test, so the callback must not outlive it; the error
    // flags would otherwise carry over into the next test.
    plSystemTools::SetErrorCallback(nullptr, nullptr);
    plSystemTools::ResetErrorFlags();
    plsys::SystemTools::RemoveADirectory(Dir.c_str());
  }
  std::string Path(const std::string& rel) const { return Dir + "/" + rel; }
  void Write(const std::string& rel, const std::string& content) const
  {
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the next line runs.
    std::ofstream(Path(rel).c_str(), std::ios::binary) << content;
  }
  void MakeDir(const std::string& rel) const
  {
    // A failure here leaves this helper only; the calling SetUp goes on.
    ASSERT_EQ(mkdir(Path(rel).c_str(), 0700), 0);
  }
  std::string Dir;
};

} // namespace

TEST(plSystemToolsFileFormat, Table)
{
  // One leading dot is optional, so "cpp" and ".cpp" agree, but "..c" still has a dot after it is
  // removed and is unknown. Case matters: "c" is C, "C" is C++, and "CPP" is unknown. Null and
  // empty text give FORMAT_NONE, not FORMAT_UNKNOWN.
  const struct
  {
    const char* Ext;
    plSystemTools::FileFormat Format;
  } cases[] = {
    { nullptr, plSystemTools::FORMAT_NONE },
    { "", plSystemTools::FORMAT_NONE },
    { "c", plSystemTools::FORMAT_C },
    { ".m", plSystemTools::FORMAT_C },
    { "C", plSystemTools::FORMAT_CXX },
    { "cpp", plSystemTools::FORMAT_CXX },
    { ".cpp", plSystemTools::FORMAT_CXX },
    { "CPP", plSystemTools::FORMAT_UNKNOWN },
    { "f90", plSystemTools::FORMAT_FORTRAN },
    { "java", plSystemTools::FORMAT_JAVA },
    { "h", plSystemTools::FORMAT_HEADER },
    { ".in", plSystemTools::FORMAT_HEADER },
    { "rc", plSystemTools::FORMAT_RESOURCE },
    { "def", plSystemTools::FORMAT_DEFINITION },
    { ".a", plSystemTools::FORMAT_STATIC_LIBRARY },
    { "dll", plSystemTools::FORMAT_SHARED_LIBRARY },
    { "obj", plSystemTools::FORMAT_OBJECT },
    { "..c", plSystemTools::FORMAT_UNKNOWN },
    { "txt", plSystemTools::FORMAT_UNKNOWN },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ext ? c.Ext : "(null)");
    EXPECT_EQ(plSystemTools::GetFileFormat(c.Ext), c.Format);
  }
}

TEST(plSystemToolsStrings, StringEndsWith)
{
  // An empty ending matches, one longer than the text does not, case counts, and null on either
  // side gives false.
  EXPECT_TRUE(plSystemTools::StringEndsWith("file.txt", ".txt"));
  EXPECT_TRUE(plSystemTools::StringEndsWith("x", ""));
  EXPECT_FALSE(plSystemTools::StringEndsWith("a", "ab"));
  EXPECT_FALSE(plSystemTools::StringEndsWith("file.txt", ".TXT"));
  EXPECT_FALSE(plSystemTools::StringEndsWith(nullptr, "a"));
  EXPECT_FALSE(plSystemTools::StringEndsWith("a", nullptr));
}

TEST(plSystemToolsStrings, MD5OfString)
{
  EXPECT_EQ(plSystemTools::ComputeStringMD5(""),
            "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(plSystemTools::ComputeStringMD5("abc"),
            "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(plSystemToolsFiles, GlobListsNamesIncludingDotEntries)
{
  // "old" must survive because Glob adds to the list. The pattern is a regular expression, not a
  // wildcard, so "." matches any name, and the results are bare names without the directory.
  Strings names = { "old" };
  EXPECT_TRUE(plSystemTools::Glob(Dir.c_str(), ".", names));
  EXPECT_EQ(Sorted(names),
            (Strings{ ".", "..", "ab1", "ab2", "abdir", "old", "other",
                      "sub" }));

  names.clear();
  // A first character other than a dot, then "b": this takes ab1, ab2 and abdir but not "sub",
  // whose second letter is "u".
  EXPECT_TRUE(plSystemTools::Glob(Dir.c_str(), "^[^.]b", names));
  EXPECT_EQ(Sorted(names), (Strings{ "ab1", "ab2", "abdir" }));

  names.clear();
  // A null pattern matches nothing yet is still a success; a directory that cannot be read is a
  // failure.
  EXPECT_TRUE(plSystemTools::Glob(Dir.c_str(), nullptr, names));
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(plSystemTools::Glob(Path("missing").c_str(), ".", names));
  EXPECT_TRUE(names.empty());
}

TEST_F(plSystemToolsFiles, GlobDirs)
{
  Strings paths = { "old" };
  // Without an asterisk the path is added unchanged, even though it does not exist.
  plSystemTools::GlobDirs("/no/such/place", paths);
  EXPECT_EQ(paths, (Strings{ "old", "/no/such/place" }));

  paths.clear();
  plSystemTools::GlobDirs(Path("sub/*/lib").c_str(), paths);
  EXPECT_EQ(Sorted(paths),
            (Strings{ Path("sub/x/lib"), Path("sub/y/lib") }));

  // The text after the asterisk is glued to each subdirectory's name.
  paths.clear();
  plSystemTools::GlobDirs(Path("sub/*foo").c_str(), paths);
  // Neither path exists, so results are not checked against the disk. There is no "zfoo" because
  // sub/z is a file, and the asterisk stands for directories alone.
  EXPECT_EQ(Sorted(paths), (Strings{ Path("sub/xfoo"), Path("sub/yfoo") }));

  paths.clear();
  plSystemTools::GlobDirs(Path("missing/*").c_str(), paths);
  EXPECT_TRUE(paths.empty());
}

TEST_F(plSystemToolsFiles, SimpleGlob)
{
  Strings files = { "cleared" };
  // The last argument picks the kind: 1 takes files, -1 directories and 0 both. The old entry is
  // gone, since SimpleGlob clears the list first. The counts follow from the tree: ab1, ab2 and
  // abdir make three.
  EXPECT_TRUE(plSystemTools::SimpleGlob(Path("ab*"), files, 1));
  EXPECT_EQ(Sorted(files), (Strings{ Path("ab1"), Path("ab2") }));

  EXPECT_TRUE(plSystemTools::SimpleGlob(Path("ab*"), files, -1));
  EXPECT_EQ(files, (Strings{ Path("abdir") }));

  EXPECT_TRUE(plSystemTools::SimpleGlob(Path("ab*"), files, 0));
  EXPECT_EQ(files.size(), 3u);

  // Three again, but these are ab1, ab2 and other; abdir and sub are left out as directories.
  EXPECT_TRUE(plSystemTools::SimpleGlob(Dir + "/*", files, 1));
  EXPECT_EQ(files.size(), 3u);

  // A path without an asterisk is refused, and the list is emptied even so.
  EXPECT_FALSE(plSystemTools::SimpleGlob(Path("ab"), files, 1));
  EXPECT_TRUE(files.empty());
  // Gives the list something to lose, so the check after the next call proves that a search
  // without matches clears it.
  files.push_back("x");
  EXPECT_FALSE(plSystemTools::SimpleGlob(Path("zz*"), files, 0));
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(plSystemTools::SimpleGlob("", files, 0));
}

TEST_F(plSystemToolsFiles, ExistenceHelpers)
{
  Write("name.hxx", "");
  EXPECT_FALSE(plSystemTools::DoesFileExistWithExtensions(
    Path("name").c_str(), Strings{}));
  // The extensions are tried after a dot: name.h is missing, name.hxx is found.
  EXPECT_TRUE(plSystemTools::DoesFileExistWithExtensions(
    Path("name").c_str(), Strings{ "h", "hxx" }));
  EXPECT_FALSE(plSystemTools::DoesFileExistWithExtensions(
    Path("name").c_str(), Strings{ "h", "hpp" }));

  Write("sub/marker", "");
  std::string start = Path("sub/x/lib");
  // The search goes up from sub/x/lib through sub/x to sub, where the marker is.
  EXPECT_EQ(plSystemTools::FileExistsInParentDirectories(
              "marker", start.c_str(), Dir.c_str()),
            Path("sub/marker"));
  // The top directory is compared by length only; the first directory that
  // is shorter is still searched.
  EXPECT_EQ(plSystemTools::FileExistsInParentDirectories(
              "ab1", start.c_str(), Path("sub/x").c_str()),
            "");
  // With "sub" as the top, the directory above it is the first shorter one and is still searched,
  // so ab1 is found there. With "sub/x" above, the search already ended at "sub".
  EXPECT_EQ(plSystemTools::FileExistsInParentDirectories(
              "ab1", start.c_str(), Path("sub").c_str()),
            Path("ab1"));
  // The climb must stop at the root and give an empty text.
  EXPECT_EQ(plSystemTools::FileExistsInParentDirectories(
              "no-such-file-plimo", start.c_str(), "/"),
            "");
}

TEST_F(plSystemToolsFiles, CopyRenameAndDigest)
{
  // The copy first holds "1", is then overwritten with "2" because ab2 differs, and finally
  // replaces the existing "other". The digest of "2" at the end of the test confirms all three
  // steps.
  EXPECT_TRUE(plSystemTools::plCopyFile(Path("ab1").c_str(),
                                        Path("copy").c_str()));
  EXPECT_TRUE(plSystemTools::CopyFileIfDifferent(Path("ab2").c_str(),
                                                 Path("copy").c_str()));
  EXPECT_TRUE(plSystemTools::RenameFile(Path("copy").c_str(),
                                        Path("other").c_str()));
  EXPECT_FALSE(plsys::SystemTools::FileExists(Path("copy").c_str()));
  EXPECT_FALSE(plSystemTools::RenameFile(Path("copy").c_str(),
                                         Path("x").c_str()));

  Write("abc", "abc");
  // Room for 32 hexadecimal digits and one more character. The checks pass the length 32, so they
  // do not depend on a closing zero byte being written.
  char digest[33] = "untouched";
  EXPECT_FALSE(plSystemTools::ComputeFileMD5(Path("missing").c_str(), digest));
  EXPECT_STREQ(digest, "untouched");
  EXPECT_TRUE(plSystemTools::ComputeFileMD5(Path("abc").c_str(), digest));
  EXPECT_EQ(std::string(digest, 32), "900150983cd24fb0d6963f7d28e17f72");

  // More than one read block.
  std::string big(10000, 'q');
  Write("big", big);
  EXPECT_TRUE(plSystemTools::ComputeFileMD5(Path("big").c_str(), digest));
  EXPECT_EQ(std::string(digest, 32),
            plSystemTools::ComputeStringMD5(big.c_str()));

  // "other" now holds the content of ab2.
  EXPECT_TRUE(plSystemTools::ComputeFileMD5(Path("other").c_str(), digest));
  EXPECT_EQ(std::string(digest, 32), plSystemTools::ComputeStringMD5("2"));
}

TEST_F(plSystemToolsFiles, RelativePathReportsNonFullPaths)
{
  Strings messages;
  plSystemTools::SetErrorCallback(CollectMessage, &messages);
  // Up one level from /a/b, then down into c/d; full paths give no message.
  EXPECT_EQ(plSystemTools::RelativePath("/a/b", "/a/c/d"), "../c/d");
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(plSystemTools::GetErrorFlag());

  // Both arguments are reported, the local one first, and the call still returns what the library
  // gives for them.
  std::string result = plSystemTools::RelativePath("rel", "also");
  EXPECT_EQ(result, plsys::SystemTools::RelativePath("rel", "also"));
  EXPECT_EQ(messages,
            (Strings{ "Plimo Error: RelativePath must be passed a full path "
                      "to local: rel",
                      "Plimo Error: RelativePath must be passed a full path "
                      "to remote: also" }));
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
}

TEST_F(plSystemToolsFiles, PathConversionsAndSplit)
{
  EXPECT_EQ(plSystemTools::ConvertToOutputPath("/a b/c"),
            plsys::SystemTools::ConvertToOutputPath("/a b/c"));
  EXPECT_EQ(plSystemTools::ConvertToRunCommandPath("/a b/c"),
            plsys::SystemTools::ConvertToOutputPath("/a b/c"));
  // A backslash is an ordinary character in names on this platform, so the text must stay as it
  // is.
  std::string p = "a\\b/c";
  plSystemTools::ConvertToOutputSlashes(p);
  EXPECT_EQ(p, "a\\b/c");

  Strings lines = { "old" };
  // The result is false for this text, whose last line has no line end. The lines are added after
  // "old", and the carriage return goes with the line feed.
  EXPECT_FALSE(plSystemTools::Split("x\r\ny", lines));
  EXPECT_EQ(lines, (Strings{ "old", "x", "y" }));
}

TEST(plSystemToolsEnv, UnsetEnv)
{
  // Removing a variable that was not set counts as a success.
  EXPECT_TRUE(plSystemTools::UnsetEnv("PLIMO_TEST_NEVER_SET_VARIABLE"));
  setenv("PLIMO_TEST_UNSET_ME", "1", 1);
  EXPECT_TRUE(plSystemTools::UnsetEnv("PLIMO_TEST_UNSET_ME"));
  EXPECT_EQ(getenv("PLIMO_TEST_UNSET_ME"), nullptr);
}
