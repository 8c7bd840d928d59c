// add_subdirectory(), subdirs() and the small directory commands
// enable_testing(), subdir_depends() and include_external_msproject().
#include "CommandsTest.h"

namespace {

class DirectoryCommandsTest : public CommandsTest
{
protected:
  void SetUp() override
  {
    CommandsTest::SetUp();
    for (const char* d : { "lib", "lib/src", "a", "b", "c" }) {
      plsys::SystemTools::MakeDirectory((this->Dir + "/" + d).c_str());
      this->Write(std::string(d) + "/PlimoLists.txt",
                  std::string("record(") + d + ")\n");
    }
    // A source directory outside the tree.
    char tmpl[] = "/tmp/plimo-other-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Other = tmpl;
    std::ofstream(this->Other + "/PlimoLists.txt") << "record(other)\n";
    this->MF->AddDefinition("DIR", this->Dir.c_str());
    this->MF->AddDefinition("OTHER", this->Other.c_str());
  }

  void TearDown() override
  {
    CommandsTest::TearDown();
    std::string cmd = "rm -rf '" + this->Other + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  std::string Bin(std::string const& rel) const
  {
    return this->Dir + "/build/" + rel;
  }

  // The children of the top directory: source and binary directory, and
  // EXCLUDE_FROM_ALL when set.
  std::string Children() const
  {
    std::string all;
    for (plLocalGenerator* lg : this->LG->GetChildren()) {
      plMakefile* mf = lg->GetMakefile();
      all += std::string("[") + mf->GetStartDirectory() + " " +
        mf->GetStartOutputDirectory();
      if (mf->GetProperty("EXCLUDE_FROM_ALL")) {
        all += " excluded";
      }
      all += "]";
    }
    plsys::SystemTools::ReplaceString(all, this->Other.c_str(), "<OTHER>");
    plsys::SystemTools::ReplaceString(all, this->Dir.c_str(), "<DIR>");
    return all;
  }

  std::string Other;
};

TEST_F(DirectoryCommandsTest, AddSubdirectoryConfiguresAtOnce)
{
  EXPECT_EQ(this->Run("add_subdirectory(lib)\nrecord(after)\n"),
            "[lib][after]");
  EXPECT_EQ(this->Children(), "[<DIR>/lib <DIR>/build/lib]");
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(this->Bin("lib").c_str()));
  EXPECT_EQ(this->Reported(), "");
}

TEST_F(DirectoryCommandsTest, AddSubdirectoryPaths)
{
  this->Run("add_subdirectory(lib EXCLUDE_FROM_ALL bin)\n"
            "add_subdirectory(${OTHER} other_bin)\n"
            "add_subdirectory(${DIR}/lib/src)\n"
            "add_subdirectory(lib/../a ${DIR}/abs)\n");
  EXPECT_EQ(this->Children(), "[<DIR>/lib <DIR>/build/bin excluded]"
                              "[<OTHER> <DIR>/build/other_bin]"
                              "[<DIR>/lib/src <DIR>/build/lib/src]"
                              "[<DIR>/a <DIR>/abs]");
  EXPECT_EQ(this->Reported(), "");
}

TEST_F(DirectoryCommandsTest, AddSubdirectoryErrors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  Case const cases[] = {
    { "add_subdirectory()",
      "add_subdirectory called with incorrect number of arguments" },
    { "add_subdirectory(lib a b)",
      "add_subdirectory called with incorrect number of arguments" },
    { "add_subdirectory(missing)",
      "add_subdirectory given source \"missing\" which is not an existing "
      "directory." },
    { "add_subdirectory(${OTHER})",
      "add_subdirectory not given a binary directory but the given source "
      "directory \"<OTHER>\" is not a subdirectory of \"<DIR>\". When "
      "specifying an out-of-tree source a binary directory must be "
      "explicitly specified." },
  };
  for (Case const& c : cases) {
    this->Run(std::string(c.Call) + "\nrecord(next)\n");
    std::string reported = Flat(this->Reported());
    plsys::SystemTools::ReplaceString(reported, this->Other.c_str(),
                                      "<OTHER>");
    EXPECT_NE(reported.find(c.Error), std::string::npos)
      << c.Call << "\n" << reported;
    EXPECT_EQ(this->Recorded.back(), "[next]");
  }
  EXPECT_TRUE(this->LG->GetChildren().empty());
}

TEST_F(DirectoryCommandsTest, SubdirsWaitsForTheListFile)
{
  this->Run("subdirs(a EXCLUDE_FROM_ALL b c)\nsubdirs(${DIR}/lib/src)\n"
            "record(after)\n");
  EXPECT_EQ(this->Children(), "[<DIR>/a <DIR>/build/a]"
                              "[<DIR>/b <DIR>/build/b excluded]"
                              "[<DIR>/c <DIR>/build/c excluded]"
                              "[<DIR>/lib/src <DIR>/build/src]");
  EXPECT_EQ(this->Reported(), "");
  this->LG->Configure();
  ASSERT_EQ(this->Recorded.size(), 5u);
  EXPECT_EQ(this->Recorded[0], "[after]");
  EXPECT_EQ(this->Recorded[4], "[lib/src]");
}

TEST_F(DirectoryCommandsTest, SubdirsAddsWhatExists)
{
  this->Run("subdirs(missing a gone)\nrecord(next)\n");
  EXPECT_EQ(this->Children(), "[<DIR>/a <DIR>/build/a]");
  std::string reported = Flat(this->Reported());
  EXPECT_NE(reported.find("subdirs Incorrect SUBDIRS command. Directory: "
                          "gone does not exists."),
            std::string::npos)
    << reported;
  EXPECT_EQ(reported.find("missing"), std::string::npos) << reported;
  this->Run("subdirs()\n");
  EXPECT_NE(Flat(this->Reported())
              .find("subdirs called with incorrect number of arguments"),
            std::string::npos);
}

TEST_F(DirectoryCommandsTest, SmallDirectoryCommands)
{
  EXPECT_EQ(this->Run("enable_testing(anything)\nsubdir_depends(a b c)\n"
                      "include_external_msproject(p loc)\nrecord(ok)\n"),
            "[ok]");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_TESTING_ENABLED"), "1");
  EXPECT_EQ(this->Reported(), "");
  this->Run("include_external_msproject(p)\n");
  EXPECT_NE(Flat(this->Reported())
              .find("include_external_msproject INCLUDE_EXTERNAL_MSPROJECT "
                    "called with incorrect number of arguments"),
            std::string::npos);
}

} // namespace
