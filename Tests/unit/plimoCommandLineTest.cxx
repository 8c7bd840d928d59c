// The driver's two command-line passes and the choice of the source and
// build trees from a path argument.
#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "System/plSystemTools.h"
#include "Driver/plimo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs each test with a fresh temporary directory as the working directory, because relative paths
// on the command line are taken from there. Reported errors land in Messages. The working
// directory and the error callback belong to the whole process, so TearDown puts the first back
// and removes the second.
class CommandLineTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-cl-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // Links in the path are resolved, so expected paths built from Dir have the same form as those
    // the driver reports.
    this->Dir = plsys::SystemTools::GetRealPath(tmpl);
    this->OldCwd = plsys::SystemTools::GetCurrentWorkingDirectory();
    ASSERT_EQ(chdir(this->Dir.c_str()), 0);
    plSystemTools::ResetErrorFlags();
    plSystemTools::SetErrorCallback(&CommandLineTest::Collect, this);
  }
  void TearDown() override
  {
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
    // Leaves the directory before deleting it, or the process would stay in one that no longer
    // exists.
    ASSERT_EQ(chdir(this->OldCwd.c_str()), 0);
    std::string cmd = "rm -rf '" + this->Dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  // Static because the callback is a plain function pointer. The fixture comes back through the
  // data pointer.
  static void Collect(const char* m, const char*, bool&, void* data)
  {
    static_cast<CommandLineTest*>(data)->Messages.push_back(m);
  }
  // Creates the parent directories first, since ofstream does not, so "src/PlimoLists.txt" works
  // in an empty tree.
  void Write(std::string const& name, std::string const& text)
  {
    std::string path = this->Dir + "/" + name;
    plsys::SystemTools::MakeDirectory(
      plsys::SystemTools::GetFilenamePath(path).c_str());
    std::ofstream(path.c_str()) << text;
  }
  // Puts the program name in front, as in argv, so the tests list just what follows it. The vector
  // is taken by value, and the caller's copy stays unchanged.
  static std::vector<std::string> Args(std::vector<std::string> rest)
  {
    rest.insert(rest.begin(), "plimo");
    return rest;
  }
  // Turns a null result into "<unset>", which tells a missing value from an empty one and avoids
  // building a string from null.
  std::string Value(const char* key)
  {
    const char* v = this->Plimo.GetCacheDefinition(key);
    return v ? v : "<unset>";
  }
  void ExpectTrees(std::string const& source, std::string const& binary)
  {
    EXPECT_EQ(this->Plimo.GetHomeDirectory(), source);
    EXPECT_EQ(this->Plimo.GetStartDirectory(), source);
    EXPECT_EQ(this->Plimo.GetHomeOutputDirectory(), binary);
    EXPECT_EQ(this->Plimo.GetStartOutputDirectory(), binary);
  }

  plimo Plimo;
  std::string Dir;
  std::string OldCwd;
  std::vector<std::string> Messages;
};

TEST_F(CommandLineTest, WithoutPathsBothTreesAreTheWorkingDirectory)
{
  // This pass looks for trees and must step over cache options. "Y=2" belongs to the separate "-D"
  // before it and must not be read as a path.
  this->Plimo.SetArgs(Args({ "-DX=1", "-D", "Y=2", "-Wno-dev", "-V" }));
  this->ExpectTrees(this->Dir, this->Dir);
  EXPECT_TRUE(this->Messages.empty());
}

TEST_F(CommandLineTest, JoinedDirectoryOptions)
{
  this->Write("src/PlimoLists.txt", "");
  // Relative values become absolute, and the trailing slash of "out/" is dropped.
  this->Plimo.SetArgs(Args({ "-Hsrc", "-Bout/" }));
  this->ExpectTrees(this->Dir + "/src", this->Dir + "/out");
}

TEST_F(CommandLineTest, PathArguments)
{
  struct Case
  {
    const char* Arg;
    const char* Source;
    const char* Binary;
  };
  this->Write("proj/PlimoLists.txt", "");
  this->Write("lower/plimolists.txt", "");
  // A plain directory names the source tree, and the build tree stays the working directory,
  // written here as an empty suffix. Naming the list file puts both trees in its directory. The
  // path need not exist, as "new/dir" shows.
  const Case cases[] = {
    { "proj", "/proj", "" },
    { "proj/PlimoLists.txt", "/proj", "/proj" },
    { "lower/plimolists.txt", "/lower", "/lower" },
    { "new/dir", "/new/dir", "" },
    { "new/dir/PlimoLists.txt", "/new/dir", "/new/dir" },
  };
  for (Case const& c : cases) {
    // Each row has its own driver, so trees set by one row cannot affect the next.
    plimo driver;
    driver.SetArgs(Args({ c.Arg }));
    EXPECT_EQ(driver.GetHomeDirectory(), this->Dir + c.Source) << c.Arg;
    EXPECT_EQ(driver.GetHomeOutputDirectory(), this->Dir + c.Binary) << c.Arg;
  }
}

