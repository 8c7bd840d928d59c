#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

using plsys::SystemTools;
using sttest::EnvGuard;
using sttest::TempDir;

namespace {

typedef std::vector<std::string> Strings;

std::string Helper()
{
  return std::string(PLIMO_TEST_HELPER_DIR) + "/plsysTestSystemTools";
}

// Output and wait status of a shell command.
std::string RunShell(const std::string& command, int* status)
{
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    *status = -1;
    return output;
  }
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0) {
    output.append(buf, n);
  }
  *status = pclose(pipe);
  return output;
}

} // namespace

TEST(SystemToolsPath, SplitPathRootComponent)
{
  struct Case
  {
    const char* path;
    const char* root;
    const char* rest;
  };
  const Case cases[] = {
    { "//server/share", "//", "server/share" },
    { "\\\\server\\share", "//", "server\\share" },
    { "/a/b", "/", "a/b" },
    { "\\a", "/", "a" },
    { "c:/x", "c:/", "x" },
    { "D:\\x", "D:/", "x" },
    { "c:x", "c:", "x" },
    { "~", "~/", "" },
    { "~/x", "~/", "x" },
    { "~u", "~u/", "" },
    { "~u/x/y", "~u/", "x/y" },
    { "a/b", "", "a/b" },
    { "", "", "" },
  };
  for (const Case& c : cases) {
    std::string root = "junk";
    const char* rest = SystemTools::SplitPathRootComponent(c.path, &root);
    EXPECT_EQ(root, c.root) << c.path;
    EXPECT_STREQ(rest, c.rest) << c.path;
  }
  EXPECT_STREQ(SystemTools::SplitPathRootComponent("/q"), "q");
}

TEST(SystemToolsPath, SplitAndJoin)
{
  struct Case
  {
    const char* path;
    Strings components;
    bool roundTrip;
  };
  const Case cases[] = {
    { "/a/b", { "/", "a", "b" }, true },
    { "/a/b/", { "/", "a", "b", "" }, true },
    { "a/b", { "", "a", "b" }, true },
    { "a//b", { "", "a", "", "b" }, true },
    { "/", { "/" }, true },
    { "//server/share", { "//", "server", "share" }, true },
    { "c:/x", { "c:/", "x" }, true },
    { "a\\b", { "", "a", "b" }, false },
    { "", { "" }, true },
  };
  for (const Case& c : cases) {
    Strings got = { "stale" };
    SystemTools::SplitPath(c.path, got, false);
    EXPECT_EQ(got, c.components) << c.path;
    if (c.roundTrip) {
      EXPECT_EQ(SystemTools::JoinPath(got), c.path);
    }
  }
  Strings parts = { "/", "a", "b", "c" };
  EXPECT_EQ(SystemTools::JoinPath(parts.begin() + 1, parts.end()), "ab/c");
  EXPECT_EQ(SystemTools::JoinPath(parts.begin(), parts.begin()), "");
}

TEST(SystemToolsPath, SplitPathExpandsHome)
{
  {
    EnvGuard home("HOME", "/home/u/");
    Strings got;
    SystemTools::SplitPath("~/x", got);
    EXPECT_EQ(got, (Strings{ "/", "home", "u", "x" }));
    SystemTools::SplitPath("~/x", got, false);
    EXPECT_EQ(got, (Strings{ "~/", "x" }));
  }
  {
    EnvGuard home("HOME", nullptr);
    Strings got;
    SystemTools::SplitPath("~", got);
    EXPECT_EQ(got, Strings{ "" });
  }
  {
    // A home that names itself must not expand forever.
    EnvGuard home("HOME", "~");
    Strings got;
    SystemTools::SplitPath("~/x", got);
    EXPECT_EQ(got, (Strings{ "~/", "x" }));
  }
  Strings got;
  SystemTools::SplitPath("~plsys_no_such_user/x", got);
  EXPECT_EQ(got, (Strings{ "", "x" }));
  SystemTools::SplitPath("~root/x", got);
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got.front(), "/");
  EXPECT_EQ(got.back(), "x");
}

