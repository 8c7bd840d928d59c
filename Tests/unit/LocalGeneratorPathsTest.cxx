// Escaping of words and conversion of paths by the local generator.
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exposes the shell flags a concrete generator sets.
class FlagLocalGenerator : public plLocalGenerator
{
public:
  void SetIde(bool b) { this->IdeBuildSteps = b; }
  void SetWindows(bool b) { this->ShellIsWindows = b; }
  void SetMSYS(bool b) { this->ShellIsMSYS = b; }
  void SetRelative(bool b) { this->RelativePathsEnabled = b; }
};

// The top directory /home/u/src -> /home/u/build with the subdirectory sub.
class LocalGeneratorPaths : public ::testing::Test
{
protected:
  void SetUp() override
  {
    this->Plimo.reset(new plimo);
    this->Plimo->SetHomeDirectory("/home/u/src");
    this->Plimo->SetHomeOutputDirectory("/home/u/build");
    this->GG.SetPlimoInstance(this->Plimo.get());
    this->Top = this->Make("/home/u/src", "/home/u/build", nullptr);
    this->Sub = this->Make("/home/u/src/sub", "/home/u/build/sub", this->Top);
  }
  FlagLocalGenerator* Make(const char* src, const char* bin,
                           FlagLocalGenerator* parent)
  {
    FlagLocalGenerator* lg = new FlagLocalGenerator;
    lg->SetGlobalGenerator(&this->GG);
    lg->GetMakefile()->SetStartDirectory(src);
    lg->GetMakefile()->SetStartOutputDirectory(bin);
    lg->SetParent(parent);
    this->Owned.emplace_back(lg);
    return lg;
  }
  std::vector<std::string> Parts(const char* dir)
  {
    std::vector<std::string> parts;
    plsys::SystemTools::SplitPath(dir, parts);
    return parts;
  }

  std::unique_ptr<plimo> Plimo;
  plGlobalGenerator GG;
  std::vector<std::unique_ptr<FlagLocalGenerator>> Owned;
  FlagLocalGenerator* Top = nullptr;
  FlagLocalGenerator* Sub = nullptr;
};

TEST_F(LocalGeneratorPaths, ShellEscapes)
{
  struct Case
  {
    const char* Word;
    bool MakeVars;
    const char* Expected;
  };
  Case const cases[] = {
    { "2>&1", false, "2>&1" },
    { ">", false, ">" },
    { "2>&1x", false, "\"2>&1x\"" },
    { ">>>", false, "\">>>\"" },
    { "", false, "\"\"" },
    { "plain", false, "plain" },
    { "a b", false, "\"a b\"" },
    { "$(CC)", true, "$(CC)" },
    { "$(CC)", false, "\"\\$$(CC)\"" },
    // Make would drop the carriage return at the end of the command.
    { "c\r", false, "\"c\r\"" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Sub->EscapeForShell(c.Word, c.MakeVars), c.Expected)
      << c.Word;
  }
  // A link-script command is no makefile line: "$" is not doubled.
  this->Sub->SetCommandsInLinkScript(true);
  EXPECT_EQ(this->Sub->EscapeForShell("$x"), "\"\\$x\"");
  this->Sub->SetCommandsInLinkScript(false);
  EXPECT_EQ(this->Sub->EscapeForShell("$x"), "\"\\$$x\"");

  // Old style: the shell reads the word unquoted; the project wrote it for
  // make, so every "$" reaches make as written.
  struct OldStyle
  {
    const char* Word;
    const char* Escaped;
  } const oldStyle[] = {
    { "a b c", "a\\ b\\ c" },
    { "a\t\"'", "a\t\"'" },
    { "$HOME x$$y $", "$HOME\\ x$$y\\ $" },
    { "test $$? -eq 77", "test\\ $$?\\ -eq\\ 77" },
    { "$(MAKE)/$(A_B)$()", "$(MAKE)/$(A_B)$()" },
    { "$(A1) $(a b)", "$(A1)\\ $(a\\ b)" },
    { "c\r", "c\"\r\"" },
  };
  for (OldStyle const& c : oldStyle) {
    EXPECT_EQ(plLocalGenerator::EscapeForShellOldStyle(c.Word), c.Escaped)
      << c.Word;
  }
}

TEST_F(LocalGeneratorPaths, ScriptEscapes)
{
  EXPECT_EQ(plLocalGenerator::EscapeForPlimo(""), "\"\"");
  EXPECT_EQ(plLocalGenerator::EscapeForPlimo("\\"), "\"\\\\\"");
  EXPECT_EQ(plLocalGenerator::EscapeForPlimo("\\\"$"), "\"\\\\\\\"\\$\"");
  EXPECT_EQ(plLocalGenerator::EscapeForPlimo("a;b c"), "\"a;b c\"");
}

