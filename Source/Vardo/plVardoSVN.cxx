/*
 * Runs the svn command-line client and turns what it prints into revisions, path states and local
 * changes for the base class. Each step starts one subcommand with a reader for its output and a
 * logger for its errors. LoadInfo runs both before and after the update and fills URL and Root,
 * from which NoteNewRevision derives Base. LocalPath then uses Base to cut repository paths down
 * to work-tree paths. When Base is still empty as the log delivers a revision with changes,
 * DoRevision has it guessed from those changes first.
 */
#include "Vardo/plVardoSVN.h"

#include "System/plSystemTools.h"
#include "System/plXMLParser.h"
#include "System/plXMLSafe.h"
#include "Vardo/plVardo.h"

#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"

#include <cstdlib>
#include <ostream>

namespace {

// Equal, or prefix a directory above path.
bool plVardoSVNPathStarts(std::string const& p1, std::string const& p2)
{
  // The slash test keeps siblings apart: with p2 "/trunk", "/trunk/a" fits but "/trunk2/a" does
  // not, since its character at index 6 is '2'. Comparing the sizes first keeps that index in
  // range.
  return p1 == p2 ||
    (p1.size() > p2.size() && p1[p2.size()] == '/' &&
     p1.compare(0, p2.size(), p2) == 0);
}

} // namespace

// Writes the revision into the caller's string and the other two values straight into the driver.
// What no line matches keeps its earlier value, and the string has to outlive the parser.
class plVardoSVN::InfoParser : public plProcessTools::LineParser
{
public:
  InfoParser(plVardoSVN* svn, const char* prefix, std::string& rev)
    : SVN(svn)
    , Rev(rev)
  {
    this->SetLog(&svn->Log, prefix);
    // The anchors matter: svn also prints lines such as "Relative URL:", which would otherwise
    // match the second pattern.
    this->RegexRev.compile("^Revision: ([0-9]+)");
    this->RegexURL.compile("^URL: +([^ ]+) *$");
    this->RegexRoot.compile("^Repository Root: +([^ ]+) *$");
  }

private:
  plVardoSVN* SVN; // not owned
  std::string& Rev;
  plsys::RegularExpression RegexRev;
  plsys::RegularExpression RegexURL;
  plsys::RegularExpression RegexRoot;
  bool ProcessLine() override
  {
    if (this->RegexRev.find(this->Line)) {
      this->Rev = this->RegexRev.match_text(1);
    } else if (this->RegexURL.find(this->Line)) {
      this->SVN->URL = this->RegexURL.match_text(1);
    } else if (this->RegexRoot.find(this->Line)) {
      this->SVN->Root = this->RegexRoot.match_text(1);
    }
    return true;
  }
};

class plVardoSVN::UpdateParser : public plProcessTools::LineParser
{
public:
  UpdateParser(plVardoSVN* svn, const char* prefix)
    : SVN(svn)
  {
    this->SetLog(&svn->Log, prefix);
    // Two status columns, a third one for lock breaks, then the path: "U    src/a.c" gives 'U', '
    // ' and "src/a.c". The summary "Updated to revision 5." does not match, because 'p' is no
    // status letter.
    this->RegexUpdate.compile("^([ADUCGE ])([ADUCGE ])[B ] +(.+)$");
  }

private:
  plVardoSVN* SVN; // not owned
  plsys::RegularExpression RegexUpdate;
  bool ProcessLine() override
  {
    if (this->RegexUpdate.find(this->Line)) {
      this->SVN->DoUpdatePath(this->RegexUpdate.match_text(1)[0],
                              this->RegexUpdate.match_text(2)[0],
                              this->RegexUpdate.match_text(3));
    }
    return true;
  }
};

