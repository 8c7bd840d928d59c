// make_directory(): directories with their parents, and the source-tree
// guard.
#include "MakefileTestCommand.h"

#include "Commands/plMakeDirectoryCommand.h"

#include "ostra/SystemTools.h"

namespace {

// Runs make_directory() through scripts and checks the directories it creates, the text it leaves
// in Messages and the fatal error flag. SetUp registers the command on top of the base fixture, so
// the scripts of the tests can call it. The error cases depend on the home directory, the home
// output directory and PLIMO_DISABLE_SOURCE_CHANGES being set before the scripts run.
class MakeDirectoryCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plMakeDirectoryCommand);
  }
};

TEST_F(MakeDirectoryCommandTest, ClassAndNames)
{
  plMakeDirectoryCommand c;
  EXPECT_STREQ(c.GetName(), "make_directory");
  EXPECT_TRUE(c.IsA("plMakeDirectoryCommand"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_TRUE(c.IsDiscouraged());
}

TEST_F(MakeDirectoryCommandTest, CreatesParentsAndAcceptsExisting)
{
  // The script names one path twice: the first call has to make c together with its parents, and
  // the second must succeed without a message on a directory that exists.
  std::string deep = this->Dir + "/a/b/c";
  ASSERT_TRUE(this->RunScript("t.plimo", "make_directory(" + deep +
                                           ")\nmake_directory(" + deep +
                                           ")\n"));
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(deep.c_str()));
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MakeDirectoryCommandTest, Errors)
{
  this->MF->SetHomeDirectory(this->Dir.c_str());
  // The output tree lies inside the source tree here, so the command must refuse Dir/s and still
  // accept Dir/build/made at the end of the test.
  this->MF->SetHomeOutputDirectory((this->Dir + "/build").c_str());
  this->MF->AddDefinition("PLIMO_DISABLE_SOURCE_CHANGES", "ON");
  std::string inSource = this->Dir + "/s";
  struct Case
  {
    std::string Call;
    std::string Error;
    bool Fatal;
  };
  Case const cases[] = {
    { "make_directory()", "called with incorrect number of arguments",
      false },
    { "make_directory(a b)", "called with incorrect number of arguments",
      false },
    { "make_directory(" + inSource + ")",
      "attempted to create a directory: " + inSource +
        " into\n  a source directory.",
      true },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    // The flags are static and outlive a case, so they are cleared before the fatal flag of this
    // case is compared.
    plSystemTools::ResetErrorFlags();
    this->RunScript("t.plimo", c.Call + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0], "Plimo Error at t.plimo:1 (make_directory):\n"
                                 "  make_directory " +
                c.Error + "\n\n");
    EXPECT_EQ(plSystemTools::GetFatalErrorFlag(), c.Fatal) << c.Call;
  }
  // A refused call must leave no directory behind, not merely report an error.
  EXPECT_FALSE(plsys::SystemTools::FileExists(inSource.c_str()));
  plSystemTools::ResetErrorFlags();
  std::string inBuild = this->Dir + "/build/made";
  ASSERT_TRUE(this->RunScript("t.plimo", "make_directory(" + inBuild + ")\n"));
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(inBuild.c_str()));
}

} // namespace