TEST_F(LocalGeneratorPaths, RelativePaths)
{
  std::vector<std::string> sub = this->Parts("/home/u/build/sub");
  struct Case
  {
    const char* Path;
    bool Force;
    const char* Expected;
  };
  Case const cases[] = {
    { "/home/u/build/sub/a.o", false, "a.o" },
    { "/home/u/build/b.o", false, "../b.o" },
    { "/home/u/build", false, ".." },
    { "/home/u/build/sub", false, "." },
    { "/home/u/build/sub/", false, "./" },
    // A backslash is part of a name.
    { "/home/u/build/sub/a\\b.c", false, "a\\b.c" },
    { "/home/u/src/x.c", false, "/home/u/src/x.c" },
    { "/home/u/src/x.c", true, "../../src/x.c" },
    { "/other/x", false, "/other/x" },
    { "/other/x", true, "../../../../other/x" },
    { "rel/x", false, "rel/x" },
    { "rel/x", true, "rel/x" },
    // Names of no file keep their text; "." and ".." are not resolved.
    { "/home/u/build/sub/./a.o", false, "./a.o" },
    { "/home/u/build/sub//a.o", false, "a.o" },
    { "/home/u/build/sub/../b.o", false, "../b.o" },
    { "/home/u/build/sub/x/", false, "x/" },
    { "/home/u/build/sub/x/y.o", false, "x/y.o" },
    { "/home/u/build/subdir/a.o", false, "../subdir/a.o" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Sub->ConvertToRelativePath(sub, c.Path, c.Force),
              c.Expected)
      << c.Path << (c.Force ? " forced" : "");
  }
  // Within the source tree, as seen from a source directory.
  std::vector<std::string> srcSub = this->Parts("/home/u/src/sub");
  EXPECT_EQ(this->Sub->ConvertToRelativePath(srcSub, "/home/u/src/x.c"),
            "../x.c");
}

TEST_F(LocalGeneratorPaths, NetworkBinaryTreeStaysFull)
{
  this->Plimo->SetHomeOutputDirectory("//server/share/build");
  FlagLocalGenerator* top =
    this->Make("/home/u/src", "//server/share/build", nullptr);
  FlagLocalGenerator* sub =
    this->Make("/home/u/src/sub", "//server/share/build/sub", top);
  std::vector<std::string> parts = this->Parts("//server/share/build/sub");
  EXPECT_EQ(sub->ConvertToRelativePath(parts, "//server/share/build/a.o"),
            "//server/share/build/a.o");
  EXPECT_EQ(
    sub->ConvertToRelativePath(parts, "//server/share/build/a.o", true),
    "../a.o");
}

TEST_F(LocalGeneratorPaths, OutsideSourceTreeStartsItsOwn)
{
  FlagLocalGenerator* ext =
    this->Make("/elsewhere/lib", "/home/u/build/lib", this->Top);
  EXPECT_EQ(ext->FindRelativePathTopSource(), "/elsewhere/lib");
  EXPECT_EQ(ext->FindRelativePathTopBinary(), "/home/u/build");
  EXPECT_EQ(this->Sub->FindRelativePathTopSource(), "/home/u/src");
  // A path of the parent's source tree stays full there.
  EXPECT_EQ(ext->Convert("/home/u/src/a.c", plLocalGenerator::RootCurrentSource),
            "/home/u/src/a.c");
}

