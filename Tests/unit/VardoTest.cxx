/*
 * Checks the driver from the outside: its defaults, how options turn into settings and dashboard
 * parts, and the number Run returns. Tests call the driver directly, pass options through the
 * fixture or make a whole run, then look at the driver, its handlers, the files and the captured
 * text. Run returns 1 for refused values, 12 when the dashboard cannot be set up, and for failed
 * steps their error bits joined together. Settings pile up in a driver, so tests that try several
 * sets of options take a new one from NewDriver.
 */
#include "Vardo/plVardo.h"

#include "Vardo/plVardoBuildAndTestHandler.h"
#include "Vardo/plVardoGenericHandler.h"
#include "VardoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Driver = VardoFixture;

// Goes through the enum in its own order, with PartCount as the end and not a part, so expected
// lists have to be in that order too.
std::vector<int> EnabledParts(plVardo& v)
{
  std::vector<int> parts;
  for (int p = plVardo::PartStart; p != plVardo::PartCount; ++p) {
    if (v.GetPart(static_cast<plVardo::Part>(p)).IsEnabled()) {
      parts.push_back(p);
    }
  }
  return parts;
}

TEST_F(Driver, StartsWithTheDocumentedDefaults)
{
  plVardo& v = *this->Vardo;
  EXPECT_EQ(v.GetParallelLevel(), 1);
  EXPECT_EQ(v.GetMaxTestNameWidth(), 30);
  EXPECT_EQ(v.GetLastStopTimeout(), 86400);
  EXPECT_EQ(v.GetTestModel(), plVardo::EXPERIMENTAL);
  EXPECT_TRUE(v.GetLabelSummary());
  EXPECT_TRUE(EnabledParts(v).empty());
  EXPECT_EQ(v.GetPart(plVardo::PartMemCheck).GetName(), "MemCheck");
  EXPECT_EQ(v.GetPart(plVardo::PartExtraFiles).GetName(), "ExtraFiles");
  for (const char* name : { "build", "buildtest", "configure", "coverage",
                            "memcheck", "script", "submit", "test",
                            "update" }) {
    ASSERT_NE(v.GetHandler(name), nullptr) << name;
    EXPECT_EQ(v.GetHandler(name)->GetVardoInstance(), &v);
  }
  // Handler names are matched exactly, so a capital letter gives null. Running an unknown name
  // gives -1.
  EXPECT_EQ(v.GetHandler("Build"), nullptr);
  EXPECT_EQ(v.GetInitializedHandler("nothing"), nullptr);
  EXPECT_EQ(v.ExecuteHandler("nothing"), -1);
}

TEST_F(Driver, OutputOnFailureFollowsTheEnvironment)
{
  // An empty value counts: only the presence of the variable matters. It is read when a driver is
  // made, so each change is followed by NewDriver.
  setenv("VARDO_OUTPUT_ON_FAILURE", "", 1);
  this->NewDriver();
  EXPECT_TRUE(this->Vardo->GetOutputTestOutputOnTestFailure());
  unsetenv("VARDO_OUTPUT_ON_FAILURE");
  this->NewDriver();
  EXPECT_FALSE(this->Vardo->GetOutputTestOutputOnTestFailure());
}

TEST_F(Driver, SetTestEnablesPartsByName)
{
  plVardo& v = *this->Vardo;
  // Part names are matched in any case, and enabling a part twice changes nothing.
  EXPECT_TRUE(v.SetTest("memcheck"));
  EXPECT_TRUE(v.SetTest("MEMCHECK"));
  EXPECT_EQ(EnabledParts(v), std::vector<int>{ plVardo::PartMemCheck });
  EXPECT_FALSE(v.SetTest("Purify", false));
  EXPECT_EQ(this->Err.str(), "");
  EXPECT_FALSE(v.SetTest("Purify"));
  EXPECT_EQ(this->Err.str(), "Don't know about test \"Purify\" yet...\n");
  EXPECT_TRUE(v.SetTest("ALL"));
  EXPECT_EQ(EnabledParts(v).size(), 10u);
  // PartCount stands for no part, so callers have to check for it before they use the result as
  // one.
  EXPECT_EQ(v.GetPartFromName("nonsense"), plVardo::PartCount);
}