TEST_F(CommandLineTest, BuildTreeArgumentUsesTheCachedSourceTree)
{
  // A cache file in the named directory makes it a build tree, and the source tree is read from
  // this entry. The test never creates "src", so the recorded text is enough.
  this->Write("build/PlimoCache.txt",
              "PLIMO_HOME_DIRECTORY:INTERNAL=" + this->Dir + "/src\n");
  this->Plimo.SetArgs(Args({ "build" }));
  this->ExpectTrees(this->Dir + "/src", this->Dir + "/build");
}

TEST_F(CommandLineTest, CheckOptionsTakeTheirArguments)
{
  // The first option takes two values, a file and then the flag "1" that GetClearBuildSystem
  // reports. The second takes one.
  this->Plimo.SetArgs(Args({ "--check-build-system", "files.plimo", "1",
                             "--check-stamp-list", "stamps" }));
  EXPECT_EQ(this->Plimo.GetCheckBuildSystemArgument(), "files.plimo");
  EXPECT_TRUE(this->Plimo.GetClearBuildSystem());
  EXPECT_EQ(this->Plimo.GetCheckStampList(), "stamps");
  this->ExpectTrees(this->Dir, this->Dir);

  plimo last;
  last.SetArgs(Args({ "--check-build-system", "only" }));
  EXPECT_EQ(last.GetCheckBuildSystemArgument(), "only");
  // With nothing after the file name the flag stays false.
  EXPECT_FALSE(last.GetClearBuildSystem());

  // Standing last, the option is a path argument.
  plimo asPath;
  asPath.SetArgs(Args({ "--check-stamp-file" }));
  EXPECT_EQ(asPath.GetCheckStampFile(), "");
  EXPECT_EQ(asPath.GetHomeDirectory(), this->Dir + "/--check-stamp-file");
}

TEST_F(CommandLineTest, SwitchesMatchByPrefix)
{
  // The notices go to standard output in the order of the arguments. "--tracefoo" turns tracing on
  // because only the start of the argument is compared.
  testing::internal::CaptureStdout();
  this->Plimo.SetArgs(Args({ "--tracefoo", "--no-warn-unused-cli",
                             "--warn-unused-vars" }));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(this->Plimo.GetTrace());
  EXPECT_FALSE(this->Plimo.GetWarnUnusedCli());
  EXPECT_TRUE(this->Plimo.GetWarnUnused());
  EXPECT_EQ(out, "Running with trace output on.\n"
                 "Not searching for unused variables given on the command "
                 "line.\n"
                 "Finding unused variables.\n");
}

TEST_F(CommandLineTest, GeneratorAndGraphErrors)
{
  struct Case
  {
    std::vector<std::string> Args;
    const char* Message;
  };
  // Joined and separate spellings of "-G" must end in the same message, and a value that is
  // missing or empty is an error of its own.
  const Case cases[] = {
    { { "-G" }, "Plimo Error: No generator specified for -G" },
    { { "-GNosuch" }, "Plimo Error: Could not create named generator Nosuch" },
    { { "-G", "Nosuch" }, "Plimo Error: Could not create named generator Nosuch" },
    { { "--graphviz=" }, "Plimo Error: No file specified for --graphviz" },
  };
  for (Case const& c : cases) {
    // Messages belongs to the fixture and not to the driver, so the errors of the previous row
    // must go before the count is checked.
    this->Messages.clear();
    plimo driver;
    driver.SetArgs(Args(c.Args));
    ASSERT_EQ(this->Messages.size(), 1u) << c.Message;
    EXPECT_EQ(this->Messages[0], c.Message);
  }
}

TEST_F(CommandLineTest, CacheDefinitionsInBothForms)
{
  // The type stands between the colon and the equals sign and does not become part of the name.
  // The value "x y" keeps its blank.
  ASSERT_TRUE(this->Plimo.SetCacheArgs(
    Args({ "-DJOINED:BOOL=ON", "-D", "APART:STRING=x y", "-DPLAIN=v" })));
  EXPECT_EQ(this->Value("JOINED"), "ON");
  EXPECT_EQ(this->Value("APART"), "x y");
  plCacheManager::CacheIterator it =
    this->Plimo.GetCacheManager()->GetCacheIterator("PLAIN");
  ASSERT_FALSE(it.IsAtEnd());
  // No type was given for PLAIN, so the entry is stored as UNINITIALIZED with a standard help
  // text.
  EXPECT_EQ(it.GetType(), plCacheManager::UNINITIALIZED);
  EXPECT_STREQ(it.GetProperty("HELPSTRING"),
               "No help, variable specified on the command line.");
  EXPECT_EQ(this->Plimo.GetUsedCliVariables().count("APART"), 1u);
}