class plVardoSVN::StatusParser : public plProcessTools::LineParser
{
public:
  StatusParser(plVardoSVN* svn, const char* prefix)
    : SVN(svn)
  {
    this->SetLog(&svn->Log, prefix);
    // Only the first two columns, content and properties, are captured. The following four are
    // skipped, so "M       src/a.c" gives 'M', ' ' and "src/a.c".
    this->RegexStatus.compile("^([ACDIMRX?!~ ])([CM ])[ L]... +(.+)$");
  }

private:
  plVardoSVN* SVN; // not owned
  plsys::RegularExpression RegexStatus;
  bool ProcessLine() override
  {
    if (this->RegexStatus.find(this->Line)) {
      this->SVN->DoStatusPath(this->RegexStatus.match_text(1)[0],
                              this->RegexStatus.match_text(2)[0],
                              this->RegexStatus.match_text(3));
    }
    return true;
  }
};

// Echoes the "svn log --xml -v" output and reads it as XML.
class plVardoSVN::LogParser
  : public plProcessTools::OutputLogger
  , private plXMLParser
{
public:
  LogParser(plVardoSVN* svn, const char* prefix)
    : OutputLogger(svn->Log, prefix)
    , SVN(svn)
  {
    this->InitializeParser();
  }
  ~LogParser() override { this->CleanupParser(); }

private:
  plVardoSVN* SVN; // not owned
  // Rev, Changes and CurrentChange collect one log entry across many callbacks and are handed over
  // when its end tag arrives.
  Revision Rev;
  std::vector<Change> Changes;
  Change CurrentChange;
  // Text since the latest tag. The XML parser may deliver one text in several pieces, so they are
  // appended here and used only at the end tag.
  std::string CharData;

  bool ProcessChunk(const char* data, int length) override
  {
    this->OutputLogger::ProcessChunk(data, length);
    // Chunks may end in the middle of a tag; the XML parser keeps its state between calls, from
    // the constructor to the destructor.
    this->ParseChunk(data, static_cast<unsigned int>(length));
    return true;
  }

  void StartElement(const char* name, const char** atts) override
  {
    this->CharData.clear();
    std::string n = name;
    if (n == "logentry") {
      this->Rev = Revision();
      if (const char* rev = FindAttribute(atts, "revision")) {
        this->Rev.Rev = rev;
      }
      // Without this, the paths of the previous entry would be reported again with this one.
      this->Changes.clear();
    } else if (n == "path") {
      // A fresh Change keeps a path without an action attribute from inheriting the action of the
      // path before it.
      this->CurrentChange = Change();
      if (const char* action = FindAttribute(atts, "action")) {
        this->CurrentChange.Action = action[0];
      }
    }
  }

  void CharacterDataHandler(const char* data, int length) override
  {
    this->CharData.append(data, length);
  }

  void EndElement(const char* name) override
  {
    std::string n = name;
    if (n == "logentry") {
      // The author, date, message and path elements are nested in the entry, so they have all been
      // closed and stored by now.
      this->SVN->DoRevision(this->Rev, this->Changes);
    } else if (!this->CharData.empty()) {
      if (n == "path") {
        this->CurrentChange.Path = this->CharData;
        this->Changes.push_back(this->CurrentChange);
      } else if (n == "author") {
        this->Rev.Author = this->CharData;
      } else if (n == "date") {
        this->Rev.Date = this->CharData;
      } else if (n == "msg") {
        this->Rev.Log = this->CharData;
      }
    }
    this->CharData.clear();
  }

  void ReportError(int, int, const char* msg) override
  {
    // A parse error is only logged; revisions handed over before it stay recorded.
    this->SVN->Log << "Error parsing svn log xml: " << msg << "\n";
  }
};

plVardoSVN::plVardoSVN(plVardo* vardo, std::ostream& log)
  : plVardoGlobalVC(vardo, log)
{
  this->PriorRevision = this->Unknown;
}

plVardoSVN::~plVardoSVN() = default;