TEST_F(Driver, ModelsAndTracks)
{
  // For Continuous the first four letters decide, in any case: contrived gives 2, whereas con is
  // too short and gives 0. Null gives 0 as well, so that number does not prove that Experimental
  // was asked for.
  struct
  {
    const char* Text;
    int Model;
  } cases[] = { { "Continuous", 2 }, { "CONT", 2 },   { "contrived", 2 },
                { "con", 0 },        { "Night", 1 },  { "Experimental", 0 },
                { nullptr, 0 } };
  for (const auto& c : cases) {
    EXPECT_EQ(plVardo::GetTestModelFromString(c.Text), c.Model)
      << (c.Text ? c.Text : "null");
  }
  plVardo& v = *this->Vardo;
  v.SetTestModel(plVardo::NIGHTLY);
  EXPECT_EQ(v.GetTestModelString(), "Nightly");
  EXPECT_EQ(v.GetSpecificTrack(), nullptr);
  // A track takes the place of the model name until it is set to null.
  v.SetSpecificTrack("MyTrack");
  EXPECT_EQ(v.GetTestModelString(), "MyTrack");
  EXPECT_STREQ(v.GetSpecificTrack(), "MyTrack");
  v.SetSpecificTrack(nullptr);
  EXPECT_EQ(v.GetSpecificTrack(), nullptr);
}

TEST_F(Driver, SubmitFilesKeepDuplicates)
{
  this->Vardo->AddSubmitFile(plVardo::PartBuild, "Build.xml");
  this->Vardo->AddSubmitFile(plVardo::PartBuild, "Build.xml");
  EXPECT_EQ(this->Vardo->GetPart(plVardo::PartBuild).SubmitFiles.size(), 2u);
}

TEST_F(Driver, ParallelLevel)
{
  // Levels below 1 become 1, as -j0 and -3 show. An option without its value leaves the level as
  // it was: 5 after -j5 with a bare --parallel, and the starting 1 after a bare -j.
  struct
  {
    std::vector<std::string> Args;
    int Level;
  } cases[] = { { { "-j8" }, 8 },          { { "-j", "8" }, 8 },
                { { "--parallel", "3" }, 3 }, { { "-j" }, 1 },
                { { "-j0" }, 1 },          { { "-j5", "--parallel" }, 5 },
                { { "-j", "-3" }, 1 } };
  for (const auto& c : cases) {
    this->NewDriver();
    this->Options(c.Args);
    EXPECT_EQ(this->Vardo->GetParallelLevel(), c.Level) << c.Args[0];
  }
}

TEST_F(Driver, ValueOptions)
{
  // A negative submit index becomes 0, and the leading dot and backslash are cut from the
  // configuration type, which leaves Debug.
  this->Options({ "--submit-index", "-5", "-W", "0", "--timeout", "2.5",
                  "--track", "T", "-C", ".\\Debug", "-F", "-B",
                  "--no-label-summary", "--print-labels", "--http1.0",
                  "--schedule-random", "-N", "--tomorrow-tag" });
  plVardo& v = *this->Vardo;
  EXPECT_EQ(v.GetSubmitIndex(), 0);
  EXPECT_EQ(v.GetMaxTestNameWidth(), 0);
  EXPECT_EQ(v.GetGlobalTimeout(), 2.5);
  EXPECT_EQ(v.GetTestModelString(), "T");
  EXPECT_EQ(v.GetConfigType(), "Debug");
  EXPECT_TRUE(v.GetFailover());
  EXPECT_TRUE(v.GetBatchJobs());
  EXPECT_FALSE(v.GetLabelSummary());
  EXPECT_TRUE(v.GetPrintLabels());
  EXPECT_TRUE(v.GetUseHTTP10());
  EXPECT_TRUE(v.GetShowOnly());
  EXPECT_TRUE(v.GetTomorrowTag());
  // A Run option, not one of the simple ones.
  EXPECT_EQ(v.GetScheduleType(), "");
}

