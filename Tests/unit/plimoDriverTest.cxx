// The driver object: its command table, generator registries, the compiler
// environment around generator changes and the global properties.
#include "MakefileTestCommand.h"

#include "Documentation/plDocumentationEntry.h"
#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "Driver/plPropertyDefinition.h"
#include "System/plSystemTools.h"
#include "Driver/plimo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// A command defined by function(): the driver recognises it by class name.
class FunctionDouble : public TestCommand
{
public:
  // The counter is optional: with the default null pointer the destructor skips the increment, so
  // a test that does not watch deletions can leave it out.
  FunctionDouble(std::string name, int* deleted = nullptr)
    : TestCommand(std::move(name), [](TestCommand&, auto const&, auto&) {
      return true;
    })
    , Deleted(deleted)
  {
  }
  ~FunctionDouble() override
  {
    if (this->Deleted) {
      ++*this->Deleted;
    }
  }
  bool IsA(const char* type) override
  {
    // The helper's class name is tested first and everything else goes to TestCommand, so the
    // double answers to both types. strcmp needs a non-null type.
    return strcmp(type, "plFunctionHelperCommand") == 0 ||
      TestCommand::IsA(type);
  }

private:
  int* Deleted;
};

// Counts its own destruction, so tests can see what the table deleted.
class CountedCommand : public TestCommand
{
public:
  // The scriptable flag is passed straight to TestCommand; false makes a command that
  // RemoveUnscriptableCommands is expected to drop.
  CountedCommand(std::string name, int* deleted, bool scriptable = true)
    : TestCommand(std::move(name),
                  [](TestCommand&, auto const&, auto&) { return true; },
                  scriptable)
    , Deleted(deleted)
  {
  }
  // There is no null check here, so unlike FunctionDouble this class must be given a real counter.
  ~CountedCommand() override { ++*this->Deleted; }

private:
  int* Deleted;
};

// GoogleTest builds a new fixture object for each test, so every test starts with a fresh driver
// and an empty Messages. The error flags and the error callback are static state of plSystemTools,
// which is why SetUp and TearDown have to handle them by hand.
class DriverTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    plSystemTools::ResetErrorFlags();
    // Passing this as the data pointer is what lets the static Collect reach the running test's
    // Messages.
    plSystemTools::SetErrorCallback(&DriverTest::Collect, this);
  }
  void TearDown() override
  {
    // The callback holds a pointer to this fixture, so it must be taken out before the object
    // dies; otherwise a later message would be written into a destroyed test.
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
  }
  static void Collect(const char* m, const char*, bool&, void* data)
  {
    // The cast is valid because SetUp registers a DriverTest as data. push_back copies the text
    // into a string, so the message need not outlive the call.
    static_cast<DriverTest*>(data)->Messages.push_back(m);
  }

  // Members die in reverse order, so the driver outlives Messages. That does no harm because
  // TearDown has unhooked Collect by then, and a message from the driver's destructor cannot reach
  // the dead vector.
  plimo Plimo;
  std::vector<std::string> Messages;
};

TEST_F(DriverTest, CommandsAreKeyedByLowerCaseAndReplaced)
{
  int deleted = 0;
  this->Plimo.AddCommand(new CountedCommand("Probe", &deleted));
  EXPECT_TRUE(this->Plimo.CommandExists("PROBE"));
  // This pointer is good for the null check alone: the next AddCommand uses the same key in
  // another case and deletes the object behind it.
  plCommand* first = this->Plimo.GetCommand("probe");
  ASSERT_NE(first, nullptr);
  this->Plimo.AddCommand(new CountedCommand("PROBE", &deleted));
  // Both names become the key "probe", so the second command replaces the first. A count of 1
  // means the old prototype was deleted and the new one was not.
  EXPECT_EQ(deleted, 1);
  EXPECT_NE(this->Plimo.GetCommand("Probe"), nullptr);
  // Lower-casing applies to the key and not to the command, which still reports the spelling it
  // was built with.
  EXPECT_STREQ(this->Plimo.GetCommand("Probe")->GetName(), "PROBE");
  EXPECT_EQ(this->Plimo.GetCommand(nullptr), nullptr);
}

