/*
 * Tests the update step of the driver, from the choice of a tool to the XML it writes, without
 * running a real version control program. The handler tests set options and configuration keys on
 * the fixture's driver, then look at the chosen tool, the return value, the captured error text or
 * the written Update.xml. The version control classes are tested through probe subclasses, which
 * either feed revisions in or catch those a log parser hands on through DoRevision. The captured
 * streams gather text over a whole test, so expected messages appear in the order of the calls.
 */
#include "Vardo/plVardoUpdateHandler.h"

#include "Vardo/plVardoBZR.h"
#include "Vardo/plVardoGlobalVC.h"
#include "Vardo/plVardoHG.h"
#include "Vardo/plVardoVC.h"
#include "VardoTestSupport.h"

#include "ostra/SystemTools.h"

#include <gtest/gtest.h>

namespace {

// A constant time makes the name of the result directory, 20240301-2230, known in advance.
time_t FixedClock()
{
  return 1709332200; // 2024-03-01 22:30 UTC
}

class Update : public VardoFixture
{
protected:
  // The cast is unchecked: it holds only as long as the name "update" yields a
  // plVardoUpdateHandler.
  plVardoUpdateHandler* Handler()
  {
    return static_cast<plVardoUpdateHandler*>(
      this->Vardo->GetInitializedHandler("update"));
  }
  void StartDashboard()
  {
    // The configuration file is empty, so the keys a test depends on are the ones it sets itself.
    this->Write("VardoConfiguration.ini", "");
    // The clock has to be in place before anything derives the time stamp from it.
    this->Vardo->SetClock(&FixedClock);
    this->Vardo->SetProduceXML(true);
    ASSERT_EQ(this->Vardo->Initialize(this->Dir.c_str(), nullptr), 1);
    // Drops whatever initializing printed, so that a test can compare the whole error text with
    // the handler's own messages.
    this->Err.str("");
  }
};

TEST_F(Update, DetectsTheToolByItsMarker)
{
  // Where a tree carries two markers, the expected type fixes their precedence: .svn goes before
  // .git, CVS before .hg, and .git before .hg. A tree without a marker is a valid case and gives
  // e_UNKNOWN.
  struct
  {
    std::vector<const char*> Markers;
    int Type;
  } cases[] = {
    { { ".svn", ".git" }, plVardoUpdateHandler::e_SVN },
    { { "CVS", ".hg" }, plVardoUpdateHandler::e_CVS },
    { { ".bzr" }, plVardoUpdateHandler::e_BZR },
    { { ".git", ".hg" }, plVardoUpdateHandler::e_GIT },
    { { ".hg" }, plVardoUpdateHandler::e_HG },
    { {}, plVardoUpdateHandler::e_UNKNOWN },
  };
  int n = 0;
  for (auto const& c : cases) {
    // A directory of its own for each case keeps the markers of earlier cases from being found
    // again.
    std::string dir = this->Path("tree" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    for (const char* m : c.Markers) {
      std::filesystem::create_directories(dir + "/" + m);
    }
    EXPECT_EQ(this->Handler()->DetectVCS(dir.c_str()), c.Type) << dir;
  }
}

TEST_F(Update, DeterminesTheTypeFromTypeThenCommand)
{
  // A type that is given decides alone: "Git" beats the svn in the path, and "perforce" gives
  // e_UNKNOWN even though the command is git. With an empty type the whole command path is
  // searched, not just the file name, so /opt/cvs-svn/tool counts as CVS, ahead of the svn it also
  // contains. Case does not matter, as HG shows.
  struct
  {
    const char* Command;
    const char* Type;
    int Result;
  } cases[] = {
    { "/opt/svn/bin/tool", "Git", plVardoUpdateHandler::e_GIT },
    { "/opt/cvs-svn/tool", "", plVardoUpdateHandler::e_CVS },
    { "/usr/bin/HG", "", plVardoUpdateHandler::e_HG },
    { "/usr/bin/bzr", "", plVardoUpdateHandler::e_BZR },
    { "/bin/true", "", plVardoUpdateHandler::e_UNKNOWN },
    { "/usr/bin/git", "perforce", plVardoUpdateHandler::e_UNKNOWN },
  };
  for (auto const& c : cases) {
    EXPECT_EQ(this->Handler()->DetermineType(c.Command, c.Type), c.Result)
      << c.Command << " " << c.Type;
  }
  EXPECT_STREQ(plVardoUpdateHandlerUpdateToString(plVardoUpdateHandler::e_HG),
               "HG");
  // Values outside the known types must give a string too, below the range as well as above it.
  EXPECT_STREQ(plVardoUpdateHandlerUpdateToString(-1), "Unknown");
  EXPECT_STREQ(plVardoUpdateHandlerUpdateToString(6), "Unknown");
}

TEST_F(Update, SelectsTheCommand)
{
  std::filesystem::create_directories(this->Path("src/.git"));
  plVardoUpdateHandler* h = this->Handler();
  h->SetOption("SourceDirectory", this->Path("src").c_str());
  // The marker makes the tree a git one, and with no UpdateCommand set the key of that tool
  // supplies the command.
  this->Vardo->SetVardoConfiguration("GITCommand", "/x/git");
  ASSERT_TRUE(h->SelectVCS());
  EXPECT_EQ(h->GetUpdateCommand(), "/x/git");
  EXPECT_EQ(h->GetUpdateType(), plVardoUpdateHandler::e_GIT);
  this->Vardo->SetVardoConfiguration("UpdateCommand", "/y/svn");
  ASSERT_TRUE(h->SelectVCS());
  // UpdateCommand wins over GITCommand, but it replaces just the command: the type remains e_GIT
  // although the new path names svn.
  EXPECT_EQ(h->GetUpdateCommand(), "/y/svn");
  EXPECT_EQ(h->GetUpdateType(), plVardoUpdateHandler::e_GIT);

  this->Vardo->SetVardoConfiguration("UpdateCommand", nullptr);
  this->Vardo->SetVardoConfiguration("GITCommand", nullptr);
  EXPECT_FALSE(h->SelectVCS());
  // The only marker lies one level down, in src, so no tool is detected for this directory.
  h->SetOption("SourceDirectory", this->Dir.c_str());
  EXPECT_FALSE(h->SelectVCS());
  // The first message names both keys that would have served. In the second there is no tool to
  // name, which leaves two blanks in a row.
  EXPECT_EQ(this->Err.str(),
            "Cannot find UpdateCommand or GITCommand configuration key.\n"
            "Cannot find UpdateCommand  configuration key.\n");
}

TEST_F(Update, RefusesAMissingOrEmptySourceDirectory)
{
  this->StartDashboard();
  plVardoUpdateHandler* h = this->Handler();
  // At first the option is not set at all, then it is an empty string; both must be refused with
  // the same message.
  EXPECT_EQ(h->ProcessHandler(), -1);
  h->SetOption("SourceDirectory", "");
  EXPECT_EQ(h->ProcessHandler(), -1);
  std::string message =
    "Cannot find SourceDirectory  key in the TolvaConfiguration.tcl\n";
  EXPECT_EQ(this->Err.str(), message + message);
}

TEST_F(Update, UnknownToolAndTheLocale)
{
  this->StartDashboard();
  // No tool can be told from this command, yet the handler returns 0 and still writes its XML.
  this->Vardo->SetVardoConfiguration("UpdateCommand", "/bin/true");
  this->Vardo->SetVardoConfiguration("Site", "a&b");
  this->Vardo->SetVardoConfiguration("BuildName", "<gcc>");
  // LC_MESSAGES must come out of the handler as it went in, with one exception: an empty value
  // ends up unset.
  struct
  {
    const char* Before; // null: not set
    const char* After;
  } cases[] = { { "fr_FR", "fr_FR" }, { nullptr, nullptr }, { "C", "C" },
                { "", nullptr } };
  // The variable belongs to the whole process, so each pass sets or clears it first instead of
  // inheriting the state the previous pass left.
  for (auto const& c : cases) {
    if (c.Before) {
      plsys::SystemTools::PutEnv((std::string("LC_MESSAGES=") + c.Before).c_str());
    } else {
      plSystemTools::UnsetEnv("LC_MESSAGES");
    }
    plVardoUpdateHandler* h = this->Handler();
    h->SetOption("SourceDirectory", this->Dir.c_str());
    EXPECT_EQ(h->ProcessHandler(), 0);
    const char* after = plsys::SystemTools::GetEnv("LC_MESSAGES");
    if (c.After) {
      EXPECT_STREQ(after, c.After);
    } else {
      EXPECT_EQ(after, nullptr);
    }
  }
  std::string xml = Read(this->Path("Testing/20240301-2230/Update.xml"));
  EXPECT_NE(xml.find("\t<UpdateCommand></UpdateCommand>\n"
                     "\t<UpdateType>Unknown</UpdateType>\n"
                     "\t<EndDateTime>"),
            std::string::npos)
    << xml;
  EXPECT_NE(xml.find("<UpdateReturnStatus></UpdateReturnStatus>"),
            std::string::npos);
  // Site and build name come from the configuration as plain text and must be escaped for XML.
  EXPECT_NE(xml.find("\t<Site>a&amp;b</Site>\n"
                     "\t<BuildName>&lt;gcc&gt;</BuildName>\n"),
            std::string::npos)
    << xml;
}

// A driver base whose revisions and modifications come from the test.
class GlobalProbe : public plVardoGlobalVC
{
public:
  GlobalProbe(plVardo* vardo, std::ostream& log)
    : plVardoGlobalVC(vardo, log)
  {
  }
  // One call of DoRevision: a revision with the paths it changed. The steps are replayed in the
  // order of the vector.
  struct Step
  {
    Revision Rev;
    std::vector<Change> Changes;
  };
  std::vector<Step> Steps;
  std::vector<std::pair<PathStatus, std::string>> Modifications;
  // Sets the range that an update covered. The prior revision starts out as the old one, which is
  // why a path touched for the first time reports the old revision as its prior.
  void SetRevisions(std::string const& oldRev, std::string const& newRev)
  {
    this->OldRevision = oldRev;
    this->NewRevision = newRev;
    this->PriorRevision.Rev = oldRev;
  }

private:
  // WriteXML reaches this override and the next one through the base class, so the test data takes
  // the place of a tool's output.
  void LoadRevisions() override
  {
    for (Step const& s : this->Steps) {
      this->DoRevision(s.Rev, s.Changes);
    }
  }
  void LoadModifications() override
  {
    for (auto const& m : this->Modifications) {
      this->DoModification(m.first, m.second);
    }
  }
};

// The date is a fixed "d", which lets an expected entry tell a known revision from one with the
// date "Unknown".
plVardoVC::Revision Rev(const char* rev, const char* author)
{
  plVardoVC::Revision r;
  r.Rev = rev;
  r.Author = author;
  r.Date = "d";
  return r;
}

plVardoGlobalVC::Change Touch(const char* path)
{
  plVardoGlobalVC::Change c;
  c.Action = 'M';
  c.Path = path;
  return c;
}

// The entry with the fields the probe sets.
std::string Entry(const char* status, const char* dir, const char* name,
                  const char* full, const char* date, const char* author,
                  const char* rev, const char* prior)
{
  std::string s = "\t\t<" + std::string(status) + ">\n";
  s += "\t\t\t<File>" + std::string(name) + "</File>\n";
  s += "\t\t\t<Directory>" + std::string(dir) + "</Directory>\n";
  s += "\t\t\t<FullName>" + std::string(full) + "</FullName>\n";
  s += "\t\t\t<CheckinDate>" + std::string(date) + "</CheckinDate>\n";
  s += "\t\t\t<Author>" + std::string(author) + "</Author>\n";
  // The probe's revisions leave these fields empty, and they are expected as empty elements rather
  // than being left out.
  s += "\t\t\t<Email></Email>\n\t\t\t<Committer></Committer>\n";
  s += "\t\t\t<CommitterEmail></CommitterEmail>\n";
  s += "\t\t\t<CommitDate></CommitDate>\n\t\t\t<Log></Log>\n";
  s += "\t\t\t<Revision>" + std::string(rev) + "</Revision>\n";
  s += "\t\t\t<PriorRevision>" + std::string(prior) + "</PriorRevision>\n";
  s += "\t\t</" + std::string(status) + ">\n";
  return s;
}

TEST_F(Update, GlobalRevisionsOrderAndPriors)
{
  std::ostringstream log;
  GlobalProbe vc(this->Vardo.get(), log);
  // The range runs from r0 to r2. a.txt is touched by r1 and then r2, so it reports r2 with prior
  // r1; src/b.c is touched by r1 alone and reports r1 with prior r0.
  vc.SetRevisions("r0", "r2");
  vc.Steps = { { Rev("r1", "ann"), { Touch("a.txt"), Touch("src/b.c") } },
               { Rev("r2", "bob"), { Touch("a.txt") } },
               // The old revision itself only tells who made it.
               { Rev("r0", "old"), { Touch("src/ignored.c") } } };
  // a.txt is both updated and modified locally: it stays one entry, listed as Modified but with
  // the data of r2. The other two were touched by no revision in the range, so their revision,
  // author and date are "Unknown".
  vc.Modifications = { { plVardoVC::PathModified, "Z.txt" },
                       { plVardoVC::PathModified, "a.txt" },
                       { plVardoVC::PathConflicting, "src/c.c" } };
  std::ostringstream xml;
  EXPECT_TRUE(vc.WriteXML(xml));
  std::string expected = "\t<Revision>r2</Revision>\n"
                         "\t<PriorRevision>r0</PriorRevision>\n"
                         "\t<Directory>\n\t\t<Name></Name>\n";
  // Directories are sorted with the top one first, under an empty name. Files sort by byte value,
  // which puts "Z.txt" before "a.txt".
  expected += Entry("Modified", "", "Z.txt", "Z.txt", "Unknown", "Unknown",
                    "Unknown", "r0");
  expected += Entry("Modified", "", "a.txt", "a.txt", "d", "bob", "r2", "r1");
  expected += "\t</Directory>\n\t<Directory>\n\t\t<Name>src</Name>\n";
  expected +=
    Entry("Updated", "src", "b.c", "src/b.c", "d", "ann", "r1", "r0");
  expected += Entry("Conflicting", "src", "c.c", "src/c.c", "Unknown",
                    "Unknown", "Unknown", "r0");
  expected += "\t</Directory>\n";
  EXPECT_EQ(xml.str(), expected);
  // Only src/b.c counts as updated, since a.txt is counted under its local modification.
  EXPECT_EQ(vc.GetPathCount(plVardoVC::PathUpdated), 1);
  EXPECT_EQ(vc.GetPathCount(plVardoVC::PathModified), 2);
  EXPECT_EQ(vc.GetPathCount(plVardoVC::PathConflicting), 1);
  EXPECT_EQ(log.str().find("ignored"), std::string::npos);
  EXPECT_NE(log.str().find("Found revision r1\n  author = ann\n  date = d\n"
                           "  M a.txt \n  M src/b.c \n"),
            std::string::npos)
    << log.str();
  EXPECT_EQ(this->Out.str(), "");

  std::ostringstream same;
  GlobalProbe unchanged(this->Vardo.get(), log);
  // When old and new revision are equal, neither a prior revision nor a directory is written.
  unchanged.SetRevisions("r5", "r5");
  unchanged.WriteXML(same);
  EXPECT_EQ(same.str(), "\t<Revision>r5</Revision>\n");
  std::ostringstream none;
  // Without any revision the output is empty, and that still counts as success.
  GlobalProbe empty(this->Vardo.get(), log);
  EXPECT_TRUE(empty.WriteXML(none));
  EXPECT_EQ(none.str(), "");
}

TEST_F(Update, CommandLinesAndCheckout)
{
  // The list ends at the null pointer. Each word is quoted, even one without a blank, so that "up
  // date" can be told from two words.
  const char* words[] = { "svn", "up date", "-q", nullptr };
  EXPECT_EQ(plVardoVC::ComputeCommandLine(words),
            "\"svn\" \"up date\" \"-q\"");
  const char* none[] = { nullptr };
  EXPECT_EQ(plVardoVC::ComputeCommandLine(none), "");

  std::ostringstream log;
  plVardoVC vc(this->Vardo.get(), log);
  // The directory x does not exist yet. The file turning up in x shows that it gets created and
  // that the checkout command runs there, in the parent of the source directory.
  vc.SetSourceDirectory(this->Path("x/src"));
  EXPECT_TRUE(vc.InitialCheckout("touch \"checked out\""));
  EXPECT_TRUE(std::filesystem::exists(this->Path("x/checked out")));
  // The log shows the command after it was split into words: the quotes kept "checked out"
  // together as one argument.
  EXPECT_EQ(log.str(), "--- Begin Initial Checkout ---\n"
                       "\"touch\" \"checked out\"\n"
                       "--- End Initial Checkout ---\n");
  // A checkout must not be reported as the update command.
  EXPECT_EQ(vc.GetUpdateCommandLine(), "");
  // The program named false exits with a nonzero status, which has to be reported as a failed
  // checkout.
  EXPECT_FALSE(vc.InitialCheckout("false"));
  EXPECT_EQ(this->Err.str(), "Initial checkout failed!\n");
}

// A Bazaar driver that keeps what its log parser hands on.
class BZRProbe : public plVardoBZR
{
public:
  BZRProbe(plVardo* vardo, std::ostream& log)
    : plVardoBZR(vardo, log)
  {
  }
  std::vector<Revision> Revs;
  std::vector<Change> Changes;

private:
  // Changes of all revisions go into one list, so their indexes run on across log entries.
  void DoRevision(Revision const& r, std::vector<Change> const& c) override
  {
    this->Revs.push_back(r);
    this->Changes.insert(this->Changes.end(), c.begin(), c.end());
  }
};

TEST_F(Update, BazaarUpdateLines)
{
  std::ostringstream log;
  BZRProbe bzr(this->Vardo.get(), log);
  // Constructing the driver sets this variable for the whole process; the fixture restores the
  // environment afterwards.
  EXPECT_STREQ(plsys::SystemTools::GetEnv("BZR_PROGRESS_BAR"), "none");
  plVardoBZR::UpdateParser p(&bzr, "e> ");
  // A chunk that begins with a line break does not end the pending line.
  for (const char* chunk : { "a\r\n\r\nb", "\nc\r", "\rd\n\n", "rest" }) {
    EXPECT_TRUE(p.ProcessChunk(chunk, static_cast<int>(strlen(chunk))));
  }
  // Carriage return and line feed both end a line, and a run of them gives no empty lines. "b" and
  // "c" join because the break between them opens a chunk. "rest" has no line end yet, so it is
  // not logged.
  EXPECT_EQ(log.str(), "e> a\ne> bc\ne> d\n");
}

TEST_F(Update, BazaarLogInCp1252)
{
  std::ostringstream log;
  BZRProbe bzr(this->Vardo.get(), log);
  {
    // The inner block destroys the parser before the results and the log are examined.
    plVardoBZR::LogParser p(&bzr, "log> ");
    // Besides the encoding, the text holds the odd cases of a file list: a symlink marked with
    // "@", a backslash as separator, an empty file element and an unknown file.
    std::string text = "<?xml version=\"1.0\" encoding=\"cp1252\"?>\n"
                       "<logs><log><revno>7</revno>"
                       "<committer>Ann &lt;ann@x.org&gt;</committer>"
                       "<message>\x80\x81\x9f</message><affected-files>"
                       "<added><symlink>ln@</symlink><file>d\\e.c</file>"
                       "<file></file></added>"
                       "<unknown><file>u</file></unknown>"
                       "</affected-files></log>\n"
                       "<log><committer>carl</committer></log></logs>\n";
    EXPECT_TRUE(p.ProcessChunk(text.data(), static_cast<int>(text.size())));
  }
  ASSERT_EQ(bzr.Revs.size(), 2u);
  EXPECT_EQ(bzr.Revs[0].Rev, "7");
  EXPECT_EQ(bzr.Revs[0].Author, "Ann");
  EXPECT_EQ(bzr.Revs[0].Email, "ann@x.org");
  // In cp1252 byte 80 is the euro sign, U+20AC, and 9F is U+0178. Byte 81 has no character there
  // and passes through as U+0081. The log holds all three as UTF-8.
  EXPECT_EQ(bzr.Revs[0].Log, "\xE2\x82\xAC\xC2\x81\xC5\xB8");
  EXPECT_EQ(bzr.Revs[1].Author, "carl");
  // A committer without an address in angle brackets is all name, and the address of the entry
  // before must not carry over.
  EXPECT_EQ(bzr.Revs[1].Email, "");
  // The empty file element adds no change, so three remain out of four.
  ASSERT_EQ(bzr.Changes.size(), 3u);
  EXPECT_EQ(bzr.Changes[0].Path, "ln");
  EXPECT_EQ(bzr.Changes[0].Action, 'A');
  EXPECT_EQ(bzr.Changes[1].Path, "d/e.c");
  EXPECT_EQ(bzr.Changes[2].Path, "u");
  EXPECT_EQ(bzr.Changes[2].Action, '?');
  EXPECT_EQ(log.str().find("Error parsing"), std::string::npos) << log.str();

  std::ostringstream other;
  BZRProbe latin(this->Vardo.get(), other);
  {
    plVardoBZR::LogParser p(&latin, "log> ");
    const char text[] = "<?xml version=\"1.0\" encoding=\"x-unknown\"?><logs/>";
    // The size leaves out the terminating null, which is not part of the document. An encoding the
    // parser does not know must end up as an error in the log.
    p.ProcessChunk(text, sizeof(text) - 1);
  }
  EXPECT_NE(other.str().find("Error parsing bzr log xml: "),
            std::string::npos);
}

class HGProbe : public plVardoHG
{
public:
  HGProbe(plVardo* vardo, std::ostream& log)
    : plVardoHG(vardo, log)
  {
  }
  std::vector<Change> Changes;

private:
  // Assigns instead of appending, so just the changes of the latest revision are kept.
  void DoRevision(Revision const&, std::vector<Change> const& c) override
  {
    this->Changes = c;
  }
};

TEST_F(Update, MercurialFileLists)
{
  // Each blank separates two pieces, so a double or trailing blank gives an empty piece, and empty
  // data gives one empty piece rather than none.
  struct
  {
    const char* Data;
    std::vector<std::string> Pieces;
  } cases[] = { { "a b", { "a", "b" } },
                { "a  b", { "a", "", "b" } },
                { "a ", { "a", "" } },
                { "", { "" } } };
  for (auto const& c : cases) {
    EXPECT_EQ(plVardoHG::LogParser::SplitCData(c.Data), c.Pieces) << c.Data;
  }

  std::ostringstream log;
  HGProbe hg(this->Vardo.get(), log);
  {
    plVardoHG::LogParser p(&hg, "log> ");
    // The files element lists every path, while file_adds and file_dels refine the action for some
    // of them; the three changes keep the order of files.
    const char text[] = "<?xml version=\"1.0\"?>\n<log>\n"
                        "<logentry revision=\"abc\"><files>a.c data.c x.c"
                        "</files><file_adds>data.c x.c</file_adds>"
                        "<file_dels>x.c</file_dels></logentry>\n</log>\n";
    p.ProcessChunk(text, sizeof(text) - 1);
  }
  ASSERT_EQ(hg.Changes.size(), 3u);
  // a.c occurs inside data.c.
  EXPECT_EQ(hg.Changes[0].Action, 'A');
  EXPECT_EQ(hg.Changes[1].Action, 'A');
  // x.c is named as both added and deleted, and the deletion wins.
  EXPECT_EQ(hg.Changes[2].Action, 'D');
}

} // namespace