// The literal form splits only at "/": "~", backslashes and drive letters
// belong to the names.
TEST(SystemToolsPath, CollapseFullPath)
{
  EnvGuard home("HOME", "/home/u");
  struct Case
  {
    const char* path;
    const char* base;
    const char* expected;
    const char* literal;
  };
  const Case cases[] = {
    { "a/./b/../c", "/x", "/x/a/c", "/x/a/c" },
    { "/a/b/", "/x", "/a/b", "/a/b" },
    { "/a//b", "/x", "/a/b", "/a/b" },
    { "/", "/x", "/", "/" },
    { "~/x", "/q", "/home/u/x", "/q/~/x" },
    { "~x.c", "/q", "/q", "/q/~x.c" },
    { "a\\n.c", "/q", "/q/a/n.c", "/q/a\\n.c" },
    { "c:/a/../b", "/x", "c:/b", "/x/c:/b" },
    { "/..", "/x", "/", "/" },
    { "/../a", "/x", "/a", "/a" },
    { "../../../a", "/x/y", "/a", "/a" },
    { "..", "/", "/", "/" },
    { "b", "/x/./y/../", "/x/b", "/x/b" },
    { "", "/x/y", "/x/y", "/x/y" },
    { ".", "~", "/home/u", "~" },
    { "../y", "/x/~/a\\b", "/x/~/a/y", "/x/~/y" },
    // Full paths that need no collapsing, and ones that only nearly do not.
    { "/a/b", "/x", "/a/b", "/a/b" },
    { "/.a/..b/...", "/x", "/.a/..b/...", "/.a/..b/..." },
    { "/a/b\\c", "/x", "/a/b/c", "/a/b\\c" },
    { "//a/b", "/x", "//a/b", "//a/b" },
    { "/a/.", "/x", "/a", "/a" },
    { "/a/..", "/x", "/", "/" },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTools::CollapseFullPath(c.path, c.base), c.expected)
      << c.path << " in " << c.base;
    EXPECT_EQ(SystemTools::CollapseLiteralPath(c.path, c.base), c.literal)
      << c.path << " in " << c.base;
  }
  Strings got;
  SystemTools::SplitLiteralPath("//s/a\\b/", got);
  EXPECT_EQ(got, (Strings{ "//", "s", "a\\b", "" }));
  SystemTools::SplitLiteralPath("~u\\x", got);
  EXPECT_EQ(got, (Strings{ "", "~u\\x" }));
}

TEST(SystemToolsPath, CollapseFullPathUsesWorkingDirectory)
{
  TempDir tmp;
  std::string physical = SystemTools::GetRealPath(tmp.Path.c_str());
  sttest::CwdGuard cwd(tmp.Path);
  ASSERT_TRUE(cwd.Ok);
  // The system's working directory counts, not PWD.
  EnvGuard pwd("PWD", "/somewhere/else");
  EXPECT_EQ(SystemTools::CollapseFullPath("x/../y"), physical + "/y");
  EXPECT_EQ(SystemTools::CollapseFullPath("y", nullptr), physical + "/y");
  EXPECT_EQ(SystemTools::GetCurrentWorkingDirectory(false), physical);
}

TEST(SystemToolsPath, TranslationMap)
{
  TempDir tmp;
  std::string phys = tmp / "export/home/u";
  ASSERT_TRUE(SystemTools::MakeDirectory(phys.c_str()));
  std::string logical = tmp / "home/u";
  SystemTools::AddTranslationPath(phys.c_str(), logical.c_str());

  struct Case
  {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
    { phys + "/src", logical + "/src" },
    { phys, logical },
    { tmp / "export/home/user", tmp / "export/home/user" },
    { "/", "/" },
  };
  for (const Case& c : cases) {
    std::string path = c.in;
    SystemTools::CheckTranslationPath(path);
    EXPECT_EQ(path, c.out);
  }
  EXPECT_EQ(SystemTools::CollapseFullPath("src/../lib", phys.c_str()),
            logical + "/lib");

  // A later entry under the same key does not replace the first.
  SystemTools::AddTranslationPath((phys + "/").c_str(),
                                  (tmp / "other").c_str());
  EXPECT_EQ(SystemTools::CollapseFullPath(phys.c_str()), logical);
}