TEST_F(DriverTest, RenameAndRemoveCommands)
{
  int deleted = 0;
  this->Plimo.AddCommand(new CountedCommand("alpha", &deleted));
  this->Plimo.AddCommand(new CountedCommand("beta", &deleted));
  // The source name is unknown while the target exists. The rename must do nothing at all, in
  // particular not clear the target first, so the count stays 0.
  this->Plimo.RenameCommand("nosuch", "alpha");
  EXPECT_EQ(deleted, 0);
  EXPECT_TRUE(this->Plimo.CommandExists("alpha"));

  // Renaming onto a taken name deletes the prototype that held it.
  this->Plimo.RenameCommand("ALPHA", "Beta");
  // The one deletion is beta's. The alpha object lives on under the key "beta", which the next two
  // checks confirm through the missing old key and the name the survivor reports.
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(this->Plimo.CommandExists("alpha"));
  EXPECT_STREQ(this->Plimo.GetCommand("beta")->GetName(), "alpha");

  // Removal ignores case as well and deletes the prototype, here the former alpha, bringing the
  // count to 2.
  this->Plimo.RemoveCommand("BETA");
  EXPECT_EQ(deleted, 2);
  EXPECT_FALSE(this->Plimo.CommandExists("beta"));
}

TEST_F(DriverTest, RemoveUnscriptableCommandsKeepsScriptableOnes)
{
  int deleted = 0;
  this->Plimo.AddCommand(new CountedCommand("inscript", &deleted, true));
  this->Plimo.AddCommand(new CountedCommand("buildonly", &deleted, false));
  // The command is taken out and deleted, not just hidden, so the count rises by one for
  // "buildonly" while "inscript" keeps its entry.
  this->Plimo.RemoveUnscriptableCommands();
  EXPECT_TRUE(this->Plimo.CommandExists("inscript"));
  EXPECT_FALSE(this->Plimo.CommandExists("buildonly"));
  EXPECT_EQ(deleted, 1);
}

// function(probe) moves the built-in to _probe; cleaning up removes the
// function and puts the built-in back under its own name.
TEST_F(DriverTest, CleanupRestoresBuiltinAfterOneDefinition)
{
  int deleted = 0;
  this->Plimo.AddCommand(new CountedCommand("probe", &deleted));
  this->Plimo.RenameCommand("probe", "_probe");
  this->Plimo.AddCommand(new FunctionDouble("probe"));
  // The key is now "_probe" but GetName still says "probe", so the moved built-in carries the name
  // it has to return to.
  EXPECT_STREQ(this->Plimo.GetCommand("_probe")->GetName(), "probe");
  this->Plimo.CleanupCommandsAndMacros();
  EXPECT_FALSE(this->Plimo.CommandExists("_probe"));
  ASSERT_TRUE(this->Plimo.CommandExists("probe"));
  EXPECT_FALSE(this->Plimo.GetCommand("probe")->IsA("plFunctionHelperCommand"));
  // Zero deletions show that the same built-in object was moved back, not destroyed and replaced
  // by another.
  EXPECT_EQ(deleted, 0);
}

// A second definition moves the first one onto _probe; the built-in must
// survive for the next configure of the same process.
TEST_F(DriverTest, CleanupRestoresBuiltinAfterTwoDefinitions)
{
  // Separate counters keep the loss of the built-in from being mistaken for the expected deletion
  // of the functions.
  int builtinDeleted = 0;
  int functionsDeleted = 0;
  this->Plimo.AddCommand(new CountedCommand("probe", &builtinDeleted));
  // Pass one moves the built-in to _probe and adds function one as probe. Pass two moves function
  // one onto _probe, where the built-in sits, and adds function two. An ordinary rename onto a
  // taken name would delete the built-in at that point, so the driver has to keep it aside.
  for (int i = 0; i < 2; ++i) {
    this->Plimo.RenameCommand("probe", "_probe");
    this->Plimo.AddCommand(new FunctionDouble("probe", &functionsDeleted));
  }
  // Within the configure, _probe calls the first definition.
  EXPECT_TRUE(this->Plimo.GetCommand("_probe")->IsA("plFunctionHelperCommand"));
  EXPECT_EQ(builtinDeleted, 0);

  this->Plimo.CleanupCommandsAndMacros();
  // Both definitions must go, the one under probe and the one that had been moved to _probe.
  EXPECT_EQ(functionsDeleted, 2);
  EXPECT_EQ(builtinDeleted, 0);
  ASSERT_TRUE(this->Plimo.CommandExists("probe"));
  EXPECT_FALSE(this->Plimo.GetCommand("probe")->IsA("plFunctionHelperCommand"));
  EXPECT_FALSE(this->Plimo.CommandExists("_probe"));
}