void plVardoSVN::CleanupImpl()
{
  const char* svn = this->CommandLineTool.c_str();
  char const* svn_cleanup[] = { svn, "cleanup", nullptr };
  plProcessTools::OutputLogger out(this->Log, "cleanup-out> ");
  plProcessTools::OutputLogger err(this->Log, "cleanup-err> ");
  this->RunChild(svn_cleanup, &out, &err);
}

// URL and Root are not cleared first, so a run that prints neither leaves the values of the
// earlier call in place.
std::string plVardoSVN::LoadInfo()
{
  const char* svn = this->CommandLineTool.c_str();
  char const* svn_info[] = { svn, "info", nullptr };
  std::string rev;
  InfoParser out(this, "info-out> ", rev);
  plProcessTools::OutputLogger err(this->Log, "info-err> ");
  this->RunChild(svn_info, &out, &err);
  return rev;
}

void plVardoSVN::NoteOldRevision()
{
  // Has to be read before the update moves the work tree, because LoadRevisions takes it as the
  // start of the log range.
  std::string rev = this->LoadInfo();
  this->Log << "Revision before update: " << rev << "\n";
  this->SetOldRevision(rev);
}

void plVardoSVN::NoteNewRevision()
{
  std::string rev = this->LoadInfo();
  this->Log << "Revision after update: " << rev << "\n";
  this->SetNewRevision(rev);
  this->Log << "URL = " << this->URL << "\n";
  this->Log << "Root = " << this->Root << "\n";
  // Base is what URL has beyond Root: if URL is Root followed by "/trunk", Base becomes "/trunk/".
  // If Root is empty or not above URL, Base is left alone and DoRevision can still guess it.
  if (!this->Root.empty() && plVardoSVNPathStarts(this->URL, this->Root)) {
    this->Base = plVardo::DecodeURL(this->URL.substr(this->Root.size()));
    this->Base += "/";
  }
  this->Log << "Base = " << this->Base << "\n";
}

bool plVardoSVN::UpdateImpl()
{
  std::string opts = this->Vardo->GetVardoConfiguration("UpdateOptions");
  // The general option wins; the Subversion one is read only when that is empty.
  if (opts.empty()) {
    opts = this->Vardo->GetVardoConfiguration("SVNUpdateOptions");
  }
  std::vector<std::string> words = { this->CommandLineTool, "update",
                                     "--non-interactive" };
  for (std::string const& w : plSystemTools::ParseArguments(opts.c_str())) {
    words.push_back(w);
  }
  if (this->Vardo->GetTestModel() == plVardo::NIGHTLY) {
    // Subversion takes a date in braces as a revision, here the nightly time in UTC. The blanks in
    // it need no quoting, since the whole text is a single argument.
    words.push_back("-r{" + this->GetNightlyTime() + " +0000}");
  }
  std::vector<char const*> svn_update = ToArgv(words);
  UpdateParser out(this, "up-out> ");
  plProcessTools::OutputLogger err(this->Log, "up-err> ");
  return this->RunUpdateCommand(svn_update.data(), &out, &err);
}

void plVardoSVN::DoUpdatePath(char item, char prop, std::string const& path)
{
  // The content column decides, and the property column counts only when that one is blank: 'G'
  // with 'U' is treated as 'G', ' ' with 'U' as 'U'.
  char status = item != ' ' ? item : prop;
  std::string dir = plsys::SystemTools::GetFilenamePath(path);
  std::string name = plsys::SystemTools::GetFilenameName(path);
  switch (status) {
    case 'A':
    case 'D':
    case 'U':
      this->Dirs[dir][name].Status = PathUpdated;
      break;
    case 'G':
      this->Dirs[dir][name].Status = PathModified;
      break;
    case 'C':
      this->Dirs[dir][name].Status = PathConflicting;
      break;
    // A blank status, or a letter the pattern admits but no case lists, such as 'E', records
    // nothing.
    default:
      break;
  }
}