TEST(SystemToolsPath, TranslationPathsRejected)
{
  TempDir tmp;
  std::string dir = tmp / "d";
  std::string file = tmp / "f";
  ASSERT_TRUE(SystemTools::MakeDirectory(dir.c_str()));
  sttest::WriteFile(file, "x");
  const std::string logicals[] = {
    tmp / "a/../b", tmp / "a..b", "relative/l", dir,
  };
  for (const std::string& logical : logicals) {
    SystemTools::AddTranslationPath(dir.c_str(), logical.c_str());
  }
  SystemTools::AddTranslationPath(file.c_str(), (tmp / "ff").c_str());
  SystemTools::AddTranslationPath((tmp / "missing").c_str(),
                                  (tmp / "mm").c_str());
  for (const std::string& path :
       { dir + "/x", file + "/x", tmp / "missing/x" }) {
    std::string p = path;
    SystemTools::CheckTranslationPath(p);
    EXPECT_EQ(p, path);
  }
}

TEST(SystemToolsPath, AddKeepPath)
{
  TempDir tmp;
  std::string real = tmp / "real";
  std::string link = tmp / "link";
  ASSERT_TRUE(SystemTools::MakeDirectory(real.c_str()));
  ASSERT_TRUE(SystemTools::CreateSymlink(real.c_str(), link.c_str()));
  SystemTools::AddKeepPath(link.c_str());
  EXPECT_EQ(SystemTools::CollapseFullPath((real + "/x").c_str()),
            link + "/x");
  // A plain directory maps to itself, which is dropped.
  std::string plain = tmp / "plain";
  ASSERT_TRUE(SystemTools::MakeDirectory(plain.c_str()));
  SystemTools::AddKeepPath(plain.c_str());
  EXPECT_EQ(SystemTools::CollapseFullPath((plain + "/x").c_str()),
            plain + "/x");
}

TEST(SystemToolsPath, StartupMapsLogicalWorkingDirectory)
{
  TempDir tmp;
  std::string physical = tmp / "export/home/u/src";
  ASSERT_TRUE(SystemTools::MakeDirectory(physical.c_str()));
  ASSERT_TRUE(SystemTools::CreateSymlink((tmp / "export/home").c_str(),
                                         (tmp / "home").c_str()));
  int status = 0;
  std::string out = RunShell("cd '" + physical + "' && PWD='" + tmp.Path +
                          "/home/u/src' '" + Helper() + "' cwd",
                        &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, tmp.Path + "/home/u/src\n");
  out = RunShell("cd '" + physical + "' && PWD='" + tmp.Path + "/home/u/src' '" +
              Helper() + "' collapse '" + physical + "/../x'",
            &status);
  EXPECT_EQ(out, tmp.Path + "/home/u/x\n");
}

TEST(SystemToolsPath, NoWorkingDirectoryIsEmpty)
{
  TempDir tmp;
  std::string gone = tmp / "gone";
  const std::string envs[] = { "env -u PWD", "env PWD=/x", "env PWD=" + gone };
  for (const std::string& env : envs) {
    ASSERT_TRUE(SystemTools::MakeDirectory(gone.c_str()));
    int status = 0;
    std::string out =
      RunShell("cd '" + gone + "' && rmdir '" + gone + "' && exec " + env +
                 " '" + Helper() + "' cwd 2>&1",
               &status);
    EXPECT_EQ(out, "\n") << env;
    EXPECT_EQ(status, 0) << env;
  }
}

TEST(SystemToolsPath, LongWorkingDirectory)
{
  TempDir tmp;
  std::string dir = tmp.Path;
  while (dir.size() <= 3000) {
    dir += "/" + std::string(200, 'd');
  }
  ASSERT_TRUE(SystemTools::MakeDirectory(dir.c_str()));
  int status = 0;
  std::string out =
    RunShell("cd '" + dir + "' && '" + Helper() + "' cwd 2>&1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, dir + "\n");
}

TEST(SystemToolsPath, RelativePath)
{
  struct Case
  {
    const char* local;
    const char* remote;
    const char* expected;
  };
  const Case cases[] = {
    { "/a/b", "/a/c/d", "../c/d" },
    { "/a/b/c", "/a/d", "../../d" },
    { "/a/b", "/a/b/c/d", "c/d" },
    { "/a/b", "/a/b", "" },
    { "/x", "/y", "../y" },
    { "/a/b/", "/a/c", "../c" },
    { "a/b", "/a/b", "" },
    { "/a/b", "a/b", "" },
    { "~u/a", "/a", "/a" },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTools::RelativePath(c.local, c.remote), c.expected)
      << c.local << " -> " << c.remote;
  }
}

