// The Makefile generator in process: a tree configured and generated twice
// by one driver, the compiler check after languages are enabled, and the
// build command.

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
  mf->AddDefinition("PLIMO_A_COMPILER", "sh");
  mf->AddDefinition("PLIMO_S_COMPILER", sh.c_str());
  mf->AddDefinition("PLIMO_B_COMPILER", "/nowhere/b");

  this->Messages.clear();
  this->Generator->EnableLanguage({ "NONE", "A", "S", "B", "Q" }, mf, false);
  EXPECT_EQ(this->Messages,
            (std::vector<std::string>{
              "Plimo Error: your B compiler: \"/nowhere/b\" was not found.   "
              "Please set PLIMO_B_COMPILER to a valid compiler path or name.",
              "Plimo Error: PLIMO_Q_COMPILER not set, after EnableLanguage" }));
  EXPECT_EQ(std::string(this->Cached("PLIMO_A_COMPILER")), sh);
  EXPECT_EQ(std::string(this->Cached("PLIMO_B_COMPILER")), "/nowhere/b");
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
  this->Messages.clear();
  mf->AddDefinition("PLIMO_C_COMPILER", "/nowhere/c");
  this->Plimo->AddCacheEntry("PLIMO_C_COMPILER", "/old/c", "",
                             plCacheManager::FILEPATH);
  this->Generator->EnableLanguage({ "Q", "C" }, mf, true);
  EXPECT_EQ(this->Messages, std::vector<std::string>());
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

// Rule templates, launchers, comments and the files a rule depends on.
TEST_F(UnixMakefileGenerator, RuleText)
{
  ASSERT_EQ(this->Plimo->Configure(), 0);
  plLocalUnixMakefileGenerator3* lg =
    static_cast<plLocalUnixMakefileGenerator3*>(
      this->Generator->GetLocalGenerators()[0].get());
  plMakefile* mf = lg->GetMakefile();
  plTarget* u = mf->FindTarget("u");
  ASSERT_NE(u, nullptr);
  plLocalGenerator::RuleVariables vars;
  vars.TargetObject = u;
  vars.Flags = "";
  vars.Output = "out put";
  struct Case
  {
    const char* Rule;
    const char* Expected;
  } const cases[] = {
    { "no placeholders", "no placeholders" },
    { "<FOO> <FLAGS>x <TARGET> <TARGET_VERSION_MAJOR>", "FOO x TARGET "
                                                        "TARGET_VERSION_MAJOR" },
    { "<TARGET_NAME>:<TARGET_TYPE> <OUTPUT>", "u:UTILITY out put" },
    { "a <= b <OUTPUT>", "a <= b out put" },
    { "<OUTPUT> < in", "out put < in" },
    { "<PLIMO_COMMAND> <PLIMO_AR>", "/p/bin/plimo PLIMO_AR" },
  };
  for (Case const& c : cases) {
    std::string rule = c.Rule;
    lg->ExpandRuleVariables(rule, vars);
    EXPECT_EQ(rule, c.Expected) << c.Rule;
  }
  std::string target = "libfoo.so.1";
  vars.Target = target.c_str();
  std::string rule = "<TARGET_BASE> <TARGET_QUOTED> <TARGET_VERSION_MINOR>";
  lg->ExpandRuleVariables(rule, vars);
  EXPECT_EQ(rule, "libfoo.so \"libfoo.so.1\" 0");

  // A launcher of the directory is found through the target too, and its
  // placeholders are expanded.
  plCustomCommand const* cc =
    mf->GetSourceFileWithOutput((std::string(mf->GetStartOutputDirectory()) +
                                 "/u.txt")
                                  .c_str())
      ->GetCustomCommand();
  EXPECT_EQ(lg->MakeLauncher(*cc, u, plLocalGenerator::RootCurrentBinary),
            "");
  mf->SetProperty("RULE_LAUNCH_CUSTOM", "time <TARGET_NAME> <OUTPUT>");
  EXPECT_EQ(lg->MakeLauncher(*cc, u, plLocalGenerator::RootCurrentBinary),
            "time u u.txt  ");

  EXPECT_EQ(lg->ConstructComment(*cc), "Making u");
  plCustomCommand plain(mf, { mf->GetStartOutputDirectory() + std::string("/a.h"),
                              mf->GetStartOutputDirectory() + std::string("/b.h") },
                        {}, plCustomCommandLines(), nullptr, nullptr);
  EXPECT_EQ(lg->ConstructComment(plain), "Generating a.h, b.h");
  plCustomCommand none;
  EXPECT_EQ(lg->ConstructComment(none, "fallback"), "fallback");

  std::string dep = "unset";
  EXPECT_FALSE(lg->GetRealDependency("u", "", dep));
  EXPECT_EQ(dep, "unset");
  EXPECT_TRUE(lg->GetRealDependency("data.txt", "", dep));
  EXPECT_EQ(dep, std::string(mf->GetStartDirectory()) + "/data.txt");
  EXPECT_TRUE(lg->GetRealDependency("/elsewhere/u", "", dep));
  EXPECT_EQ(dep, "/elsewhere/u");
}

} // namespace
