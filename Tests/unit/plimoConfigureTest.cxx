// The driver's configure and generate steps with the plain generator, so
// that no compiler or native tool takes part.
#include "MakefileTestCommand.h"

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

// Gives each test one driver with an empty list file as source tree and an existing build tree,
// both in a temporary directory. Errors and status reports are collected for comparison. SetUp
// installs no generator, so a test must call UseGenericGenerator or leave the choice to the cache.
class ConfigureTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-cfg-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = plsys::SystemTools::GetRealPath(tmpl);
    this->Source = this->Dir + "/src";
    this->Binary = this->Dir + "/build";
    plsys::SystemTools::MakeDirectory(this->Binary.c_str());
    this->Write("src/PlimoLists.txt", "");
    plSystemTools::ResetErrorFlags();
    // Set before the driver is made, so errors from its construction are collected too.
    plSystemTools::SetErrorCallback(&ConfigureTest::Collect, this);
    this->Plimo.reset(new plimo);
    this->Plimo->SetProgressCallback(&ConfigureTest::Progress, this);
    // A top list file without project() gets an implicit call.
    this->Plimo->AddCommand(new TestCommand(
      "project", [](TestCommand&, auto const&, auto&) { return true; }));
    this->PointAt(this->Source);
  }
  void TearDown() override
  {
    // The driver goes first, while the callback and the directories it may use are still there.
    this->Plimo.reset();
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
    std::string cmd = "rm -rf '" + this->Dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  static void Collect(const char* m, const char*, bool&, void* data)
  {
    static_cast<ConfigureTest*>(data)->Messages.push_back(m);
  }
  static void Progress(const char* m, float prog, void* data)
  {
    // A negative value marks a status text such as "Configuring done". Real progress values are
    // dropped, so Reports can be compared exactly.
    if (prog < 0) {
      static_cast<ConfigureTest*>(data)->Reports.push_back(m);
    }
  }
  void Write(std::string const& name, std::string const& text)
  {
    std::string path = this->Dir + "/" + name;
    plsys::SystemTools::MakeDirectory(
      plsys::SystemTools::GetFilenamePath(path).c_str());
    std::ofstream(path.c_str()) << text;
  }
  // Home and start directories are set alike, as for a run at the top of the tree. A test may call
  // this again to change the source tree, and the build tree stays the same.
  void PointAt(std::string const& source)
  {
    plimo* cm = this->Plimo.get();
    cm->SetHomeDirectory(source.c_str());
    cm->SetStartDirectory(source.c_str());
    cm->SetHomeOutputDirectory(this->Binary.c_str());
    cm->SetStartOutputDirectory(this->Binary.c_str());
  }
  // The plain generator, as "-G" would install a generator.
  void UseGenericGenerator()
  {
    // The driver gets the raw pointer, and no test deletes it. A test that configures repeatedly
    // installs a new generator for each run.
    this->Plimo->SetGlobalGenerator(new plGlobalGenerator);
  }
  // Gives "<unset>" for a missing entry and also for an entry without a value, so some tests look
  // up the entry itself as well.
  std::string Value(const char* key)
  {
    const char* v = this->Plimo->GetCacheDefinition(key);
    return v ? v : "<unset>";
  }
  bool CacheFileExists()
  {
    return plsys::SystemTools::FileExists(
      (this->Binary + "/PlimoCache.txt").c_str());
  }
  std::string ErrorText()
  {
    // Picks out the messages that begin with the 12 characters "Plimo Error:" and joins them
    // without a separator. Comparing the result with one full text therefore also shows that there
    // was no second error.
    std::string all;
    for (std::string const& m : this->Messages) {
      if (m.compare(0, 12, "Plimo Error:") == 0) {
        all += m;
      }
    }
    return all;
  }

  std::unique_ptr<plimo> Plimo;
  std::string Dir;
  std::string Source;
  std::string Binary;
  std::vector<std::string> Messages;
  std::vector<std::string> Reports;
};

TEST_F(ConfigureTest, FirstConfigureRecordsTheStandardEntries)
{
  this->UseGenericGenerator();
  // Configure returns 0 on success. The collected errors are printed if it does not.
  ASSERT_EQ(this->Plimo->Configure(), 0) << this->ErrorText();
  EXPECT_EQ(this->Value("PLIMO_HOME_DIRECTORY"), this->Source);
  EXPECT_EQ(this->Value("PLIMO_GENERATOR"), "Generic");
  EXPECT_EQ(this->Value("PLIMO_EXTRA_GENERATOR"), "<unset>");
  // The entry exists although its value reads as unset, so a check through Value alone would not
  // notice if it were missing.
  EXPECT_NE(this->Plimo->GetCacheManager()->GetCacheEntry(
              "PLIMO_EXTRA_GENERATOR"),
            nullptr);
  EXPECT_EQ(this->Value("PLIMO_USE_RELATIVE_PATHS"), "OFF");
  plCacheManager::CacheIterator it =
    this->Plimo->GetCacheManager()->GetCacheIterator(
      "PLIMO_USE_RELATIVE_PATHS");
  EXPECT_STREQ(it.GetProperty("ADVANCED"), "1");
  EXPECT_EQ(it.GetType(), plCacheManager::BOOL);
  EXPECT_TRUE(this->CacheFileExists());
  EXPECT_EQ(this->Reports, std::vector<std::string>{ "Configuring done" });

  // The reserved targets name the program.
  this->Plimo->AddCacheEntry("PLIMO_COMMAND", "/p/bin/plimo", "",
                             plCacheManager::INTERNAL);
  // Generate works on what Configure built, so it must follow a successful Configure on the same
  // driver.
  ASSERT_EQ(this->Plimo->Generate(), 0) << this->ErrorText();
  EXPECT_EQ(this->Reports.back(), "Generating done");
}