TEST_F(Driver, SelectionOptionsArePersistentOnBothTestHandlers)
{
  // The last -R has no value and is passed over, so abc stays.
  this->Options({ "-R", "abc", "-E", "x", "-L", "l", "-LE", "le", "-U",
                  "-I", "1,3", "-R" });
  for (const char* name : { "test", "memcheck" }) {
    plVardoGenericHandler* h = this->Vardo->GetInitializedHandler(name);
    EXPECT_STREQ(h->GetOption("IncludeRegularExpression"), "abc");
    EXPECT_STREQ(h->GetOption("ExcludeRegularExpression"), "x");
    EXPECT_STREQ(h->GetOption("LabelRegularExpression"), "l");
    EXPECT_STREQ(h->GetOption("ExcludeLabelRegularExpression"), "le");
    EXPECT_STREQ(h->GetOption("UseUnion"), "true");
    EXPECT_STREQ(h->GetOption("TestsToRunInformation"), "1,3");
  }
  // Null means not set: options for choosing tests go to the two test handlers and not to build.
  EXPECT_EQ(this->Vardo->GetHandler("build")->GetOption("UseUnion"),
            nullptr);
}

TEST_F(Driver, DashboardTypes)
{
  using P = plVardo::Part;
  struct
  {
    const char* Type;
    int Model;
    // In the order EnabledParts gives. Experimental differs from Nightly in having no Update part,
    // the memory check types have MemCheck in place of Test, and Purify is another name for
    // MemCheck.
    std::vector<int> Parts;
  } cases[] = {
    { "Experimental",
      plVardo::EXPERIMENTAL,
      { P::PartStart, P::PartConfigure, P::PartBuild, P::PartTest,
        P::PartCoverage, P::PartSubmit } },
    { "Nightly",
      plVardo::NIGHTLY,
      { P::PartStart, P::PartUpdate, P::PartConfigure, P::PartBuild,
        P::PartTest, P::PartCoverage, P::PartSubmit } },
    { "MemoryCheck",
      plVardo::EXPERIMENTAL,
      { P::PartStart, P::PartConfigure, P::PartBuild, P::PartCoverage,
        P::PartMemCheck, P::PartSubmit } },
    { "NightlyMemoryCheck",
      plVardo::NIGHTLY,
      { P::PartStart, P::PartUpdate, P::PartConfigure, P::PartBuild,
        P::PartCoverage, P::PartMemCheck, P::PartSubmit } },
    { "NightlyPurify", plVardo::NIGHTLY, { P::PartMemCheck } },
    { "ContinuousSubmit", plVardo::CONTINUOUS, { P::PartSubmit } },
    { "ExperimentalUpdate", plVardo::EXPERIMENTAL, { P::PartUpdate } },
  };
  for (const auto& c : cases) {
    this->NewDriver();
    EXPECT_TRUE(this->Vardo->AddTestsForDashboardType(c.Type)) << c.Type;
    EXPECT_EQ(this->Vardo->GetTestModel(), c.Model) << c.Type;
    EXPECT_EQ(EnabledParts(*this->Vardo), c.Parts) << c.Type;
  }
  // The text has to match in case and length, so a small first letter or a blank at the end is
  // refused. Notes is a part for -T but not behind a model name.
  for (const char* bad :
       { "experimental", "Nonsense", "NightlyNotes", "Experimental " }) {
    EXPECT_FALSE(this->Vardo->AddTestsForDashboardType(bad)) << bad;
  }
}