TEST_F(DriverTest, RegisteredGeneratorNamesInOrder)
{
  std::vector<std::string> names;
  this->Plimo.GetRegisteredGenerators(names);
  std::vector<std::string> expected = {
    "Unix Makefiles", "CodeBlocks - Unix Makefiles",
    "Eclipse CDT4 - Unix Makefiles", "KDevelop3",
    "KDevelop3 - Unix Makefiles"
  };
  // Whole vectors are compared, so a change of order fails as surely as a missing or additional
  // name.
  EXPECT_EQ(names, expected);
}

TEST_F(DriverTest, ExtraGeneratorNamesAttachTheirGenerator)
{
  // Each pair holds the name asked for and the extra generator name expected on the result.
  // KDevelop3 is accepted with and without the suffix, and both forms give the same outcome.
  const char* const names[][2] = {
    { "KDevelop3", "KDevelop3" },
    { "KDevelop3 - Unix Makefiles", "KDevelop3" },
    { "CodeBlocks - Unix Makefiles", "CodeBlocks" },
    { "Eclipse CDT4 - Unix Makefiles", "Eclipse CDT4" },
  };
  for (auto const& name : names) {
    // The caller owns the generator that is returned, so the unique_ptr frees it on each pass,
    // also when an ASSERT leaves the test early.
    std::unique_ptr<plGlobalGenerator> gg(
      this->Plimo.CreateGlobalGenerator(name[0]));
    ASSERT_NE(gg, nullptr) << name[0];
    EXPECT_STREQ(gg->GetName(), "Unix Makefiles");
    EXPECT_STREQ(gg->GetExtraGeneratorName(), name[1]);
  }
  std::vector<plDocumentationEntry> docs;
  this->Plimo.GetGeneratorDocumentation(docs);
  // This has to be an ASSERT because the lines below index up to docs[4].
  ASSERT_EQ(docs.size(), 5u);
  EXPECT_EQ(docs[1].Name, "CodeBlocks - Unix Makefiles");
  EXPECT_EQ(docs[1].Brief, "Generates CodeBlocks project files.");
  EXPECT_EQ(docs[2].Brief, "Generates Eclipse CDT 4.0 project files.");
  EXPECT_EQ(docs[3].Name, "KDevelop3");
  EXPECT_EQ(docs[4].Brief, "Generates KDevelop 3 project files.");
}

TEST_F(DriverTest, UnknownGeneratorNamesGiveNull)
{
  // CodeBlocks is known as an extra generator but is not registered under its bare name, so it
  // fails just like a name nobody knows.
  EXPECT_EQ(this->Plimo.CreateGlobalGenerator("CodeBlocks"), nullptr);
  EXPECT_EQ(this->Plimo.CreateGlobalGenerator("Nosuch"), nullptr);
  EXPECT_EQ(this->Plimo.CreateGlobalGenerator(nullptr), nullptr);
  // Creation fails silently: the null result is the caller's only sign, unlike SetGlobalGenerator,
  // which reports a null itself.
  EXPECT_TRUE(this->Messages.empty());
}

TEST_F(DriverTest, SetGlobalGeneratorWithNullIsReported)
{
  this->Plimo.SetGlobalGenerator(nullptr);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: Error SetGlobalGenerator called with null");
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
  EXPECT_EQ(this->Plimo.GetGlobalGenerator(), nullptr);
}

