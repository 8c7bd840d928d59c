/*
 * Checks how the driver chooses the tag, a UTC date and time that it stores with the model in
 * Testing/TAG. A test writes the configuration and perhaps an old TAG, sets the fake clock and
 * calls Initialize, then reads the result from the driver, the file and the output. Initialize
 * gives 1 when the dashboard is ready and 0 when it is not, and a changed configuration file takes
 * effect at the next call. FakeNow is shared by the tests, so SetUp puts it back before each one.
 */
#include "Vardo/plVardo.h"

#include "Language/plMakefile.h"
#include "Vardo/plVardoStartCommand.h"
#include "VardoTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// A global because FakeClock is a plain function without an object to ask; tests that move the
// time assign to it.
time_t FakeNow;
time_t FakeClock()
{
  return FakeNow;
}

// 2024-03-01 22:30:00 UTC.
const time_t March1At2230 = 1709332200;
const time_t Day = 86400;

// vardo_start as the dashboard start reads it.
class StartCommand : public plVardoStartCommand
{
public:
  explicit StartCommand(bool createNewTag)
  {
    // True asks for a new tag, false for the existing one, as APPEND does.
    this->CreateNewTag = createNewTag;
  }
  bool InitialPass(std::vector<std::string> const&,
                   plExecutionStatus&) override
  {
    return true;
  }
  plCommand* Clone() override { return new StartCommand(this->CreateNewTag); }
  const char* GetName() override { return "vardo_start"; }
};

class Tag : public VardoFixture
{
protected:
  void SetUp() override
  {
    VardoFixture::SetUp();
    FakeNow = March1At2230;
    this->Vardo->SetClock(&FakeClock);
    this->Options({ "-V" });
    this->Vardo->SetProduceXML(true);
    this->Write("VardoConfiguration.ini", "Site: here\nBuildName: b\n");
  }

  int Initialize(plVardoStartCommand* command = nullptr)
  {
    return this->Vardo->Initialize(this->Dir.c_str(), command);
  }
  std::string TagFile() { return Read(this->Path("Testing/TAG")); }
};

TEST_F(Tag, NewTagFromTheClock)
{
  EXPECT_EQ(this->Initialize(), 1);
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20240301-2230");
  EXPECT_EQ(this->TagFile(), "20240301-2230\nExperimental\n");
  EXPECT_EQ(this->Out.str(), "   Site: here\n   Build name: b\n"
                             "Create new tag: 20240301-2230 - Experimental\n");
  EXPECT_STREQ(getenv("VARDO_INTERACTIVE_DEBUG_MODE"), "1");
}

TEST_F(Tag, TodaysTagIsKeptAndYesterdaysReplaced)
{
  // Only the date is compared: 08:15 is long before 22:30 but on the same day. The line ends of
  // the file, with their carriage returns, are not part of the tag.
  this->Write("Testing/TAG", "20240301-0815\r\nExperimental\r\n");
  EXPECT_EQ(this->Initialize(), 1);
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20240301-0815");
  EXPECT_EQ(this->Out.str().find("Create new tag"), std::string::npos);

  this->Write("Testing/TAG", "20240229-0815\nExperimental\n");
  EXPECT_EQ(this->Initialize(), 1);
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20240301-2230");
}

TEST_F(Tag, TheStartPartAlwaysMakesANewTag)
{
  // Same day as the clock, so this tag would be kept without the Start part.
  this->Write("Testing/TAG", "20240301-0815\nNightly\n");
  this->Vardo->SetTest("Start");
  EXPECT_EQ(this->Initialize(), 1);
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20240301-2230");
  // The model line is ignored while the Start part runs.
  EXPECT_EQ(this->Vardo->GetTestModel(), plVardo::EXPERIMENTAL);
}

TEST_F(Tag, TheModelLineOfAKeptTag)
{
  // The stored model has to be the full word: Cont falls back to Experimental, though
  // GetTestModelFromString takes that prefix for Continuous.
  struct
  {
    const char* Line;
    int Model;
  } cases[] = { { "Nightly", plVardo::NIGHTLY },
                { "Continuous", plVardo::CONTINUOUS },
                { "Cont", plVardo::EXPERIMENTAL } };
  for (const auto& c : cases) {
    // The model stays with the driver, so each row needs a new one, and the new one needs its
    // clock and XML flag again.
    this->NewDriver();
    this->Vardo->SetClock(&FakeClock);
    this->Vardo->SetProduceXML(true);
    this->Write("Testing/TAG", std::string("20240301-0815\n") + c.Line);
    // 01:00 UTC has passed at 22:30, so for the nightly row the dashboard's day is still that of
    // the tag, March 1.
    this->Write("VardoConfiguration.ini", "NightlyStartTime: 01:00 UTC\n");
    EXPECT_EQ(this->Initialize(), 1) << c.Line;
    EXPECT_EQ(this->Vardo->GetTestModel(), c.Model) << c.Line;
  }
}