TEST_F(Driver, RejectedDashboardValuesMakeRunReturnOne)
{
  EXPECT_EQ(this->Run({ "-D", "experimental" }), 1);
  EXPECT_EQ(this->Err.str(),
            "Vardo -D called with incorrect option: experimental\n"
            "Available options are:\n"
            "  vardo -D Continuous\n"
            "  vardo -D Continuous(Start|Update|Configure|Build)\n"
            "  vardo -D Continuous(Test|Coverage|MemCheck|Submit)\n"
            "  vardo -D Experimental\n"
            "  vardo -D Experimental(Start|Update|Configure|Build)\n"
            "  vardo -D Experimental(Test|Coverage|MemCheck|Submit)\n"
            "  vardo -D Nightly\n"
            "  vardo -D Nightly(Start|Update|Configure|Build)\n"
            "  vardo -D Nightly(Test|Coverage|MemCheck|Submit)\n"
            "  vardo -D NightlyMemoryCheck\n");
  EXPECT_FALSE(std::filesystem::exists(this->Path("Testing")));

  this->NewDriver();
  // Both bad values are reported in one run. Purify is refused by -T although
  // AddTestsForDashboardType accepts NightlyPurify.
  EXPECT_EQ(this->Run({ "-T", "Purify", "-M", "weekly" }), 1);
  EXPECT_EQ(this->Err.str(),
            "Vardo -T called with incorrect option: Purify\n"
            "Available options are:\n"
            "  vardo -T all\n  vardo -T start\n  vardo -T update\n"
            "  vardo -T configure\n  vardo -T build\n  vardo -T test\n"
            "  vardo -T coverage\n  vardo -T memcheck\n  vardo -T notes\n"
            "  vardo -T submit\n"
            "Vardo -M called with incorrect option: weekly\n"
            "Available options are:\n"
            "  vardo -M Continuous\n  vardo -M Experimental\n"
            "  vardo -M Nightly\n");
}

TEST_F(Driver, ActionsAndModelsCombine)
{
  // Only the notes part runs here: the stand-in steps stay out of it.
  EXPECT_EQ(this->Run({ "-T", "Notes", "-M", "CONTINUOUS", "-T",
                        "ExtraFiles" }),
            0);
  // The model is matched in any case, and each -T adds a part instead of replacing the one before.
  EXPECT_EQ(this->Vardo->GetTestModel(), plVardo::CONTINUOUS);
  EXPECT_EQ(EnabledParts(*this->Vardo),
            (std::vector<int>{ plVardo::PartNotes, plVardo::PartExtraFiles }));
}

TEST_F(Driver, AConsumedValueIsExaminedAgain)
{
  // -R takes -D as its value, and then -D is read once more as an option, with Experimental as its
  // type. The code of the run does not matter here and is not checked.
  this->Run({ "-R", "-D", "Experimental", "--vardo-config", "cfg" });
  EXPECT_STREQ(
    this->Vardo->GetHandler("test")->GetOption("IncludeRegularExpression"),
    "-D");
  EXPECT_TRUE(this->Vardo->GetPart(plVardo::PartStart).IsEnabled());
  EXPECT_TRUE(this->Vardo->GetPart(plVardo::PartSubmit).IsEnabled());
}