TEST_F(ConfigureTest, BadSourceTreesEndBeforeAnythingIsSaved)
{
  this->Write("plain-file", "x");
  // Write creates the parent directory, so "empty" exists and holds a file, but no list file.
  this->Write("empty/keep", "");
  struct Case
  {
    const char* Path;
    const char* Reason;
  };
  const Case cases[] = {
    { "/empty", " does not appear to contain PlimoLists.txt.\n" },
    { "/plain-file", " is a file, not a directory.\n" },
    { "/missing", " does not exist.\n" },
  };
  for (Case const& c : cases) {
    // Messages collects over the whole test, and the count below is meant for one row.
    this->Messages.clear();
    this->PointAt(this->Dir + c.Path);
    this->UseGenericGenerator();
    // In these tests -2 means that the checks before configuring refused the trees, and -1 that a
    // later step failed. After a refusal there is neither a cache file nor a recorded home
    // directory.
    EXPECT_EQ(this->Plimo->Configure(), -2) << c.Path;
    ASSERT_EQ(this->Messages.size(), 1u) << c.Path;
    EXPECT_EQ(this->Messages[0],
              "Plimo Error: The source directory \"" + this->Dir + c.Path +
                "\"" + c.Reason +
                "Specify --help for usage, or press the help button on the "
                "Plimo GUI.");
    EXPECT_FALSE(this->CacheFileExists());
    EXPECT_EQ(this->Value("PLIMO_HOME_DIRECTORY"), "<unset>");
  }
}

TEST_F(ConfigureTest, SourceTreeMustMatchTheCache)
{
  // The other tree has a list file of its own, so the check compares two real files that differ.
  this->Write("other/PlimoLists.txt", "");
  this->Plimo->AddCacheEntry("PLIMO_HOME_DIRECTORY",
                             (this->Dir + "/other").c_str(), "",
                             plCacheManager::INTERNAL);
  this->UseGenericGenerator();
  EXPECT_EQ(this->Plimo->Configure(), -2);
  EXPECT_EQ(this->ErrorText(),
            "Plimo Error: The source \"" + this->Source +
              "/PlimoLists.txt\" does not match the source \"" + this->Dir +
              "/other/PlimoLists.txt\" used to generate cache.  Re-run plimo "
              "with a different source directory.");

  // Another spelling of the same directory is accepted.
  std::string link = this->Dir + "/link";
  ASSERT_EQ(symlink(this->Source.c_str(), link.c_str()), 0);
  this->Plimo->AddCacheEntry("PLIMO_HOME_DIRECTORY", link.c_str(), "",
                             plCacheManager::INTERNAL);
  // The link and the cached path differ as text but lead to the same list file. The checks return
  // 1 when the cache matches.
  EXPECT_EQ(this->Plimo->DoPreConfigureChecks(), 1);
}

TEST_F(ConfigureTest, CachedGeneratorMustMatch)
{
  // A build tree stays with the generator named in its cache, so "Generic" is refused here even
  // though the source tree is fine.
  this->Plimo->AddCacheEntry("PLIMO_GENERATOR", "Unix Makefiles", "",
                             plCacheManager::INTERNAL);
  this->UseGenericGenerator();
  EXPECT_EQ(this->Plimo->Configure(), -2);
  EXPECT_EQ(this->ErrorText(),
            "Plimo Error: Error: generator : Generic\n"
            "Does not match the generator used previously: Unix Makefiles\n"
            "Either remove the PlimoCache.txt file or choose a different "
            "binary directory.");
}

TEST_F(ConfigureTest, CachedGeneratorThatCannotBeMade)
{
  this->Plimo->AddCacheEntry("PLIMO_GENERATOR", "Nosuch", "",
                             plCacheManager::INTERNAL);
  // No generator is installed here, so Configure tries to make the one named in the cache. It
  // returns -1 and leaves the driver without a generator.
  EXPECT_EQ(this->Plimo->Configure(), -1);
  EXPECT_EQ(this->ErrorText(), "Plimo Error: Error: could not create "
                               "generator Nosuch");
  EXPECT_EQ(this->Plimo->GetGlobalGenerator(), nullptr);
}

