/*
 * Checks how a handler names, opens and records its result and log files, together with the
 * driver's helpers for paths and submit lists. StartDashboard initializes the driver under a fixed
 * clock, so the tag, and with it the file names, can be written out in the tests. Result files go
 * to a directory named after the tag and are listed under their part; logs go to
 * Testing/Temporary. A stream has to be closed before a test looks for its file.
 */
#include "Vardo/plVardoGenericHandler.h"

#include "System/plGeneratedFileStream.h"
#include "Vardo/plVardoScriptHandler.h"
#include "VardoTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

time_t FixedClock()
{
  return 1709332200; // 2024-03-01 22:30 UTC
}

class Handler : public VardoFixture
{
protected:
  // A dashboard with the tag 20240301-2230 in the fixture directory.
  void StartDashboard(const std::string& config = "")
  {
    this->Write("VardoConfiguration.ini", config);
    // The tag comes from the clock, so the clock has to be set before Initialize.
    this->Vardo->SetClock(&FixedClock);
    this->Vardo->SetProduceXML(true);
    ASSERT_EQ(this->Vardo->Initialize(this->Dir.c_str(), nullptr), 1);
    // Drops what Initialize printed, so that a test can compare Err with its own messages alone.
    this->Err.str("");
  }
  plVardoGenericHandler* Build() { return this->Vardo->GetHandler("build"); }
  std::vector<std::string>& Submitted(plVardo::Part p)
  {
    return this->Vardo->GetPart(p).SubmitFiles;
  }
};

TEST_F(Handler, Options)
{
  plVardoGenericHandler* h = this->Build();
  h->SetOption("A", "1");
  h->SetPersistentOption("B", "2");
  h->SetPersistentOption("C", "3");
  h->SetOption(nullptr, "x");
  EXPECT_STREQ(h->GetOption("A"), "1");
  EXPECT_STREQ(h->GetOption("B"), "2");
  // A null value hides B for now; its persistent value comes back with Initialize below. For C the
  // null goes to the persistent option itself, so C stays gone.
  h->SetOption("B", nullptr);
  EXPECT_EQ(h->GetOption("B"), nullptr);
  h->SetPersistentOption("C", nullptr);
  h->SetAppendXML(true);
  h->SetSubmitIndex(3);
  // Initialize drops plain options and the append setting, restores the persistent options and
  // leaves the submit index alone.
  h->Initialize();
  EXPECT_EQ(h->GetOption("A"), nullptr);
  EXPECT_STREQ(h->GetOption("B"), "2");
  EXPECT_EQ(h->GetOption("C"), nullptr);
  EXPECT_FALSE(h->GetAppendXML());
  EXPECT_EQ(h->GetSubmitIndex(), 3);
}

TEST_F(Handler, ResultAndLogFileNames)
{
  this->StartDashboard();
  // The index 2 becomes part of both names, while 0 and -1 give the plain ones.
  struct
  {
    int Index;
    const char* Xml;
    const char* Log;
  } cases[] = { { 0, "Build.xml", "LastBuild_20240301-2230.log" },
                { 2, "Build_2.xml", "LastBuild_2_20240301-2230.log" },
                { -1, "Build.xml", "LastBuild_20240301-2230.log" } };
  for (const auto& c : cases) {
    plVardoGenericHandler* h = this->Build();
    h->SetSubmitIndex(c.Index);
    {
      // The block closes both streams, since the files take their final names only then.
      plGeneratedFileStream xml;
      plGeneratedFileStream log;
      ASSERT_TRUE(h->StartResultingXML(plVardo::PartBuild, "Build", xml));
      ASSERT_TRUE(h->StartLogFile("Build", log));
    }
    EXPECT_TRUE(std::filesystem::exists(
      this->Path(std::string("Testing/20240301-2230/") + c.Xml)));
    EXPECT_TRUE(std::filesystem::exists(
      this->Path(std::string("Testing/Temporary/") + c.Log)));
    EXPECT_EQ(this->Submitted(plVardo::PartBuild).back(), c.Xml);
  }
  EXPECT_EQ(this->Err.str(), "");
}

TEST_F(Handler, FilesWithoutATagOrName)
{
  plVardoGenericHandler* h = this->Build();
  plGeneratedFileStream s;
  // A missing name only makes the call fail, while a missing tag also raises the fatal error flag.
  // The flag is therefore checked between the two.
  EXPECT_FALSE(h->StartResultingXML(plVardo::PartBuild, nullptr, s));
  EXPECT_FALSE(h->StartLogFile(nullptr, s));
  EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());
  EXPECT_FALSE(h->StartResultingXML(plVardo::PartBuild, "Build", s));
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
  EXPECT_EQ(this->Err.str(),
            "Cannot create resulting XML file without providing the name\n"
            "Cannot create log file without providing the name\n"
            "Current Tag empty, this may mean NightlyStartTime / "
            "VARDO_NIGHTLY_START_TIME was not set correctly. Or maybe you "
            "forgot to call vardo_start() before calling vardo_configure()."
            "\n");
  // A log needs no tag.
  ASSERT_EQ(this->Vardo->Initialize(this->Dir.c_str(), nullptr), 1);
  // With no tag the name has no date part.
  EXPECT_TRUE(h->StartLogFile("Build", s));
  s.Close();
  EXPECT_TRUE(
    std::filesystem::exists(this->Path("Testing/Temporary/LastBuild.log")));
}