TEST_F(Driver, RefusedExtraFilesAndBadStopTimeReturnOne)
{
  this->Write("a.txt", "a");
  // The list is split at semicolons. a.txt is recorded even though the missing file next to it
  // makes Run return 1 without starting a dashboard.
  EXPECT_EQ(this->Run({ "--extra-submit", "a.txt;missing.txt" }), 1);
  EXPECT_EQ(this->Vardo->GetPart(plVardo::PartExtraFiles).SubmitFiles,
            std::vector<std::string>{ "a.txt" });
  EXPECT_NE(this->Err.str().find(
              "Cannot find extra file: missing.txt to submit.\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(this->Path("Testing")));

  this->NewDriver();
  EXPECT_EQ(this->Run({ "--stop-time", "no such time" }), 1);
  EXPECT_EQ(this->Err.str(), "Cannot parse stop time: no such time\n");
  EXPECT_EQ(this->Vardo->GetStopTime(), "");
}

TEST_F(Driver, StepsAndTheirBits)
{
  // A build without a command, a submit without a build directory and a
  // failing test fail; the bits keep their own order.
  this->Write("VardoTestfile.plimo", "ADD_TEST(f /bin/false)\n");
  // A failed step does not stop the ones after it: the submit step is still tried after build and
  // test have failed, so three bits are joined.
  EXPECT_EQ(this->Run({ "-T", "Build", "-T", "Test", "-T", "Submit" }),
            plVardo::BUILD_ERRORS | plVardo::TEST_ERRORS |
              plVardo::SUBMIT_ERRORS);
  std::string err = this->Err.str();
  size_t submit = err.find("Cannot find BuildDirectory  key");
  // Needed before the comparison: npos is the largest size_t, so with no submit message any
  // position of the build message would pass. If the build message is missing, its own npos fails
  // the comparison.
  ASSERT_NE(submit, std::string::npos) << err;
  EXPECT_LT(err.find("Cannot find MakeCommand key"), submit);
  EXPECT_NE(err.find("Errors while running Vardo\n"), std::string::npos);
}

TEST_F(Driver, WithoutDashboardOptionsOnlyTheTestsRun)
{
  this->Write("VardoTestfile.plimo", "ADD_TEST(f /bin/false)\n");
  // No options at all means just the tests, with no dashboard and so no tag; the failing test
  // gives the only bit.
  EXPECT_EQ(this->Run({}), plVardo::TEST_ERRORS);
  EXPECT_EQ(this->Err.str(), "Errors while running Vardo\n");
  EXPECT_FALSE(std::filesystem::exists(this->Path("Testing/TAG")));
}

TEST_F(Driver, ContinuousWithoutUpdatesStopsEarly)
{
  // The Build part fails without a build command, as StepsAndTheirBits shows, so 0 means that it
  // was not reached.
  EXPECT_EQ(this->Run({ "-D", "ContinuousBuild" }), 0);
  EXPECT_EQ(this->Err.str().find("The build step"), std::string::npos);
  this->NewDriver();
  // A failed update does not stop the sequence.
  this->Write("VardoTestfile.plimo", "ADD_TEST(f /bin/false)\n");
  EXPECT_EQ(this->Run({ "-D", "ContinuousUpdate", "-T", "Test" }),
            plVardo::UPDATE_ERRORS | plVardo::TEST_ERRORS);
}

TEST_F(Driver, NotesOfTheBuildTree)
{
  this->Write("Testing/Notes/one.txt", "first note\n");
  std::filesystem::create_directories(this->Path("Testing/Notes/sub"));
  EXPECT_EQ(this->Run({ "-T", "Start" }), 0);
  std::string tag = this->Vardo->GetCurrentTag();
  // Eight digits for the date, a hyphen and four for the time, as in 20240301-2230. The path below
  // is built from the tag, so one of another length ends the test here.
  ASSERT_EQ(tag.size(), 13u);
  std::string notes = Read(this->Path("Testing/" + tag + "/Notes.xml"));
  EXPECT_NE(notes.find("<Note Name=\"" + this->Dir +
                       "/Testing/Notes/one.txt\">\n"),
            std::string::npos);
  EXPECT_NE(notes.find("first note\n"), std::string::npos);
  EXPECT_EQ(notes.find("sub"), std::string::npos);
}

TEST_F(Driver, InitializeFailureGivesTwelve)
{
  this->Write("Testing", "a file where the directory belongs");
  EXPECT_EQ(this->Run({ "-T", "Start" }), 12);
  EXPECT_NE(this->Err.str().find("is in the place of the testing directory"),
            std::string::npos);
  EXPECT_NE(this->Err.str().find("Problem initializing the dashboard.\n"),
            std::string::npos);
}

TEST_F(Driver, BuildAndTestWinsOverRejectedValues)
{
  // The refused -D would give 1 as well, so the code alone proves nothing; the handler's output
  // shows that the build and test mode ran.
  EXPECT_EQ(
    this->Run({ "-D", "Nonsense", "--build-and-test", "src", "bin" }), 1);
  auto* handler = static_cast<plVardoBuildAndTestHandler*>(
    this->Vardo->GetHandler("buildtest"));
  EXPECT_EQ(handler->GetOutput().find("--build-and-test requires that both"),
            0u);

  // Without two directories the options are refused.
  this->NewDriver();
  EXPECT_EQ(this->Run({ "--build-and-test", "src" }), 1);
  EXPECT_NE(this->Err.str().find(
              "--build-and-test must have source and binary dir"),
            std::string::npos);
}

} // namespace