TEST_F(ConfigureTest, FatalErrorForgetsTheGeneratorWithoutMakeProgram)
{
  // Replaces the empty list file with an unknown command, which is a fatal error while
  // configuring.
  this->Write("src/PlimoLists.txt", "nosuchcommand()\n");
  this->UseGenericGenerator();
  EXPECT_EQ(this->Plimo->Configure(), -1);
  EXPECT_EQ(this->Value("PLIMO_GENERATOR"), "<unset>");
  // Value cannot tell a removed entry from one without a value, so this shows that the entry
  // itself is gone.
  EXPECT_EQ(this->Plimo->GetCacheManager()->GetCacheEntry("PLIMO_GENERATOR"),
            nullptr);
  // The cache is saved even after errors.
  EXPECT_TRUE(this->CacheFileExists());
  EXPECT_EQ(this->Reports.back(), "Configuring incomplete, errors occurred!");
}

TEST_F(ConfigureTest, OutputLogIsRemovedOnlyForANewTree)
{
  this->Write("build/PlimoOutput.log", "old");
  this->Write("build/PlimoError.log", "old");
  this->Write("build/PlimoFiles/PlimoOutput.log", "old");
  // With this entry in the cache the tree counts as already configured, and the first call must
  // leave the log in place.
  this->Plimo->AddCacheEntry("PLIMO_CACHEFILE_DIR", this->Binary.c_str(), "",
                             plCacheManager::INTERNAL);
  this->Plimo->TruncateOutputLog("PlimoOutput.log");
  EXPECT_TRUE(plsys::SystemTools::FileExists(
    (this->Binary + "/PlimoOutput.log").c_str()));

  // The same call on the same files now deletes them. This half has to come second, as it leaves
  // nothing to keep.
  this->Plimo->GetCacheManager()->RemoveCacheEntry("PLIMO_CACHEFILE_DIR");
  this->Plimo->TruncateOutputLog("PlimoOutput.log");
  this->Plimo->TruncateOutputLog("PlimoError.log");
  EXPECT_FALSE(plsys::SystemTools::FileExists(
    (this->Binary + "/PlimoOutput.log").c_str()));
  EXPECT_FALSE(plsys::SystemTools::FileExists(
    (this->Binary + "/PlimoError.log").c_str()));
  // One call with a bare file name also removes the copy below PlimoFiles.
  EXPECT_FALSE(plsys::SystemTools::FileExists(
    (this->Binary + "/PlimoFiles/PlimoOutput.log").c_str()));
}

TEST_F(ConfigureTest, GenerateWithoutGeneratorFails)
{
  // With no generator installed and no Configure before it, Generate returns -1 instead of using a
  // null generator.
  EXPECT_EQ(this->Plimo->Generate(), -1);
}

TEST_F(ConfigureTest, DeletingTheCacheAfterAnErrorFails)
{
  // The flag is set beforehand, as if an earlier step had failed. The call then returns -1,
  // although the cache has been replaced.
  plSystemTools::SetErrorFlag();
  // The argument is a list of names and values in turn: "CHANGED;new" sets CHANGED to new.
  EXPECT_EQ(this->Plimo->HandleDeleteCacheVariables("CHANGED;new"), -1);
  // The changed variable keeps its new value in the fresh cache.
  EXPECT_STREQ(
    this->Plimo->GetCacheManager()->GetCacheValue("CHANGED"), "new");
  ASSERT_FALSE(this->Messages.empty());
  EXPECT_NE(this->Messages.back().find("CHANGED= new"), std::string::npos)
    << this->Messages.back();
}

TEST_F(ConfigureTest, DeletingTheCacheKeepsTheToolchainFile)
{
  // Type and help text are set to particular values so that the checks below show that the whole
  // entry was kept, not just its value.
  this->Plimo->AddCacheEntry("PLIMO_TOOLCHAIN_FILE", "/t/arm.plimo", "Target.",
                             plCacheManager::FILEPATH);
  // An ordinary entry that must vanish. Without it the test would also pass if the cache were
  // never deleted.
  this->Plimo->AddCacheEntry("OTHER", "gone", "", plCacheManager::STRING);
  plSystemTools::SetErrorFlag();
  EXPECT_EQ(this->Plimo->HandleDeleteCacheVariables("CHANGED;new"), -1);
  plCacheManager::CacheIterator it =
    this->Plimo->GetCacheManager()->GetCacheIterator("PLIMO_TOOLCHAIN_FILE");
  // The iterator must point at an entry before its value, type and help text are read.
  ASSERT_FALSE(it.IsAtEnd());
  EXPECT_STREQ(it.GetValue(), "/t/arm.plimo");
  EXPECT_EQ(it.GetType(), plCacheManager::FILEPATH);
  EXPECT_STREQ(it.GetProperty("HELPSTRING"), "Target.");
  EXPECT_EQ(this->Plimo->GetCacheManager()->GetCacheValue("OTHER"), nullptr);
  // Kept, not changed: the message lists only the compiler.
  ASSERT_FALSE(this->Messages.empty());
  EXPECT_EQ(this->Messages.back().find("TOOLCHAIN"), std::string::npos)
    << this->Messages.back();
}

} // namespace
