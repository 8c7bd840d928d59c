/*
 * Checks the XML a plVardo object writes: the site header and footer, the site properties taken
 * from script mode, and the notes file, along with the list of extra files to submit.
 * StartDashboard writes a configuration whose values need escaping, fixes the clock and only then
 * calls Initialize, so the tag and everything built from it are predictable. Header captures what
 * StartXML and EndXML print, and the tests address the result by line index, so an added or moved
 * header line shifts the later expectations. Tests that skip StartDashboard show what happens
 * without a tag.
 */
#include "Vardo/plVardo.h"

#include "Driver/plimo.h"
#include "Vardo/plVardoScriptHandler.h"
#include "VardoTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Gives the tag 20240301-2230, which turns up in the BuildStamp and in the path of Notes.xml, the
// same value on every run.
time_t FixedClock()
{
  return 1709332200; // 2024-03-01 22:30 UTC
}

// Splits at newlines and drops them, so "a\nb\n" gives two entries and no empty third one. A
// carriage return would stay in its line and make a comparison fail.
std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(line);
  }
  return lines;
}

class XML : public VardoFixture
{
protected:
  void StartDashboard()
  {
    // The site name holds < and the compiler holds double quotes, so the header can match only if
    // it writes &lt; and &quot;.
    this->Write("VardoConfiguration.ini",
                "Site: a<b\nBuildName: bn\nCompiler: g++ \"12\"\n");
    this->Vardo->SetClock(&FixedClock);
    this->Vardo->SetProduceXML(true);
    // A failing ASSERT returns from this helper only; the calling test would still run on.
    ASSERT_EQ(this->Vardo->Initialize(this->Dir.c_str(), nullptr), 1);
  }
  std::vector<std::string> Header(bool append)
  {
    std::ostringstream os;
    this->Vardo->StartXML(os, append);
    this->Vardo->EndXML(os);
    return Lines(os.str());
  }
};

const char* const ProbeAttributes[] = {
  "OSName",          "Hostname",           "OSRelease",
  "OSVersion",       "OSPlatform",         "Is64Bits",
  "VendorString",    "VendorID",           "FamilyID",
  "ModelID",         "ProcessorCacheSize", "NumberOfLogicalCPU",
  "NumberOfPhysicalCPU", "TotalVirtualMemory", "TotalPhysicalMemory",
  "LogicalProcessorsPerPhysical", "ProcessorClockFrequency"
};

TEST_F(XML, HeaderLayout)
{
  this->StartDashboard();
  std::vector<std::string> lines = this->Header(false);
  // Six lines up to CompilerName, one for each of the 17 probe attributes, then ">" and "</Site>"
  // make 25.
  ASSERT_EQ(lines.size(), 6u + 17u + 2u);
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_EQ(lines[1], "<Site BuildName=\"bn\"");
  EXPECT_EQ(lines[2], "\tBuildStamp=\"20240301-2230-Experimental\"");
  EXPECT_EQ(lines[3], "\tName=\"a&lt;b\"");
  EXPECT_EQ(lines[4], "\tGenerator=\"vardo-2.8.4\"");
  EXPECT_EQ(lines[5], "\tCompilerName=\"g++ &quot;12&quot;\"");
  // Only the start of each line is compared, since the values depend on the machine running the
  // test.
  for (size_t i = 0; i < 17; ++i) {
    EXPECT_EQ(lines[6 + i].find(std::string("\t") + ProbeAttributes[i] +
                                "=\""),
              0u)
      << lines[6 + i];
  }
  EXPECT_EQ(lines[11], sizeof(void*) == 8 ? "\tIs64Bits=\"1\""
                                           : "\tIs64Bits=\"0\"");
  EXPECT_EQ(lines[23], ">");
  EXPECT_EQ(lines[24], "</Site>");
}

TEST_F(XML, AppendLine)
{
  this->StartDashboard();
  std::vector<std::string> lines = this->Header(true);
  EXPECT_EQ(lines[4], "\tGenerator=\"vardo-2.8.4\"");
  EXPECT_EQ(lines[5], "\tAppend=\"true\"");
  EXPECT_EQ(lines[6].find("\tCompilerName="), 0u);
}

TEST_F(XML, WithoutATagTheHeaderIsStillWritten)
{
  std::vector<std::string> lines = this->Header(false);
  // The stamp is the tag, a dash and the model, so an empty tag leaves "-Experimental". The header
  // is written in full although the fatal error flag is set.
  EXPECT_EQ(lines[2], "\tBuildStamp=\"-Experimental\"");
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
  EXPECT_EQ(this->Err.str(), "Current Tag empty, this may mean "
                             "NightlStartTime was not set correctly.\n");
}

TEST_F(XML, SitePropertiesOfScriptMode)
{
  this->StartDashboard();
  plVardoScriptHandler* ch =
    static_cast<plVardoScriptHandler*>(this->Vardo->GetHandler("script"));
  ch->CreatePlimo();
  plimo* cm = ch->GetPlimoInstance();
  cm->SetProperty("SubProject", "sub&1");
  // The value is a list: the semicolon separates two labels, and each is escaped on its own.
  cm->SetProperty("SubProjectLabels", "l1;<l2>");
  cm->SetProperty("Label", "x");
  std::vector<std::string> lines = this->Header(false);
  std::vector<std::string> tail(lines.begin() + 24, lines.end());
  std::vector<std::string> expected = {
    "<Subproject name=\"sub&amp;1\">", "  <Labels>",
    "    <Label>l1</Label>",          "    <Label>&lt;l2&gt;</Label>",
    "  </Labels>",                    "</Subproject>",
    "<Labels>",                       "  <Label>x</Label>",
    "</Labels>",                      "</Site>"
  };
  EXPECT_EQ(tail, expected);
}

