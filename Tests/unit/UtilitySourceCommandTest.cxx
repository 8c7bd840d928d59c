// utility_source(): where a shipped utility's executable will be built.
#include "MakefileTestCommand.h"

#include "Commands/plUtilitySourceCommand.h"

#include "ostra/SystemTools.h"

namespace {

// Sets up a source tree with one utility, and reads back from the cache what the command recorded
// there.
class UtilitySourceCommandTest : public MakefileTest
{
protected:
  // The command looks for the utility's directory and sources before it records anything, so both
  // have to exist. The value "." of PLIMO_CFG_INTDIR leaves no trace in the paths expected below.
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plUtilitySourceCommand);
    plsys::SystemTools::MakeDirectory((this->Dir + "/Utilities/tool").c_str());
    this->Write("Utilities/tool/main.c", "");
    this->MF->AddDefinition("PLIMO_CFG_INTDIR", ".");
    this->Bin = this->Dir + "/build";
  }

  std::string Cached(std::string const& name, int* type = nullptr)
  {
    plCacheManager::CacheIterator it =
      this->Plimo->GetCacheManager()->GetCacheIterator(name.c_str());
    if (it.IsAtEnd()) {
      return "<none>";
    }
    if (type) {
      *type = it.GetType();
    }
    return it.GetValue();
  }

  std::string Bin;
};

TEST_F(UtilitySourceCommandTest, ClassAndNames)
{
  plUtilitySourceCommand c;
  EXPECT_STREQ(c.GetName(), "utility_source");
  EXPECT_TRUE(c.IsA("plUtilitySourceCommand"));
  EXPECT_FALSE(c.IsScriptable());
  EXPECT_TRUE(c.IsDiscouraged());
}

// Two entries are made: the named variable holds the path of the executable, and the path itself
// is the key of an internal entry that holds the utility's name.
TEST_F(UtilitySourceCommandTest, RecordsTheExecutablePath)
{
  this->MF->AddDefinition("PLIMO_EXECUTABLE_SUFFIX", ".exe");
  ASSERT_TRUE(this->RunScript(
    "t.plimo", "utility_source(TOOL_EXE tool Utilities/tool main.c)\n"));
  std::string exe = this->Bin + "/Utilities/tool/tool.exe";
  // Not a value expected below, so a type that was not stored would be noticed.
  int type = -1;
  EXPECT_EQ(this->Cached("TOOL_EXE", &type), exe);
  EXPECT_EQ(type, plCacheManager::FILEPATH);
  EXPECT_EQ(this->Cached(exe, &type), "tool");
  EXPECT_EQ(type, plCacheManager::INTERNAL);

  // This directory replaces the whole path below the build tree, so Utilities/tool no longer
  // appears. The call also shows that the list of sources may be left out.
  this->MF->AddDefinition("EXECUTABLE_OUTPUT_PATH", "/out/bin");
  ASSERT_TRUE(this->RunScript(
    "t.plimo", "utility_source(OTHER_EXE tool Utilities/tool)\n"));
  EXPECT_EQ(this->Cached("OTHER_EXE"), "/out/bin/tool.exe");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

// A value the user already has survives if the cache carries a version; otherwise it is
// overwritten.
TEST_F(UtilitySourceCommandTest, KeepsAValueFromARecordedCache)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  cache->AddCacheEntry("TOOL_EXE", "/kept", "doc", plCacheManager::FILEPATH);
  // Without a recorded cache version the value is computed again.
  ASSERT_TRUE(this->RunScript(
    "t.plimo", "utility_source(TOOL_EXE tool Utilities/tool)\n"));
  EXPECT_EQ(this->Cached("TOOL_EXE"), this->Bin + "/Utilities/tool/tool");

  // The first call replaced the entry, so it is put back before the version is set.
  cache->AddCacheEntry("TOOL_EXE", "/kept", "doc", plCacheManager::FILEPATH);
  cache->SetCacheVersion(2, 8);
  ASSERT_TRUE(this->RunScript(
    "t.plimo", "utility_source(TOOL_EXE tool Utilities/tool)\n"));
  EXPECT_EQ(this->Cached("TOOL_EXE"), "/kept");
}

// A names a source that is missing and B a directory that is missing. Both calls succeed without a
// message and record nothing.
TEST_F(UtilitySourceCommandTest, MissingSourcesChangeNothing)
{
  ASSERT_TRUE(this->RunScript(
    "t.plimo", "utility_source(A tool Utilities/tool missing.c)\n"
               "utility_source(B tool Utilities/none)\n"));
  EXPECT_EQ(this->Cached("A"), "<none>");
  EXPECT_EQ(this->Cached("B"), "<none>");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

// The path is recorded as usual in spite of the warning, which names the variable the user would
// have to preset.
TEST_F(UtilitySourceCommandTest, CrossCompilingWarnsAndGoesOn)
{
  this->MF->AddDefinition("PLIMO_CROSSCOMPILING", "ON");
  ASSERT_TRUE(this->RunScript(
    "t.plimo", "utility_source(TOOL_EXE tool Utilities/tool)\n"));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "UTILITY_SOURCE is used in cross compiling mode for TOOL_EXE. If "
            "your intention is to run this executable, you need to preload "
            "the cache with the full path to a version of that program, "
            "which runs on this build machine.");
  EXPECT_EQ(this->Titles[0], "Warning");
  EXPECT_EQ(this->Cached("TOOL_EXE"), this->Bin + "/Utilities/tool/tool");
}

TEST_F(UtilitySourceCommandTest, MissingIntDirIsReportedAndGoesOn)
{
  this->MF->RemoveDefinition("PLIMO_CFG_INTDIR");
  ASSERT_TRUE(this->RunScript(
    "t.plimo", "utility_source(TOOL_EXE tool Utilities/tool)\n"));
  // Just the first message is checked, so others may follow it. The path comes out the same as
  // with the variable set to ".".
  ASSERT_FALSE(this->Messages.empty());
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: Error required internal Plimo variable not set, "
            "plimo may be not be built correctly.\nMissing variable is:\n"
            "PLIMO_CFG_INTDIR");
  EXPECT_EQ(this->Cached("TOOL_EXE"), this->Bin + "/Utilities/tool/tool");
}

// The wrong number of arguments is an error with its place in the script, unlike the missing
// sources above, which pass in silence.
TEST_F(UtilitySourceCommandTest, TooFewArguments)
{
  this->RunScript("t.plimo", "utility_source(A b)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (utility_source):\n"
            "  utility_source called with incorrect number of arguments\n\n");
}

} // namespace