TEST_F(Tag, AppendNeedsAnExistingTag)
{
  StartCommand append(false);
  EXPECT_EQ(this->Initialize(&append), 0);
  EXPECT_EQ(this->Err.str(), "Cannot read existing TAG file in " +
              this->Dir + "/Testing\n");

  this->Err.str("");
  // Years older than the clock, yet kept: appending does not compare dates, and the file still
  // reads the same afterwards.
  this->Write("Testing/TAG", "20200101-0000\nExperimental\n");
  EXPECT_EQ(this->Initialize(&append), 1);
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20200101-0000");
  EXPECT_NE(this->Out.str().find(
              "  Use existing tag: 20200101-0000 - Experimental\n"),
            std::string::npos);
  EXPECT_EQ(this->TagFile(), "20200101-0000\nExperimental\n");

  // A start command without APPEND makes a new tag, silently.
  this->Out.str("");
  StartCommand start(true);
  EXPECT_EQ(this->Initialize(&start), 1);
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20240301-2230");
  EXPECT_EQ(this->Out.str().find("Create new tag"), std::string::npos);
}

TEST_F(Tag, TomorrowTag)
{
  // The tag is kept because it has tomorrow's date; the file needs no model line for that.
  this->Write("Testing/TAG", "20240302-0100\n");
  this->Options({ "--tomorrow-tag" });
  EXPECT_EQ(this->Initialize(), 1);
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20240302-0100");
  std::filesystem::remove(this->Path("Testing/TAG"));
  EXPECT_EQ(this->Initialize(), 1);
  // With the file gone a new tag is made, the clock's time with the day moved on by one.
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20240302-2230");
}

TEST_F(Tag, NightlyTagsStartAtTheNightlyTime)
{
  this->Write("VardoConfiguration.ini", "NightlyStartTime: 21:00 UTC\n");
  this->Vardo->SetTestModel(plVardo::NIGHTLY);
  EXPECT_EQ(this->Initialize(), 1);
  // A nightly tag carries the start time, not the current one: 21:00 has passed at 22:30, so it is
  // today's 21:00.
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20240301-2100");
  EXPECT_EQ(this->TagFile(), "20240301-2100\nNightly\n");

  // 20:59 UTC: the nightly dashboard opened yesterday.
  FakeNow = March1At2230 - 91 * 60;
  std::filesystem::remove(this->Path("Testing/TAG"));
  EXPECT_EQ(this->Initialize(), 1);
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "20240229-2100");
  // Dashboard models mark the children as run by a dashboard.
  EXPECT_STREQ(getenv("TOLVA_TEST_FROM_TOLVA"), "1");
  EXPECT_STREQ(getenv("DASHBOARD_TEST_FROM_VARDO"), "2.8.4");
}

TEST_F(Tag, NightlyTimeBoundaries)
{
  char buf[64];
  // A start time that equals the clock counts as passed, while one second later moves back a day;
  // the format shows only minutes, hence 22:30 again. 21:00 +0100 is 20:00 UTC, and Tomorrow adds
  // a day to what would be March 1.
  struct
  {
    const char* Start;
    bool Tomorrow;
    const char* Expected;
  } cases[] = { { "22:30 UTC", false, "20240301 22:30" },
                { "22:30:01 UTC", false, "20240229 22:30" },
                { "21:00 +0100", false, "20240301 20:00" },
                { "21:00 UTC", true, "20240302 21:00" } };
  for (const auto& c : cases) {
    struct tm t = this->Vardo->GetNightlyTime(c.Start, c.Tomorrow);
    strftime(buf, sizeof(buf), "%Y%m%d %H:%M", &t);
    EXPECT_STREQ(buf, c.Expected) << c.Start;
  }
  // One day exactly before now is not moved.
  FakeNow = March1At2230 + Day;
  struct tm t = this->Vardo->GetNightlyTime("22:30 UTC", false);
  strftime(buf, sizeof(buf), "%Y%m%d %H:%M", &t);
  EXPECT_STREQ(buf, "20240302 22:30");
}

TEST_F(Tag, NightlyWithoutAUsableStartTime)
{
  this->Vardo->SetTestModel(plVardo::NIGHTLY);
  EXPECT_EQ(this->Initialize(), 0);
  EXPECT_EQ(this->Err.str(), "WARNING: No nightly start time found please "
                             "set in VardoConfig.plimo or TolvaConfig.plimo\n");
  this->Err.str("");
  this->Write("VardoConfiguration.ini", "NightlyStartTime: teatime\n");
  EXPECT_EQ(this->Initialize(), 0);
  EXPECT_EQ(this->Err.str(), "Cannot parse NightlyStartTime: teatime\n");
  EXPECT_FALSE(std::filesystem::exists(this->Path("Testing")));
}