TEST(SystemToolsPath, SmallPredicates)
{
  EXPECT_TRUE(SystemTools::ComparePath("/a/b", "/a/b"));
  EXPECT_FALSE(SystemTools::ComparePath("/a/b", "/a/b/"));
  EXPECT_EQ(SystemTools::GetActualCaseForPath("/A/b"), "/A/b");
  struct Case
  {
    const char* path;
    bool full;
  };
  const Case cases[] = {
    { "", false },  { "a/b", false }, { "c:/x", false },
    { "/x", true }, { "~x", true },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTools::FileIsFullPath(c.path), c.full) << c.path;
  }
}

TEST(SystemToolsPath, FilenameParts)
{
  EnvGuard home("HOME", "/home/u");
  struct Case
  {
    const char* name;
    const char* path;
    const char* base;
    const char* ext;
    const char* lastExt;
    const char* withoutExt;
    const char* withoutLastExt;
  };
  const Case cases[] = {
    { "/x.y/archive.tar.gz", "/x.y", "archive.tar.gz", ".tar.gz", ".gz",
      "archive", "archive.tar" },
    { "file", "", "file", "", "", "file", "file" },
    { "/a", "/", "a", "", "", "a", "a" },
    { "/a/b/", "/a", "", "", "", "", "" },
    { ".profile", "", ".profile", ".profile", ".profile", "", "" },
    { "c:/x", "c:/", "x", "", "", "x", "x" },
    { "a\\b\\c.d", "a/b", "a\\b\\c.d", ".d", ".d", "a\\b\\c", "a\\b\\c" },
    { "~/f.c", "/home/u", "f.c", ".c", ".c", "f", "f" },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTools::GetFilenamePath(c.name), c.path) << c.name;
    EXPECT_EQ(SystemTools::GetFilenameName(c.name), c.base) << c.name;
    EXPECT_EQ(SystemTools::GetFilenameExtension(c.name), c.ext) << c.name;
    EXPECT_EQ(SystemTools::GetFilenameLastExtension(c.name), c.lastExt)
      << c.name;
    EXPECT_EQ(SystemTools::GetFilenameWithoutExtension(c.name), c.withoutExt)
      << c.name;
    EXPECT_EQ(SystemTools::GetFilenameWithoutLastExtension(c.name),
              c.withoutLastExt)
      << c.name;
  }
}

TEST(SystemToolsPath, SplitLines)
{
  struct Case
  {
    const char* text;
    Strings lines;
    bool ended;
    Strings crlfLines;
  };
  const Case cases[] = {
    { "a\nb\n", { "a", "b" }, true, { "a", "b" } },
    { "a\nb", { "a", "b" }, false, { "a", "b" } },
    { "", {}, true, {} },
    { "\n\n", { "", "" }, true, { "", "" } },
    { "a\r\nb\r", { "a\r", "b\r" }, false, { "a", "b\r" } },
    { "a\rb\r\n", { "a\rb\r" }, true, { "a\rb" } },
  };
  for (const Case& c : cases) {
    Strings lines = { "kept" };
    EXPECT_EQ(SystemTools::Split(c.text, lines, '\n'), c.ended);
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.lines);
    Strings crlf;
    EXPECT_EQ(SystemTools::Split(c.text, crlf), c.ended);
    EXPECT_EQ(crlf, c.crlfLines);
  }
  Strings pieces;
  EXPECT_FALSE(SystemTools::Split("a;;b", pieces, ';'));
  EXPECT_EQ(pieces, (Strings{ "a", "", "b" }));
}

