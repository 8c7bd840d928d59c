// The Makefile generator in process: a tree configured and generated twice
// by one driver, the compiler check after languages are enabled, the build
// command and the launcher of custom commands.

#include "UnixMakefileTree.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalUnixMakefileGenerator3.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Model/plCustomCommand.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommandLines.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef UnixMakefileTree UnixMakefileGenerator;

// The cache editor configures and generates again with the same generator:
// no record of the first run survives into the second.
TEST_F(UnixMakefileGenerator, GeneratesTwiceInOneProcess)
{
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(this->Plimo->Configure(), 0) << run;
    ASSERT_EQ(this->Plimo->Generate(), 0) << run;
    EXPECT_EQ(this->Read("build/PlimoFiles/u.dir/progress.make"),
              "PLIMO_PROGRESS_1 = 1\n\n")
      << run;
    EXPECT_EQ(this->Read("build/PlimoFiles/progress.marks"), "1\n") << run;
  }
  EXPECT_EQ(this->Messages, std::vector<std::string>());
}

TEST_F(UnixMakefileGenerator, ChecksTheCompilersOfEnabledLanguages)
{
  ASSERT_EQ(this->Plimo->Configure(), 0);
  plMakefile* mf = this->Top();
  std::string sh = plsys::SystemTools::FindProgram("sh");
  ASSERT_FALSE(sh.empty());
  this->Plimo->AddCacheEntry("PLIMO_A_COMPILER", "/old/a", "",
                             plCacheManager::FILEPATH);
  std::string backslashed = sh;
  plsys::SystemTools::ReplaceString(backslashed, "/", "\\");
  this->Plimo->AddCacheEntry("PLIMO_S_COMPILER", backslashed.c_str(), "",
                             plCacheManager::FILEPATH);
  this->Plimo->AddCacheEntry("PLIMO_B_COMPILER", "/old/b", "",
                             plCacheManager::FILEPATH);
  // The plain name that finds the same compiler, as a toolchain file
  // gives it, is no change.
  this->Plimo->AddCacheEntry("PLIMO_P_COMPILER", "sh", "",
                             plCacheManager::FILEPATH);
  mf->AddDefinition("PLIMO_A_COMPILER", "sh");
  mf->AddDefinition("PLIMO_S_COMPILER", sh.c_str());
  mf->AddDefinition("PLIMO_B_COMPILER", "/nowhere/b");
  mf->AddDefinition("PLIMO_P_COMPILER", sh.c_str());

  // The made-up languages have no modules: only this generator's own
  // messages are compared.
  auto checks = [this]() {
    std::vector<std::string> own;
    for (std::string const& m : this->Messages) {
      if (m.find(" compiler: ") != std::string::npos ||
          m.find(", after EnableLanguage") != std::string::npos) {
        own.push_back(m);
      }
    }
    this->Messages.clear();
    return own;
  };
  this->Messages.clear();
  this->Generator->EnableLanguage({ "NONE", "A", "S", "B", "P", "Q" }, mf,
                                  false);
  EXPECT_EQ(checks(),
            (std::vector<std::string>{
              "Plimo Error: your B compiler: \"/nowhere/b\" was not found.   "
              "Please set PLIMO_B_COMPILER to a valid compiler path or name.",
              "Plimo Error: PLIMO_Q_COMPILER not set, after EnableLanguage" }));
  EXPECT_EQ(std::string(this->Cached("PLIMO_A_COMPILER")), sh);
  EXPECT_EQ(std::string(this->Cached("PLIMO_B_COMPILER")), "/nowhere/b");
  EXPECT_EQ(std::string(this->Cached("PLIMO_P_COMPILER")), sh);
  plCacheManager::CacheIterator it =
    this->Plimo->GetCacheManager()->GetCacheIterator("PLIMO_A_COMPILER");
  EXPECT_EQ(it.GetType(), plCacheManager::FILEPATH);
  EXPECT_EQ(std::string(it.GetProperty("HELPSTRING")), "A compiler.");
  // Pairs of the variable and the compiler the cache held.
  const char* changes =
    this->Plimo->GetProperty("__PLIMO_DELETE_CACHE_CHANGE_VARS_");
  ASSERT_NE(changes, nullptr);
  EXPECT_EQ(std::string(changes), "PLIMO_A_COMPILER;/old/a;"
                                  "PLIMO_B_COMPILER;/old/b");

  // Optional languages say nothing and record no change.
  mf->AddDefinition("PLIMO_Y_COMPILER", "/nowhere/y");
  this->Plimo->AddCacheEntry("PLIMO_Y_COMPILER", "/old/y", "",
                             plCacheManager::FILEPATH);
  this->Generator->EnableLanguage({ "Q", "Y" }, mf, true);
  EXPECT_EQ(checks(), std::vector<std::string>());
  EXPECT_EQ(std::string(this->Plimo->GetProperty(
              "__PLIMO_DELETE_CACHE_CHANGE_VARS_")),
            "PLIMO_A_COMPILER;/old/a;PLIMO_B_COMPILER;/old/b");
}

