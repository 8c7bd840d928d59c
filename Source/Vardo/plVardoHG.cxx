/*
 * Drives the hg command line and turns its output into revisions and modifications for the base
 * class. Each command runs as a child process whose output goes to a parser that also echoes it to
 * the log. The identifiers read by GetWorkingRevision before and after the update become the range
 * that LoadRevisions asks hg to log, so both must be noted before it runs. The log comes back as
 * XML through LogTemplate and reaches DoRevision one entry at a time; status lines reach
 * DoModification through DoStatusPath.
 */
#include "Vardo/plVardoHG.h"

#include "System/plSystemTools.h"
#include "Vardo/plVardo.h"

#include "ostra/RegularExpression.h"

#include <cstring>
#include <ostream>

namespace {

// The short node has the form that "identify -i" prints, which lets DoRevision recognise the old
// revision by comparing strings. The element names are those EndElement tests for, so both must
// change together, and "files" has to stay ahead of the two lists that refine it.
const char LogTemplate[] =
  "<logentry\n"
  "   revision=\"{node|short}\">\n"
  "  <author>{author|person}</author>\n"
  "  <email>{author|email}</email>\n"
  "  <date>{date|isodate}</date>\n"
  "  <msg>{desc}</msg>\n"
  "  <files>{files}</files>\n"
  "  <file_adds>{file_adds}</file_adds>\n"
  "  <file_dels>{file_dels}</file_dels>\n"
  "</logentry>\n";

} // namespace

class plVardoHG::IdentifyParser : public plProcessTools::LineParser
{
public:
  IdentifyParser(plVardoHG* hg, const char* prefix, std::string& rev)
    : Rev(rev)
  {
    this->SetLog(&hg->Log, prefix);
    // hg adds a plus sign to the identifier when the work tree has local changes. The match ends
    // before it, so "1a2b3c+" gives "1a2b3c", which can be used in a revision range.
    this->RegexIdentify.compile("^([0-9a-f]+)");
  }

private:
  std::string& Rev;
  plsys::RegularExpression RegexIdentify;
  bool ProcessLine() override
  {
    if (this->RegexIdentify.find(this->Line)) {
      this->Rev = this->RegexIdentify.match_text(1);
      return false;
    }
    return true;
  }
};

class plVardoHG::StatusParser : public plProcessTools::LineParser
{
public:
  StatusParser(plVardoHG* hg, const char* prefix)
    : HG(hg)
  {
    this->SetLog(&hg->Log, prefix);
    // Splits "M src/a.c" into the letter M and the path "src/a.c". Letters that are not reported,
    // such as "?", match too and are dropped by DoStatusPath.
    this->RegexStatus.compile("([MARC!?I]) (.*)");
  }

private:
  plVardoHG* HG; // not owned
  plsys::RegularExpression RegexStatus;
  bool ProcessLine() override
  {
    if (this->RegexStatus.find(this->Line)) {
      this->HG->DoStatusPath(this->RegexStatus.match_text(1)[0],
                             this->RegexStatus.match_text(2));
    }
    return true;
  }
};

plVardoHG::LogParser::LogParser(plVardoHG* hg, const char* prefix)
  : OutputLogger(hg->Log, prefix)
  , HG(hg)
{
  // Has to be done before the first ProcessChunk; the destructor makes the matching CleanupParser
  // call.
  this->InitializeParser();
}

plVardoHG::LogParser::~LogParser()
{
  this->CleanupParser();
}

bool plVardoHG::LogParser::ProcessChunk(const char* data, int length)
{
  // Both bases get the same bytes, the echo first. The head and tail fed by LoadRevisions pass
  // here too, so they also appear in the log.
  this->OutputLogger::ProcessChunk(data, length);
  this->ParseChunk(data, static_cast<unsigned int>(length));
  return true;
}

std::vector<std::string> plVardoHG::LogParser::SplitCData(
  std::string const& data)
{
  std::vector<std::string> output;
  std::string currPath;
  for (char c : data) {
    if (c != ' ') {
      currPath += c;
    } else {
      output.push_back(currPath);
      currPath.clear();
    }
  }
  // The last piece has no blank after it, so the loop leaves it in currPath: "a.c b.c" yields
  // "a.c" in the loop and "b.c" here.
  output.push_back(currPath);
  return output;
}

void plVardoHG::LogParser::StartElement(const char* name, const char** atts)
{
  // Drops the line breaks and indentation since the previous tag, so CharData holds only text that
  // follows this one.
  this->CharData.clear();
  if (strcmp(name, "logentry") == 0) {
    // The same object serves all entries; without the reset, an entry with an empty author would
    // show the one before it.
    this->CurrentRevision = Revision();
    if (const char* rev = FindAttribute(atts, "revision")) {
      this->CurrentRevision.Rev = rev;
    }
    this->Changes.clear();
  }
}

void plVardoHG::LogParser::CharacterDataHandler(const char* data, int length)
{
  // The text of one element can arrive in several pieces, so it is appended and used only at the
  // end tag.
  this->CharData.append(data, length);
}