TEST_F(LocalGeneratorPaths, ConvertRootsAndForms)
{
  typedef plLocalGenerator LG;
  // Optional conversions follow PLIMO_USE_RELATIVE_PATHS.
  EXPECT_EQ(this->Sub->Convert("/home/u/build/sub/a.o", LG::RootCurrentBinary,
                               LG::FormatUnchanged, true),
            "/home/u/build/sub/a.o");
  EXPECT_EQ(this->Sub->Convert("/home/u/build/sub/a.o", LG::RootCurrentBinary,
                               LG::FormatUnchanged, false),
            "a.o");
  this->Sub->SetRelative(true);
  EXPECT_EQ(this->Sub->Convert("/home/u/build/sub/a.o", LG::RootCurrentBinary,
                               LG::FormatUnchanged, true),
            "a.o");
  EXPECT_EQ(this->Sub->Convert("/home/u/src/sub/x.c", LG::RootSourceTop),
            "sub/x.c");
  EXPECT_EQ(this->Sub->Convert("/home/u/build/x/../y", LG::RootFull),
            "/home/u/build/y");
  EXPECT_EQ(this->Sub->Convert("x/../y", LG::RootNone), "x/../y");
  EXPECT_EQ(this->Sub->Convert("/home/u/a\\b/../c", LG::RootFull),
            "/home/u/c");
  // Make would read a leading "~" as a home directory: the path stays full.
  EXPECT_EQ(this->Sub->Convert("/home/u/build/sub/~/x.c", LG::RootCurrentBinary,
                               LG::FormatMakefile),
            "/home/u/build/sub/~/x.c");
  EXPECT_EQ(this->Sub->Convert("/home/u/build/sub/a~", LG::RootCurrentBinary,
                               LG::FormatMakefile),
            "a~");

  // The reverse form: the root's directory as seen from another.
  EXPECT_EQ(this->Sub->Convert(LG::RootBinaryTop, "/home/u/build/sub"), "..");
  EXPECT_EQ(this->Sub->Convert(LG::RootBinaryTop, nullptr), "/home/u/build");
  EXPECT_EQ(this->Sub->GetRelativeRootPath(LG::RootFull), nullptr);

  struct Case
  {
    const char* Path;
    LG::OutputFormat Format;
    const char* Expected;
  };
  Case const forms[] = {
    { "/a b/c", LG::FormatMakefile, "/a\\ b/c" },
    { "/a b/c", LG::FormatShell, "\"/a b/c\"" },
    { "/a b/c", LG::FormatResponse, "\"/a b/c\"" },
    { "/a//b", LG::FormatMakefile, "/a/b" },
    // Make text: "$" doubles except in $(NAME), "#" would start a comment.
    { "/p$x/$(VAR)/#1", LG::FormatMakefile, "/p$$x/$(VAR)/\\#1" },
    { "$(a b)", LG::FormatMakefile, "$$(a\\ b)" },
    { "/a$", LG::FormatMakefile, "/a$$" },
    { "/x", LG::FormatUnchanged, "/x" },
  };
  for (Case const& c : forms) {
    EXPECT_EQ(this->Sub->ConvertToOutputFormat(c.Path, c.Format), c.Expected)
      << c.Path << " " << c.Format;
  }
  this->Sub->SetWindows(true);
  EXPECT_EQ(this->Sub->ConvertToOutputFormat("/dir/file", LG::FormatShell),
            "\\dir\\file");
  this->Sub->SetWindows(false);
  this->Sub->SetMSYS(true);
  EXPECT_EQ(this->Sub->ConvertToOutputFormat("c:/dir", LG::FormatShell),
            "/c/dir");
  this->Sub->SetCommandsInLinkScript(true);
  EXPECT_EQ(this->Sub->ConvertToOutputFormat("c:/dir", LG::FormatShell),
            "c:/dir");
}

// What make prints running the file in the directory, errors included.
std::string RunMake(std::string const& dir, std::string const& makefile)
{
  std::ofstream(dir + "/Makefile", std::ios::binary) << makefile;
  // Not a job of the make running the tests.
  std::string cmd =
    "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C '" + dir + "' 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
      out.append(buf, n);
    }
    pclose(p);
  }
  return out;
}

// GNU make reads each name, as a target and as a prerequisite, as that one
// file, beside files that a pattern or a misread backslash would name.
// Before the file exists make names it as written where glob() found no
// match, in the rule and in the prerequisite alike.
TEST(LocalGeneratorRuleNames, MakeReadsEachName)
{
  const char* const names[] = {
    "a:b",    "a;b",   "a=b",    "a%b",   "a|b",    "a#b",     "a$b",
    "a b",    "a*b",   "a?b",    "a[1]b", "a{b,c}", "a\\b",    "a\\:b",
    "a\\;b",  "a\\\\;b", "a\\ b", "a\\#b", "a\\%b",  "a\\|b",   "a\\*b",
    "t\\",    "t\\\\", "t*\\",   "c\rd",  "v\vw",
  };
  for (const char* name : names) {
    std::string makefile = "all: " +
      plLocalGenerator::EscapeForMakeRule(name, false) + "\n\t$(info [$^])\n" +
      plLocalGenerator::EscapeForMakeRule(name, true) + ":\n\t$(info [$@])\n";
    for (bool exists : { false, true }) {
      sttest::TempDir dir;
      for (const char* decoy : { "a1b", "axb", "ab", "a", "b", "t", "a b" }) {
        if (strcmp(decoy, name) != 0) {
          std::ofstream(dir / decoy).put('x');
        }
      }
      if (exists) {
        std::ofstream(dir / name).put('x');
        EXPECT_EQ(RunMake(dir.Path, makefile), "[" + std::string(name) + "]\n")
          << name << "\n" << makefile;
        continue;
      }
      std::string out = RunMake(dir.Path, makefile);
      std::string made = out.substr(1, out.find("]\n") - 1);
      EXPECT_EQ(out, "[" + made + "]\n[" + made + "]\n")
        << name << "\n" << makefile;
      if (!strpbrk(name, "*?[")) {
        EXPECT_EQ(made, name) << makefile;
      }
    }
  }
}

} // namespace