TEST_F(UnixMakefileGenerator, BuildCommand)
{
  struct Case
  {
    const char* Options;
    const char* Target;
    bool IgnoreErrors;
    bool Fast;
    const char* Expected;
  } const cases[] = {
    { "-j2", nullptr, true, false, "/usr/bin/make -i -j2" },
    { nullptr, "", false, true, "/usr/bin/make" },
    { nullptr, "all", false, false, "/usr/bin/make \"all\"" },
    { nullptr, "hello", false, true, "/usr/bin/make \"hello/fast\"" },
  };
  // Before configure the generator makes a directory of its own for the
  // conversion.
  for (int configured = 0; configured < 2; ++configured) {
    if (configured) {
      ASSERT_EQ(this->Plimo->Configure(), 0);
    }
    for (Case const& c : cases) {
      EXPECT_EQ(this->Generator->GenerateBuildCommand(
                  "/usr//bin/make", "P", c.Options, c.Target, "Debug",
                  c.IgnoreErrors, c.Fast),
                c.Expected)
        << c.Target << " " << configured;
    }
  }
}

// The launcher of custom commands: found through the target also when the
// directory sets it, its placeholders expanded, two blanks after it.
TEST_F(UnixMakefileGenerator, CustomCommandLaunchers)
{
  ASSERT_EQ(this->Plimo->Configure(), 0);
  plLocalUnixMakefileGenerator3* lg = this->Directory(0);
  plMakefile* mf = lg->GetMakefile();
  plTarget* u = mf->FindTarget("u");
  ASSERT_NE(u, nullptr);
  std::string out = mf->GetStartOutputDirectory();
  out += "/u.txt";
  plCustomCommand const* cc =
    mf->GetSourceFileWithOutput(out.c_str())->GetCustomCommand();
  EXPECT_EQ(lg->MakeLauncher(*cc, u, plLocalGenerator::RootCurrentBinary),
            "");
  mf->SetProperty("RULE_LAUNCH_CUSTOM", "");
  EXPECT_EQ(lg->MakeLauncher(*cc, u, plLocalGenerator::RootCurrentBinary),
            "");
  mf->SetProperty("RULE_LAUNCH_CUSTOM", "time <TARGET_NAME> <OUTPUT>");
  EXPECT_EQ(lg->MakeLauncher(*cc, u, plLocalGenerator::RootCurrentBinary),
            "time u u.txt  ");
  EXPECT_EQ(this->Norm(lg->MakeLauncher(*cc, u, plLocalGenerator::RootNone)),
            "time u <D>/build/u.txt  ");
  std::vector<std::string> commands;
  lg->AppendCustomCommand(commands, *cc, u, false,
                          plLocalGenerator::RootCurrentBinary);
  EXPECT_EQ(commands, std::vector<std::string>{ "time u u.txt  touch " + out });
}

} // namespace