void plVardoHG::LogParser::EndElement(const char* name)
{
  std::string n = name;
  if (n == "logentry") {
    // The entry is complete only at its end tag. DoRevision stores a copy, so the members are free
    // for the next entry.
    this->HG->DoRevision(this->CurrentRevision, this->Changes);
  } else if (!this->CharData.empty()) {
    if (n == "author") {
      this->CurrentRevision.Author = this->CharData;
    } else if (n == "email") {
      this->CurrentRevision.Email = this->CharData;
    } else if (n == "date") {
      this->CurrentRevision.Date = this->CharData;
    } else if (n == "msg") {
      this->CurrentRevision.Log = this->CharData;
    } else if (n == "files") {
      for (std::string const& path : SplitCData(this->CharData)) {
        this->CurrentChange = Change();
        // A first assumption, corrected when the added and deleted lists arrive.
        this->CurrentChange.Action = 'U';
        this->CurrentChange.Path = path;
        this->Changes.push_back(this->CurrentChange);
      }
    } else if (n == "file_adds" || n == "file_dels") {
      // These lists only change the action of paths already in Changes. With files "a.c b.c" and
      // file_adds "b.c", a.c keeps U and b.c becomes A.
      char action = n == "file_adds" ? 'A' : 'D';
      // A substring search, as the template gives no separator to trust.
      for (Change& c : this->Changes) {
        if (this->CharData.find(c.Path) != std::string::npos) {
          c.Action = action;
        }
      }
    }
  }
  this->CharData.clear();
}

void plVardoHG::LogParser::ReportError(int, int, const char* msg)
{
  // The error is only logged; entries finished before it have already reached DoRevision and stay
  // recorded.
  this->HG->Log << "Error parsing hg log xml: " << msg << "\n";
}

plVardoHG::plVardoHG(plVardo* vardo, std::ostream& log)
  : plVardoGlobalVC(vardo, log)
{
  this->PriorRevision = this->Unknown;
}

plVardoHG::~plVardoHG() = default;

std::string plVardoHG::GetWorkingRevision()
{
  const char* hg = this->CommandLineTool.c_str();
  char const* hg_identify[] = { hg, "identify", "-i", nullptr };
  std::string rev;
  IdentifyParser out(this, "rev-out> ", rev);
  plProcessTools::OutputLogger err(this->Log, "rev-err> ");
  this->RunChild(hg_identify, &out, &err);
  return rev;
}

void plVardoHG::NoteOldRevision()
{
  this->SetOldRevision(this->GetWorkingRevision());
}

void plVardoHG::NoteNewRevision()
{
  this->SetNewRevision(this->GetWorkingRevision());
}

bool plVardoHG::UpdateImpl()
{
  const char* hg = this->CommandLineTool.c_str();
  // The pull leaves the work tree alone, so it runs also in a dry run.
  {
    char const* hg_pull[] = { hg, "pull", "-v", nullptr };
    plProcessTools::OutputLogger out(this->Log, "pull-out> ");
    plProcessTools::OutputLogger err(this->Log, "pull-err> ");
    // The outcome of the pull is not used; the result of this method comes from the update command
    // alone.
    this->RunChild(hg_pull, &out, &err);
  }

  std::string opts = this->Vardo->GetVardoConfiguration("UpdateOptions");
  // The general option wins; the Mercurial one is read only when the general one is empty.
  if (opts.empty()) {
    opts = this->Vardo->GetVardoConfiguration("HGUpdateOptions");
  }
  std::vector<plsys::String> args =
    plSystemTools::ParseArguments(opts.c_str());
  std::vector<char const*> hg_update = { hg, "update", "-v" };
  for (std::string const& a : args) {
    // The array holds pointers into the strings of args, so args must stay alive and unchanged
    // until the command has run. Options of "-C" give hg update -v -C.
    hg_update.push_back(a.c_str());
  }
  hg_update.push_back(nullptr);

  plProcessTools::OutputLogger out(this->Log, "update-out> ");
  plProcessTools::OutputLogger err(this->Log, "update-err> ");
  return this->RunUpdateCommand(hg_update.data(), &out, &err);
}

void plVardoHG::LoadRevisions()
{
  // A range in hg includes both ends, so the old revision is logged as well; DoRevision uses it to
  // fill PriorRevision instead of listing it as new.
  std::string range = this->OldRevision + ":" + this->NewRevision;
  const char* hg = this->CommandLineTool.c_str();
  char const* hg_log[] = { hg,   "log",          "--removed", "-r",
                           range.c_str(), "--template", LogTemplate,
                           nullptr };
  LogParser out(this, "log-out> ");
  const char head[] = "<?xml version=\"1.0\"?>\n<log>\n";
  // The template yields a row of logentry elements, and XML needs a single root around them. The
  // size is reduced by one to leave out the terminating null.
  out.ProcessChunk(head, sizeof(head) - 1);
  plProcessTools::OutputLogger err(this->Log, "log-err> ");
  this->RunChild(hg_log, &out, &err);
  const char tail[] = "</log>\n";
  out.ProcessChunk(tail, sizeof(tail) - 1);
}

void plVardoHG::DoStatusPath(char status, std::string const& path)
{
  if (path.empty()) {
    return;
  }
  switch (status) {
    case 'A':
    case 'M':
    case 'R':
    // A file missing from the work tree counts as modified, just like an added, changed or removed
    // one; unknown, ignored and unchanged files are left out.
    case '!':
      this->DoModification(PathModified, path);
      break;
    default:
      break;
  }
}

void plVardoHG::LoadModifications()
{
  const char* hg = this->CommandLineTool.c_str();
  char const* hg_status[] = { hg, "status", nullptr };
  StatusParser out(this, "status-out> ");
  plProcessTools::OutputLogger err(this->Log, "status-err> ");
  this->RunChild(hg_status, &out, &err);
}