TEST_F(Handler, CompressedResultsKeepThePlainNameInTheList)
{
  this->StartDashboard("CompressSubmission: ON\n");
  {
    plGeneratedFileStream xml;
    ASSERT_TRUE(
      this->Build()->StartResultingXML(plVardo::PartTest, "Test", xml));
    xml << "<x/>\n";
  }
  std::string gz = this->Path("Testing/20240301-2230/Test.xml.gz");
  EXPECT_TRUE(std::filesystem::exists(gz));
  gzFile f = gzopen(gz.c_str(), "rb");
  char buf[16] = { 0 };
  // Reading one byte less than the buffer holds keeps the final zero, so buf stays a C string.
  gzread(f, buf, sizeof(buf) - 1);
  gzclose(f);
  EXPECT_STREQ(buf, "<x/>\n");
  EXPECT_EQ(this->Submitted(plVardo::PartTest),
            std::vector<std::string>{ "Test.xml" });
  // Logs are never compressed.
  plGeneratedFileStream log;
  ASSERT_TRUE(this->Build()->StartLogFile("Test", log));
  log.Close();
  EXPECT_TRUE(std::filesystem::exists(
    this->Path("Testing/Temporary/LastTest_20240301-2230.log")));
}

TEST_F(Handler, AddIfExists)
{
  this->StartDashboard();
  // Only the compressed form of Update.xml exists; it is found and listed under the plain name.
  // Build.xml exists in neither form, so the list of its part stays empty.
  this->Write("Testing/20240301-2230/Update.xml.gz", "");
  this->Write("Testing/20240301-2230/Notes.xml", "");
  EXPECT_TRUE(this->Vardo->AddIfExists(plVardo::PartUpdate, "Update.xml"));
  EXPECT_TRUE(this->Vardo->AddIfExists(plVardo::PartNotes, "Notes.xml"));
  EXPECT_FALSE(this->Vardo->AddIfExists(plVardo::PartBuild, "Build.xml"));
  EXPECT_EQ(this->Submitted(plVardo::PartUpdate),
            std::vector<std::string>{ "Update.xml" });
  EXPECT_TRUE(this->Submitted(plVardo::PartBuild).empty());
  EXPECT_TRUE(this->Vardo->VardoFileExists("Notes.xml"));
}

TEST_F(Handler, AFileInPlaceOfTheDirectory)
{
  this->StartDashboard();
  this->Write("Testing/Temporary", "");
  plGeneratedFileStream log;
  // The directory problem is reported first, then the log that could not be opened; the file in
  // the way is left in place.
  EXPECT_FALSE(this->Build()->StartLogFile("Build", log));
  EXPECT_EQ(this->Err.str(),
            "File " + this->Dir +
              "/Testing/Temporary is in the place of the testing directory\n"
              "Cannot create log file: LastBuild_20240301-2230.log\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(this->Path("Testing/Temporary")));
}

TEST_F(Handler, ShortPaths)
{
  plVardo& v = *this->Vardo;
  v.SetVardoConfiguration("SourceDirectory", "/w/src");
  v.SetVardoConfiguration("BuildDirectory", "/w/src/build");
  // The build tree lies inside the source tree, and a file in it is shortened against the build
  // tree: /w/src/build/lib/a.c gives ./lib/a.c, not ./build/lib/a.c. Outside both trees the full
  // path stays, with blanks and colons turned into underscores. Two dots in a row, even inside a
  // name such as a..b.c, also keep the full path.
  struct
  {
    const char* File;
    const char* Short;
  } cases[] = {
    { "/w/src/build/lib/a.c", "./lib/a.c" },
    { "/w/src/lib/a.c", "./lib/a.c" },
    { "/w/src/build", "." },
    { "/w/src/build/", "." },
    { "/other/dir with blank/c:d.c", "/other/dir_with_blank/c_d.c" },
    { "/w/src/build/a..b.c", "/w/src/build/a..b.c" },
    { "/w/src/x..y/a.c", "/w/src/x..y/a.c" },
  };
  for (const auto& c : cases) {
    EXPECT_EQ(v.GetShortPathToFile(c.File), c.Short) << c.File;
  }
}

TEST_F(Handler, CostDataFile)
{
  this->StartDashboard();
  EXPECT_EQ(this->Vardo->GetCostDataFile(),
            this->Dir + "/Testing/Temporary/VardoCostData.txt");
  // A configured name is used as given, with no directory put in front.
  this->Vardo->SetVardoConfiguration("CostDataFile", "rel/costs.txt");
  EXPECT_EQ(this->Vardo->GetCostDataFile(), "rel/costs.txt");
}

} // namespace