TEST_F(Tag, UnusableTestingDirectoryOrTagFile)
{
  // A directory named TAG cannot be opened for writing, so the start fails and GetCurrentTag stays
  // empty.
  std::filesystem::create_directories(this->Path("Testing/TAG"));
  EXPECT_EQ(this->Initialize(), 0);
  EXPECT_EQ(this->Err.str(),
            "Cannot write TAG file: " + this->Dir + "/Testing/TAG\n");
  EXPECT_EQ(this->Vardo->GetCurrentTag(), "");

  std::filesystem::remove_all(this->Path("Testing"));
  this->Write("Testing", "");
  this->Err.str("");
  EXPECT_EQ(this->Initialize(), 0);
  EXPECT_EQ(this->Err.str(), "File " + this->Dir +
              "/Testing is in the place of the testing directory\n");
}

TEST_F(Tag, NoResultFilesNoTag)
{
  // Without result files there is nothing to tag: Initialize succeeds, prints nothing and makes no
  // testing directory.
  this->Vardo->SetProduceXML(false);
  EXPECT_EQ(this->Initialize(), 1);
  EXPECT_FALSE(std::filesystem::exists(this->Path("Testing")));
  EXPECT_EQ(this->Out.str(), "");
}

TEST_F(Tag, StartFromAScript)
{
  // Declared before start, which uses its makefile, so it is destroyed after it.
  VardoScratchInterpreter interpreter;
  plMakefile* mf = interpreter.Mf;
  StartCommand start(true);
  start.SetMakefile(mf);
  plVardo& v = *this->Vardo;
  v.SetVardoConfiguration("SourceDirectory", this->Path("src").c_str());
  v.SetVardoConfiguration("BuildDirectory", this->Dir.c_str());
  v.SetSuppressUpdatingVardoConfiguration(true);
  // Plays a file left over from an earlier run; a new start has to empty the list, or old results
  // would be sent again.
  v.AddSubmitFile(plVardo::PartBuild, "old.xml");

  // A missing VardoConfig.plimo is reported but does not make the start fail.
  EXPECT_TRUE(v.InitializeFromCommand(&start));
  EXPECT_EQ(this->Err.str(), "Cannot locate Vardo configuration: " +
              this->Path("src") + "/VardoConfig.plimo\n");
  EXPECT_TRUE(v.GetPart(plVardo::PartBuild).SubmitFiles.empty());
  EXPECT_NE(this->Out.str().find("   Use Experimental tag: 20240301-2230\n"),
            std::string::npos);

  this->Write("src/VardoConfig.plimo",
              "set(VARDO_SITE s1)\nset(VARDO_TOLVA_SERVER_VERSION 2)\n");
  // The site comes from the file and the build name from the calling makefile; both end up in the
  // driver's configuration.
  mf->AddDefinition("VARDO_BUILD_NAME", "bn");
  EXPECT_TRUE(v.InitializeFromCommand(&start));
  EXPECT_EQ(v.GetVardoConfiguration("Site"), "s1");
  EXPECT_EQ(v.GetVardoConfiguration("BuildName"), "bn");
  EXPECT_EQ(v.GetTolvaVersion(), 2);

  this->Err.str("");
  this->Write("src/VardoConfig.plimo", "set(VARDO_TOLVA_SERVER_VERSION -1)\n");
  EXPECT_FALSE(v.InitializeFromCommand(&start));
  EXPECT_EQ(this->Err.str(), "Invalid Tolva server version: -1. Please "
                             "specify the version number.\n");
}

TEST(VardoStrings, CleanString)
{
  // Strips blanks, tabs, line feeds and carriage returns from both ends, not between words. Form
  // feed and vertical tab are not in the set and stay.
  EXPECT_EQ(plVardo::CleanString(" \n\t\r "), "");
  EXPECT_EQ(plVardo::CleanString("\t a b \r\n"), "a b");
  EXPECT_EQ(plVardo::CleanString("a\f"), "a\f");
  EXPECT_EQ(plVardo::CleanString("\va"), "\va");
}

TEST_F(Tag, CurrentTimeIsShortAndEscaped)
{
  std::string now = this->Vardo->CurrentTime();
  // regex_match has to cover the whole string: month, two-digit day, hour and minute, then at
  // least one more character. "Mar 01 22:30 UTC" would fit.
  EXPECT_TRUE(std::regex_match(now, std::regex("[A-Z][a-z]{2} [0-9]{2} "
                                               "[0-9]{2}:[0-9]{2} .+")))
    << now;
}

} // namespace