TEST_F(CommandLineTest, CacheArgumentErrors)
{
  struct Case
  {
    std::vector<std::string> Args;
    const char* Message;
  };
  // An option that stands last has no value to take. "-P" followed by an empty string does have
  // one, and so gets a different message.
  const Case cases[] = {
    { { "-D" }, "Plimo Error: -D must be followed with VAR=VALUE." },
    { { "-U" }, "Plimo Error: -U must be followed with VAR." },
    { { "-C" }, "Plimo Error: -C must be followed by a file name." },
    { { "-P" }, "Plimo Error: -P must be followed by a file name." },
    { { "-P", "" }, "Plimo Error: No plimo script provided." },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    plimo driver;
    EXPECT_FALSE(driver.SetCacheArgs(Args(c.Args))) << c.Message;
    ASSERT_EQ(this->Messages.size(), 1u) << c.Message;
    EXPECT_EQ(this->Messages[0], c.Message);
  }
}

TEST_F(CommandLineTest, BadDefinitionStopsThePass)
{
  // This error is written to stderr although a callback is set, so it has to be captured. The
  // error flag is set all the same.
  testing::internal::CaptureStderr();
  bool ok = this->Plimo.SetCacheArgs(Args({ "-DA=1", "-DNOEQUALS", "-DB=2" }));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ok);
  EXPECT_EQ(err, "Parse error in command line argument: -DNOEQUALS\n"
                 "Should be: VAR:type=value\n");
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
  // Arguments take effect in order and nothing is undone: A was set before the bad definition, and
  // B after it was never reached.
  EXPECT_EQ(this->Value("A"), "1");
  EXPECT_EQ(this->Value("B"), "<unset>");
}

TEST_F(CommandLineTest, RemoveByPatternSparesStaticEntries)
{
  plimo& cm = this->Plimo;
  // The entries differ in type, in prefix and in the slash, so each survivor below has a different
  // reason to stay.
  cm.AddCacheEntry("KEEP_STATIC", "1", "", plCacheManager::STATIC);
  cm.AddCacheEntry("FOO_A", "1", "", plCacheManager::STRING);
  cm.AddCacheEntry("FOO_B", "1", "", plCacheManager::INTERNAL);
  cm.AddCacheEntry("XFOO_C", "1", "", plCacheManager::STRING);
  cm.AddCacheEntry("FOO/D", "1", "", plCacheManager::STRING);
  // A pattern must match the whole name, so "FOO_*" spares XFOO_C. "?" does not match a slash,
  // which spares FOO/D.
  ASSERT_TRUE(cm.SetCacheArgs(Args({ "-UFOO_*", "-U", "FOO?D" })));
  EXPECT_EQ(this->Value("FOO_A"), "<unset>");
  EXPECT_EQ(this->Value("FOO_B"), "<unset>");
  EXPECT_EQ(this->Value("XFOO_C"), "1");
  EXPECT_EQ(this->Value("FOO/D"), "1");

  // "*" matches no "/".
  ASSERT_TRUE(cm.SetCacheArgs(Args({ "-U*" })));
  // XFOO_C, spared by the first call, is gone now. The static entry and the name with a slash are
  // the two left.
  EXPECT_EQ(cm.GetCacheManager()->GetSize(), 2);
  EXPECT_EQ(this->Value("KEEP_STATIC"), "1");
  EXPECT_EQ(this->Value("FOO/D"), "1");
}

TEST_F(CommandLineTest, LaterWarningSwitchWins)
{
  ASSERT_TRUE(this->Plimo.SetCacheArgs(Args({ "-Wno-dev", "-Wdev" })));
  // The first getter gives the last choice made. The second is true here although warnings are not
  // suppressed, so it must not be read as that choice.
  EXPECT_FALSE(this->Plimo.GetSuppressDevWarnings());
  EXPECT_TRUE(this->Plimo.GetDoSuppressDevWarnings());
}

TEST_F(CommandLineTest, ScriptThatCannotBeReadIsReported)
{
  // The pass still returns true when the script cannot be read. The failure shows in the reported
  // error, not in the result.
  ASSERT_TRUE(this->Plimo.SetCacheArgs(Args({ "-P", "missing.plimo" })));
  ASSERT_FALSE(this->Messages.empty());
  EXPECT_EQ(this->Messages.back(),
            "Plimo Error: Error processing file:missing.plimo");
  // The temporary generator is gone with the script.
  EXPECT_EQ(this->Plimo.GetGlobalGenerator(), nullptr);
}

} // namespace