TEST_F(XML, NotesFile)
{
  this->StartDashboard();
  // The two files differ only in their line ends. Both must give the same note body, so the
  // carriage returns may not reach the XML.
  this->Write("a.txt", "line <1>\r\nline 2\r\n");
  this->Write("b.txt", "line <1>\nline 2\n");
  this->Options({ "-V" });
  // Empties the captured output so that the check for position 0 below sees only what
  // GenerateNotesFile prints.
  this->Out.str("");
  // An unreadable file is not a failure of the call: it gets a note holding the problem text, and
  // the result stays 0.
  EXPECT_EQ(this->Vardo->GenerateNotesFile("a.txt;b.txt;miss&ing"), 0);
  std::vector<std::string> lines =
    Lines(Read(this->Path("Testing/20240301-2230/Notes.xml")));
  // Four opening lines, eight for each of the two-line files, seven for the missing one and two
  // closing tags: 4 + 8 + 8 + 7 + 2 = 29.
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[1],
            "<?xml-stylesheet type=\"text/xsl\" "
            "href=\"Tolva/Source/Server/XSL/Build.xsl "
            "<file:///Tolva/Source/Server/XSL/Build.xsl> \"?>");
  // Unlike StartXML, the notes file puts Site on a single line and writes the generator without a
  // dash before the version.
  EXPECT_EQ(lines[2], "<Site BuildName=\"bn\" BuildStamp=\"20240301-2230-"
                      "Experimental\" Name=\"a&lt;b\" Generator=\"vardo2.8.4\">");
  EXPECT_EQ(lines[3], "<Notes>");
  EXPECT_EQ(lines[4], "<Note Name=\"a.txt\">");
  // The time is printed in floating-point form, so present-day seconds since 1970 carry the
  // exponent 09. Only this form is checked, not the digits.
  EXPECT_TRUE(std::regex_match(lines[5], std::regex("<Time>[0-9.]+e\\+09</Time>")))
    << lines[5];
  EXPECT_EQ(lines[6].find("<DateTime>"), 0u);
  std::vector<std::string> body(lines.begin() + 7, lines.begin() + 12);
  std::vector<std::string> expected = { "<Text>", "line &lt;1&gt;", "line 2",
                                        "</Text>", "</Note>" };
  EXPECT_EQ(body, expected);
  std::vector<std::string> second(lines.begin() + 15, lines.begin() + 20);
  EXPECT_EQ(second, expected);
  EXPECT_EQ(lines[20], "<Note Name=\"miss&amp;ing\">");
  EXPECT_EQ(lines[24], "Problem reading file: miss&amp;ing");
  EXPECT_EQ(lines[27], "</Notes>");
  EXPECT_EQ(lines[28], "</Site>");
  EXPECT_EQ(this->Out.str().find("Create notes file\n\tAdd file: a.txt\n"), 0u);
  EXPECT_EQ(this->Err.str(),
            "Problem reading file: miss&ing while creating notes\n");
}

TEST_F(XML, NotesFileWithoutATagAndUnopenable)
{
  ASSERT_EQ(this->Vardo->Initialize(this->Dir.c_str(), nullptr), 1);
  // A null or empty string is refused with 1, whereas an empty vector is accepted and writes a
  // file without notes. With no tag, that file lies directly in Testing.
  EXPECT_EQ(this->Vardo->GenerateNotesFile(nullptr), 1);
  EXPECT_EQ(this->Vardo->GenerateNotesFile(""), 1);
  EXPECT_EQ(this->Vardo->GenerateNotesFile(std::vector<std::string>()), 0);
  EXPECT_TRUE(std::filesystem::exists(this->Path("Testing/Notes.xml")));
  // The stream writes beside the file first; make that impossible.
  std::filesystem::remove_all(this->Path("Testing"));
  // A plain file at this path keeps anything from being created below it, even for root, whom
  // missing permissions would not stop.
  std::ofstream(this->Path("Testing")) << "a file where the directory was";
  EXPECT_EQ(this->Vardo->GenerateNotesFile(std::vector<std::string>()), 1);
  EXPECT_NE(this->Err.str().find("Cannot open notes file\n"),
            std::string::npos);
}

TEST_F(XML, ExtraFiles)
{
  this->Write("a", "");
  this->Write("c", "");
  EXPECT_TRUE(this->Vardo->SubmitExtraFiles(static_cast<const char*>(nullptr)));
  // The list is worked through in order and stops at the missing b: a has already been recorded,
  // while c is left out although it exists.
  EXPECT_FALSE(this->Vardo->SubmitExtraFiles("a;b;c"));
  EXPECT_EQ(this->Vardo->GetPart(plVardo::PartExtraFiles).SubmitFiles,
            std::vector<std::string>{ "a" });
  EXPECT_EQ(this->Err.str(), "Cannot find extra file: b to submit.\n");
}

} // namespace