TEST(SystemToolsPath, FileProbes)
{
  TempDir tmp;
  std::string bin = tmp / "bin";
  std::string text = tmp / "text";
  std::string empty = tmp / "empty";
  sttest::WriteFile(bin, std::string("\x7f" "ELF\0\0\x01\x02", 8));
  sttest::WriteFile(text, "plain text\tline\r\n");
  sttest::WriteFile(empty, "");

  EXPECT_TRUE(SystemTools::FileHasSignature(bin.c_str(), "\x7f" "ELF", 0));
  EXPECT_TRUE(SystemTools::FileHasSignature(text.c_str(), "text", 6));
  EXPECT_FALSE(SystemTools::FileHasSignature(text.c_str(), "text", 5));
  EXPECT_FALSE(SystemTools::FileHasSignature(text.c_str(), "line\r\nmore", 11));
  EXPECT_FALSE(SystemTools::FileHasSignature((tmp / "no").c_str(), "x", 0));
  EXPECT_FALSE(SystemTools::FileHasSignature(nullptr, "x", 0));
  EXPECT_FALSE(SystemTools::FileHasSignature(text.c_str(), nullptr, 0));

  typedef SystemTools ST;
  EXPECT_EQ(ST::DetectFileType(empty.c_str()), ST::UnknownFileType);
  EXPECT_EQ(ST::DetectFileType((tmp / "no").c_str()), ST::UnknownFileType);
  EXPECT_EQ(ST::DetectFileType(nullptr), ST::UnknownFileType);
  EXPECT_EQ(ST::DetectFileType(text.c_str(), 256, -0.1), ST::UnknownFileType);
  EXPECT_EQ(ST::DetectFileType(text.c_str(), 256, 0.0001), ST::TextFileType);
  EXPECT_EQ(ST::DetectFileType(text.c_str(), 256, 0), ST::BinaryFileType);
  // Four of eight bytes are not text: a share of one half.
  EXPECT_EQ(ST::DetectFileType(bin.c_str(), 256, 0.5), ST::BinaryFileType);
  EXPECT_EQ(ST::DetectFileType(bin.c_str(), 256, 0.51), ST::TextFileType);
  // Only the first length bytes count.
  EXPECT_EQ(ST::DetectFileType(bin.c_str(), 4, 0.3), ST::TextFileType);
}

TEST(SystemToolsPath, LocateFileInDir)
{
  TempDir tmp;
  std::string d2 = tmp / "d1/d2";
  ASSERT_TRUE(SystemTools::MakeDirectory((d2 + "/foo/bar").c_str()));
  sttest::WriteFile(d2 + "/foo/bar/yo.txt", "x");
  sttest::WriteFile(d2 + "/top.txt", "x");

  std::string found;
  EXPECT_TRUE(SystemTools::LocateFileInDir("/else/top.txt", d2.c_str(), found));
  EXPECT_EQ(found, d2 + "/top.txt");
  // A directory argument that is a file stands for its directory.
  found = "untouched";
  EXPECT_TRUE(SystemTools::LocateFileInDir(
    "top.txt", (d2 + "/top.txt").c_str(), found));
  EXPECT_EQ(found, d2 + "/top.txt");

  found = "untouched";
  EXPECT_FALSE(
    SystemTools::LocateFileInDir("/foo/bar/yo.txt", d2.c_str(), found, 0));
  EXPECT_EQ(found, "untouched");
  EXPECT_TRUE(
    SystemTools::LocateFileInDir("/foo/bar/yo.txt", d2.c_str(), found, 1));
  EXPECT_EQ(found, d2 + "/foo/bar/yo.txt");
  EXPECT_TRUE(SystemTools::LocateFileInDir("/x/foo/bar/yo.txt",
                                           (d2 + "/").c_str(), found, 1));
  EXPECT_EQ(found, d2 + "/foo/bar/yo.txt");
  EXPECT_FALSE(SystemTools::LocateFileInDir("/q/none.txt", d2.c_str(), found, 1));
  EXPECT_FALSE(SystemTools::LocateFileInDir("/a/", d2.c_str(), found, 1));
  EXPECT_FALSE(SystemTools::LocateFileInDir(nullptr, d2.c_str(), found, 1));
  EXPECT_FALSE(SystemTools::LocateFileInDir("a", nullptr, found, 1));
}