// Restores one variable of the environment when the test ends.
class EnvGuard
{
public:
  explicit EnvGuard(const char* name)
    : Name(name)
  {
    const char* v = getenv(name);
    this->WasSet = v != nullptr;
    // The value is copied because the text behind getenv may change or vanish at the next setenv.
    // WasSet is kept apart since an empty variable and a missing one both give "".
    this->Value = v ? v : "";
  }
  ~EnvGuard()
  {
    if (this->WasSet) {
      setenv(this->Name.c_str(), this->Value.c_str(), 1);
    } else {
      unsetenv(this->Name.c_str());
    }
  }

private:
  std::string Name;
  std::string Value;
  bool WasSet;
};

TEST_F(DriverTest, ReplacingTheGeneratorRestoresTheCompilerEnvironment)
{
  // The guards come before the first change so that they save the real values. Their destructors
  // also run when an ASSERT returns early.
  EnvGuard cc("CC");
  EnvGuard cxx("CXX");
  unsetenv("CC");
  setenv("CXX", "g++-saved", 1);
  // Installing the first generator is the moment the environment is saved, so CC and CXX must
  // already have their starting values here.
  this->Plimo.SetGlobalGenerator(new plGlobalGenerator);
  // A compiler script changes both while the first generator is in use.
  setenv("CC", "cc-changed", 1);
  setenv("CXX", "cxx-changed", 1);
  this->Plimo.SetGlobalGenerator(new plGlobalGenerator);
  // CC was unset when saved, so it is unset again, not set empty.
  EXPECT_EQ(getenv("CC"), nullptr);
  ASSERT_NE(getenv("CXX"), nullptr);
  EXPECT_STREQ(getenv("CXX"), "g++-saved");
}

TEST_F(DriverTest, ComputedGlobalProperties)
{
  EXPECT_STREQ(this->Plimo.GetProperty("IN_TRY_COMPILE"), "0");
  this->Plimo.SetIsInTryCompile(true);
  EXPECT_STREQ(this->Plimo.GetProperty("IN_TRY_COMPILE"), "1");

  // No generator: the empty text, not null.
  ASSERT_NE(this->Plimo.GetProperty("ENABLED_LANGUAGES"), nullptr);
  EXPECT_STREQ(this->Plimo.GetProperty("ENABLED_LANGUAGES"), "");
  plGlobalGenerator* gg = new plGlobalGenerator;
  this->Plimo.SetGlobalGenerator(gg);
  plMakefile mf;
  // CXX is enabled before C, yet the property reads "C;CXX": the list is sorted and does not
  // follow the order of enabling.
  gg->SetLanguageEnabled("CXX", &mf);
  gg->SetLanguageEnabled("C", &mf);
  EXPECT_STREQ(this->Plimo.GetProperty("ENABLED_LANGUAGES"), "C;CXX");

  EXPECT_STREQ(this->Plimo.GetProperty("CACHE_VARIABLES"), "");
  // The entries are added in reverse order, one INTERNAL and one with a null value, to show that
  // the list is sorted by name and leaves out neither.
  this->Plimo.AddCacheEntry("B_VAR", "1", "h", plCacheManager::INTERNAL);
  this->Plimo.AddCacheEntry("A_VAR", nullptr, "h", plCacheManager::STRING);
  // Setting it is possible, but the next read computes it again.
  this->Plimo.SetProperty("CACHE_VARIABLES", "x");
  EXPECT_STREQ(this->Plimo.GetProperty("CACHE_VARIABLES"), "A_VAR;B_VAR");

  // Registered names, lower-cased, in byte order.
  this->Plimo.AddCommand(new FunctionDouble("Zzz_Last"));
  std::string commands = this->Plimo.GetProperty("COMMANDS");
  // The lengths match the literals: "add_custom_command;" has 19 characters, and the tail
  // ";write_file;zzz_last" has 20.
  EXPECT_EQ(commands.compare(0, 19, "add_custom_command;"), 0) << commands;
  EXPECT_EQ(commands.substr(commands.size() - 20), ";write_file;zzz_last")
    << commands;
}