void plVardoSVN::DoStatusPath(char item, char prop, std::string const& path)
{
  char status = item != ' ' ? item : prop;
  switch (status) {
    case 'M':
    // Svn prints '!' for a missing item, which counts as a local modification, and '~' for an item
    // obstructed by one of another kind, which counts as a conflict. Unversioned '?' and ignored
    // 'I' items fall through to the default.
    case '!':
    case 'A':
    case 'D':
    case 'R':
      this->DoModification(PathModified, path);
      break;
    case 'C':
    case '~':
      this->DoModification(PathConflicting, path);
      break;
    default:
      break;
  }
}

void plVardoSVN::LoadRevisions()
{
  std::string revs;
  // Compared as numbers, because as text "9" would sort after "10". Revisions 10 and 12 give
  // "-r10:12"; if the update brought nothing newer, only the new revision is asked for.
  if (atoi(this->OldRevision.c_str()) < atoi(this->NewRevision.c_str())) {
    revs = "-r" + this->OldRevision + ":" + this->NewRevision;
  } else {
    revs = "-r" + this->NewRevision;
  }
  const char* svn = this->CommandLineTool.c_str();
  // Without -v svn would list no changed paths, and LogParser would deliver revisions with no
  // changes.
  char const* svn_log[] = { svn, "log", "--xml", "-v", revs.c_str(),
                            nullptr };
  LogParser out(this, "log-out> ");
  plProcessTools::OutputLogger err(this->Log, "log-err> ");
  this->RunChild(svn_log, &out, &err);
}

void plVardoSVN::DoRevision(Revision const& revision,
                            std::vector<Change> const& changes)
{
  // Comes before the base class sees the changes: with an empty Base, LocalPath would return each
  // path whole, leading slash included. GuessBase leaves Base non-empty, so it runs at most once.
  if (this->Base.empty() && !changes.empty()) {
    this->GuessBase(changes);
  }
  this->plVardoGlobalVC::DoRevision(revision, changes);
}

void plVardoSVN::GuessBase(std::vector<Change> const& changes)
{
  // From the longest suffix of the URL that starts at a slash.
  for (std::string::size_type slash = this->URL.find('/');
       this->Base.empty() && slash != std::string::npos;
       slash = this->URL.find('/', slash + 1)) {
    // For a URL ending in "/repo/trunk", "/repo/trunk" is tried before "/trunk"; a change to
    // "/trunk/a.c" fits only the latter.
    std::string candidate = plVardo::DecodeURL(this->URL.substr(slash));
    for (Change const& c : changes) {
      if (plVardoSVNPathStarts(c.Path, candidate)) {
        this->Base = candidate;
        break;
      }
    }
  }
  // Added even when nothing fitted, so that Base is then "/" and LocalPath strips just the leading
  // slash.
  this->Base += "/";
  this->Log << "Guessed Base = " << this->Base << "\n";
}

const char* plVardoSVN::LocalPath(std::string const& path)
{
  // With Base "/trunk/", "/trunk/src/a.c" becomes "src/a.c", while "/branches/a.c" and "/trunk/"
  // itself give null. The result points into path and lives no longer than it.
  if (path.size() > this->Base.size() &&
      path.compare(0, this->Base.size(), this->Base) == 0) {
    return path.c_str() + this->Base.size();
  }
  return nullptr;
}

void plVardoSVN::LoadModifications()
{
  const char* svn = this->CommandLineTool.c_str();
  char const* svn_status[] = { svn, "status", "--non-interactive", nullptr };
  StatusParser out(this, "status-out> ");
  plProcessTools::OutputLogger err(this->Log, "status-err> ");
  // The outcome of the run is not used: modifications are whatever lines the parser recognised,
  // and error text goes to the log.
  this->RunChild(svn_status, &out, &err);
}

void plVardoSVN::WriteXMLGlobal(std::ostream& xml)
{
  this->plVardoGlobalVC::WriteXMLGlobal(xml);
  // Escaped because a repository path may hold characters such as '&' that are special in XML.
  xml << "\t<SVNPath>" << plXMLSafe(this->Base) << "</SVNPath>\n";
}