TEST_F(DriverTest, DebugConfigurationsFollowTheProperty)
{
  // With the property unset the answer is the single default DEBUG.
  EXPECT_EQ(this->Plimo.GetDebugConfigs(), std::vector<std::string>{ "DEBUG" });
  this->Plimo.SetProperty("DEBUG_CONFIGURATIONS", "Debug;RelWithDebInfo");
  std::vector<std::string> expected = { "DEBUG", "RELWITHDEBINFO" };
  EXPECT_EQ(this->Plimo.GetDebugConfigs(), expected);
  // Appending adds a list element, giving three names in upper case. As the configurations were
  // read just before, a list remembered from that call and not refreshed would fail the next
  // check.
  this->Plimo.AppendProperty("DEBUG_CONFIGURATIONS", "Profile");
  expected.push_back("PROFILE");
  EXPECT_EQ(this->Plimo.GetDebugConfigs(), expected);
}

TEST_F(DriverTest, GlobalPropertyValuesAndDefinitions)
{
  EXPECT_FALSE(this->Plimo.GetPropertyAsBool("USE_FOLDERS"));
  for (const char* on : { "ON", "1", "TRUE" }) {
    this->Plimo.SetProperty("USE_FOLDERS", on);
    EXPECT_TRUE(this->Plimo.GetPropertyAsBool("USE_FOLDERS")) << on;
  }
  // A null value removes the property, so the read gives null and not an empty text.
  this->Plimo.SetProperty("USE_FOLDERS", nullptr);
  EXPECT_EQ(this->Plimo.GetProperty("USE_FOLDERS"), nullptr);

  EXPECT_TRUE(
    this->Plimo.IsPropertyDefined("RULE_MESSAGES", plProperty::GLOBAL));
  EXPECT_FALSE(this->Plimo.IsPropertyDefined("RULE_MESSAGES",
                                             plProperty::TARGET));
  // The first definition wins: this second one is ignored and the original description is still
  // found below. The scope belongs to the key, as the TARGET lookup above shows.
  this->Plimo.DefineProperty("RULE_MESSAGES", plProperty::GLOBAL, "other",
                             "other full");
  plPropertyDefinition* def =
    this->Plimo.GetPropertyDefinition("RULE_MESSAGES", plProperty::GLOBAL);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->GetShortDescription(),
            "Specify whether to report a message for each make rule.");
  EXPECT_EQ(this->Plimo.GetPropertyDefinition("NOSUCH", plProperty::GLOBAL),
            nullptr);

  this->Plimo.SetProperty("PACKAGES_FOUND", "zlib");
  // Initializing again drops values that were set, so a second configure does not inherit
  // PACKAGES_FOUND.
  this->Plimo.InitializeProperties();
  EXPECT_EQ(this->Plimo.GetProperty("PACKAGES_FOUND"), nullptr);
}

TEST_F(DriverTest, UndefinedPropertyReportSkipsAliases)
{
  // This must be a writable array, as mkdtemp replaces the X characters in place.
  char tmpl[] = "/tmp/plimo-props-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string report = std::string(tmpl) + "/report.txt";
  this->Plimo.SetGlobalGenerator(new plGlobalGenerator);
  this->Plimo.DefineProperty("<CONFIG>_POSTFIX", plProperty::TARGET, "p", "p");
  this->Plimo.RecordPropertyAccess("DEBUG_POSTFIX", plProperty::TARGET);
  this->Plimo.RecordPropertyAccess("NOSUCH", plProperty::TARGET);
  this->Plimo.RecordPropertyAccess("RULE_MESSAGES", plProperty::GLOBAL);
  this->Plimo.RecordPropertyAccess("ODD", plProperty::GLOBAL);
  this->Plimo.ReportUndefinedPropertyAccesses(report.c_str());
  std::ifstream in(report.c_str());
  std::stringstream text;
  text << in.rdbuf();
  // Of the four accesses, DEBUG_POSTFIX fits the <CONFIG>_POSTFIX pattern and RULE_MESSAGES is
  // defined, so two remain. TARGET is written by name, while the GLOBAL scope of ODD comes out as
  // "unknown".
  EXPECT_EQ(text.str(), "NOSUCH with scope TARGET\nODD with scope unknown\n");
  std::string cmd = "rm -rf '" + std::string(tmpl) + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
}

} // namespace
