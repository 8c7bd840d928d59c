/*
 * Drives the bzr command line and turns its text and XML output into revisions, updated paths and
 * local modifications. Child processes run with one parser or logger per output stream; the
 * parsers store what they read or pass it on to DoUpdatePath, DoStatusPath or DoRevision. LoadInfo
 * has to run before the pull and before the log, because both use the BranchURL it stores. The log
 * also needs the old and new revision numbers, which NoteOldRevision and NoteNewRevision set on
 * either side of the pull.
 */
#include "Vardo/plVardoBZR.h"

#include "System/plSystemTools.h"
#include "Vardo/plVardo.h"

#include "ostra/SystemTools.h"

#include <cstdlib>
#include <ostream>

#include <expat.h>

namespace {

// Windows code page 1252 from 0x80 to 0x9F; the five unassigned bytes map
// to themselves.
const int Cp1252High[32] = {
  0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178
};

} // namespace

// Expat calls this for an encoding it has no decoder for. Returning 0 rejects the name and makes
// the parse fail; returning 1 accepts the filled table. The names are compared exactly, case
// included, and the two ASCII names share the cp1252 table, which agrees with ASCII below 0x80.
extern "C" int plBZRXMLParserUnknownEncodingHandler(void*,
                                                    const XML_Char* name,
                                                    XML_Encoding* info)
{
  std::string n = name;
  if (n != "ascii" && n != "cp1252" && n != "ANSI_X3.4-1968") {
    return 0;
  }
  for (int i = 0; i < 256; ++i) {
    // Only 0x80 to 0x9F differ from Latin-1, where a byte equals its code point: 0x80 becomes
    // 0x20AC, while 0x41 and 0xE9 stay as they are.
    info->map[i] = i >= 0x80 && i < 0xA0 ? Cp1252High[i - 0x80] : i;
  }
  info->data = nullptr;
  // No converter is needed because every byte stands for one whole character; expat calls it only
  // for multi-byte sequences.
  info->convert = nullptr;
  info->release = nullptr;
  return 1;
}

class plVardoBZR::InfoParser : public plProcessTools::LineParser
{
public:
  InfoParser(plVardoBZR* bzr, const char* prefix)
    : BZR(bzr)
  {
    this->SetLog(&bzr->Log, prefix);
    this->RegexCheckOut.compile("checkout of branch: *([^\t\r\n]+)$");
    this->RegexParent.compile("parent branch: *([^\t\r\n]+)$");
  }

private:
  plVardoBZR* BZR; // not owned
  // Makes the checkout location win whichever line comes first. A parent line seen earlier is
  // overwritten by the checkout line, and one seen later is skipped. When neither line appears,
  // BranchURL keeps its former value.
  bool CheckOutFound = false;
  plsys::RegularExpression RegexCheckOut;
  plsys::RegularExpression RegexParent;
  bool ProcessLine() override
  {
    if (this->RegexCheckOut.find(this->Line)) {
      this->BZR->BranchURL = this->RegexCheckOut.match_text(1);
      this->CheckOutFound = true;
    } else if (!this->CheckOutFound && this->RegexParent.find(this->Line)) {
      this->BZR->BranchURL = this->RegexParent.match_text(1);
    }
    return true;
  }
};

class plVardoBZR::RevnoParser : public plProcessTools::LineParser
{
public:
  RevnoParser(plVardoBZR* bzr, const char* prefix, std::string& rev)
    : Rev(rev)
  {
    this->SetLog(&bzr->Log, prefix);
    // The whole line must be digits, so 42 is taken while 1.2.3 or a message is passed over and
    // leaves Rev untouched.
    this->RegexRevno.compile("^([0-9]+)$");
  }

private:
  // Refers to the caller's string, which must outlive the parser.
  std::string& Rev;
  plsys::RegularExpression RegexRevno;
  bool ProcessLine() override
  {
    if (this->RegexRevno.find(this->Line)) {
      this->Rev = this->RegexRevno.match_text(1);
    }
    return true;
  }
};

class plVardoBZR::StatusParser : public plProcessTools::LineParser
{
public:
  StatusParser(plVardoBZR* bzr, const char* prefix)
    : BZR(bzr)
  {
    this->SetLog(&bzr->Log, prefix);
    // Three one-character columns, at least one blank, then the path. A blank, an M, two blanks
    // and src/a.c give the columns blank, M and blank and the path src/a.c. Every group takes at
    // least one character, so reading index 0 of the first three is valid.
    this->RegexStatus.compile("^([-+R?XCP ])([NDKM ])([* ]) +(.+)$");
  }

private:
  plVardoBZR* BZR; // not owned
  plsys::RegularExpression RegexStatus;
  bool ProcessLine() override
  {
    if (this->RegexStatus.find(this->Line)) {
      this->BZR->DoStatusPath(this->RegexStatus.match_text(1)[0],
                              this->RegexStatus.match_text(2)[0],
                              this->RegexStatus.match_text(3)[0],
                              this->RegexStatus.match_text(4));
    }
    return true;
  }
};

plVardoBZR::UpdateParser::UpdateParser(plVardoBZR* bzr, const char* prefix)
  : BZR(bzr)
{
  this->SetLog(&bzr->Log, prefix);
  this->RegexUpdate.compile("^([-+R?XCP ])([NDKM ])([* ]) +(.+)$");
}

// Gathers characters in Line and hands each completed line to ProcessLine, logging it first when a
// log and prefix are set. Line is a member so that text without its line end survives until a
// later chunk. Within one chunk, CR LF after a.c yields a single line, not a second empty one.
bool plVardoBZR::UpdateParser::ProcessChunk(const char* first, int length)
{
  const char* last = first + length;
  bool lastCharWasNewline = first != last && (*first == '\r' || *first == '\n');
  for (const char* c = first; c != last; ++c) {
    if (*c == '\r' || *c == '\n') {
      if (!lastCharWasNewline) {
        if (this->LogStream && this->Prefix) {
          *this->LogStream << this->Prefix << this->Line << "\n";
        }
        bool more = this->ProcessLine();
        // Cleared before the result is tested, so a stop does not leave the finished line behind.
        this->Line.clear();
        if (!more) {
          return false;
        }
        lastCharWasNewline = true;
      }
    } else {
      this->Line += *c;
      lastCharWasNewline = false;
    }
  }
  return true;
}

bool plVardoBZR::UpdateParser::ProcessLine()
{
  if (this->RegexUpdate.find(this->Line)) {
    this->BZR->DoUpdatePath(this->RegexUpdate.match_text(1)[0],
                            this->RegexUpdate.match_text(2)[0],
                            this->RegexUpdate.match_text(3)[0],
                            this->RegexUpdate.match_text(4));
  }
  return true;
}

plVardoBZR::LogParser::LogParser(plVardoBZR* bzr, const char* prefix)
  : OutputLogger(bzr->Log, prefix)
  , BZR(bzr)
{
  this->EmailRegex.compile("(.*) <([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+)>");
  // A virtual call from a constructor reaches this class's own override, so the encoding handler
  // is installed before the first chunk arrives. The destructor releases the parser again.
  this->InitializeParser();
}

plVardoBZR::LogParser::~LogParser()
{
  this->CleanupParser();
}

int plVardoBZR::LogParser::InitializeParser()
{
  int res = this->plXMLParser::InitializeParser();
  // The handler can be set only on a parser that was created, so a failed base call is just passed
  // back.
  if (res) {
    XML_SetUnknownEncodingHandler(
      this->Parser, plBZRXMLParserUnknownEncodingHandler, nullptr);
  }
  return res;
}

bool plVardoBZR::LogParser::ProcessChunk(const char* data, int length)
{
  this->OutputLogger::ProcessChunk(data, length);
  // The parse result is not used: after malformed XML the output is still read to its end and
  // echoed in the log.
  this->ParseChunk(data, static_cast<unsigned int>(length));
  return true;
}

void plVardoBZR::LogParser::StartElement(const char* name, const char**)
{
  // Drops the text seen before this tag, such as indentation, so that an end tag finds only the
  // characters since the latest tag.
  this->CharData.clear();
  std::string n = name;
  if (n == "log") {
    // A new log entry starts empty, or it would inherit fields and changes from the one before.
    this->CurrentRevision = Revision();
    this->Changes.clear();
  } else if (n == "modified" || n == "renamed" || n == "kind-changed") {
    // The enclosing element decides the action, and each file, directory or symlink inside it then
    // pushes a copy with its own path. One modified element holding two files gives two changes,
    // both with action M.
    this->CurrentChange = Change();
    this->CurrentChange.Action = 'M';
  } else if (n == "added") {
    this->CurrentChange = Change();
    this->CurrentChange.Action = 'A';
  } else if (n == "removed") {
    this->CurrentChange = Change();
    this->CurrentChange.Action = 'D';
  } else if (n == "unknown" || n == "conflicts") {
    this->CurrentChange = Change();
  }
}

void plVardoBZR::LogParser::CharacterDataHandler(const char* data,
                                                 int length)
{
  // Expat may split one run of text over several calls, so the pieces are appended.
  this->CharData.append(data, length);
}

void plVardoBZR::LogParser::EndElement(const char* name)
{
  std::string n = name;
  if (n == "log") {
    this->BZR->DoRevision(this->CurrentRevision, this->Changes);
  } else if (!this->CharData.empty()) {
    if (n == "file" || n == "directory" || n == "symlink") {
      std::string path = this->CharData;
      if (n == "symlink") {
        // The last character of a symlink entry is a marker and not part of the path. CharData is
        // not empty here, so there is a character to remove.
        path.pop_back();
      }
      plsys::SystemTools::ConvertToUnixSlashes(path);
      this->CurrentChange.Path = path;
      this->Changes.push_back(this->CurrentChange);
    } else if (n == "committer") {
      this->CurrentRevision.Author = this->CharData;
      if (this->EmailRegex.find(this->CurrentRevision.Author)) {
        // The name goes through a local copy and Author is overwritten last, so both groups are
        // read while the searched text is still intact. A committer without an address in angle
        // brackets keeps the whole text as Author.
        std::string author = this->EmailRegex.match_text(1);
        this->CurrentRevision.Email = this->EmailRegex.match_text(2);
        this->CurrentRevision.Author = author;
      }
    } else if (n == "timestamp") {
      this->CurrentRevision.Date = this->CharData;
    } else if (n == "message") {
      this->CurrentRevision.Log = this->CharData;
    } else if (n == "revno") {
      this->CurrentRevision.Rev = this->CharData;
    }
  }
  this->CharData.clear();
}

void plVardoBZR::LogParser::ReportError(int, int, const char* msg)
{
  this->BZR->Log << "Error parsing bzr log xml: " << msg << "\n";
}

plVardoBZR::plVardoBZR(plVardo* vardo, std::ostream& log)
  : plVardoGlobalVC(vardo, log)
{
  this->PriorRevision = this->Unknown;
  // Progress bars would garble the output the parsers read.
  plsys::SystemTools::PutEnv("BZR_PROGRESS_BAR=none");
}

plVardoBZR::~plVardoBZR() = default;

std::string plVardoBZR::LoadInfo()
{
  const char* bzr = this->CommandLineTool.c_str();
  char const* bzr_info[] = { bzr, "info", nullptr };
  InfoParser iout(this, "info-out> ");
  plProcessTools::OutputLogger ierr(this->Log, "info-err> ");
  this->RunChild(bzr_info, &iout, &ierr);

  char const* bzr_revno[] = { bzr, "revno", nullptr };
  // Stays empty when revno prints no plain number or cannot run; the results of both commands are
  // left unread.
  std::string rev;
  RevnoParser rout(this, "revno-out> ", rev);
  plProcessTools::OutputLogger rerr(this->Log, "revno-err> ");
  this->RunChild(bzr_revno, &rout, &rerr);
  return rev;
}

void plVardoBZR::NoteOldRevision()
{
  std::string rev = this->LoadInfo();
  this->Log << "Revision before update: " << rev << "\n";
  this->SetOldRevision(rev);
}

void plVardoBZR::NoteNewRevision()
{
  std::string rev = this->LoadInfo();
  this->Log << "Revision after update: " << rev << "\n";
  this->SetNewRevision(rev);
  this->Log << "URL = " << this->BranchURL << "\n";
}

bool plVardoBZR::UpdateImpl()
{
  std::string opts = this->Vardo->GetVardoConfiguration("UpdateOptions");
  if (opts.empty()) {
    // The general option wins; the Bazaar one is read only when it is empty.
    opts = this->Vardo->GetVardoConfiguration("BZRUpdateOptions");
  }
  std::vector<std::string> words = { this->CommandLineTool, "pull" };
  for (std::string const& w : plSystemTools::ParseArguments(opts.c_str())) {
    words.push_back(w);
  }
  words.push_back(this->BranchURL);
  // The argument list holds bare pointers, so words is complete by now and stays in scope until
  // the command has run.
  std::vector<char const*> bzr_update = ToArgv(words);

  // The update lines come on standard error.
  plProcessTools::OutputLogger out(this->Log, "pull-out> ");
  UpdateParser err(this, "pull-err> ");
  return this->RunUpdateCommand(bzr_update.data(), &out, &err);
}

void plVardoBZR::DoUpdatePath(char c0, char c1, char c2, std::string path)
{
  if (path.empty()) {
    return;
  }
  plsys::SystemTools::ConvertToUnixSlashes(path);
  std::string dir = plsys::SystemTools::GetFilenamePath(path);
  std::string name = plsys::SystemTools::GetFilenameName(path);
  // A conflict outranks the other columns: C followed by M is recorded as conflicting, and the
  // return keeps it from being changed to updated.
  if (c0 == 'C') {
    this->Dirs[dir][name].Status = PathConflicting;
    return;
  }
  if (c1 == 'M' || c1 == 'K' || c1 == 'N' || c1 == 'D' || c2 == '*') {
    this->Dirs[dir][name].Status = PathUpdated;
  }
}

void plVardoBZR::LoadRevisions()
{
  this->Revisions.clear();
  // Compared as numbers, since as text 9 would sort after 10. Going from 12 back to 10 leaves the
  // list empty; 10 to 12 asks for the range 10..12.
  if (atoi(this->OldRevision.c_str()) > atoi(this->NewRevision.c_str())) {
    return;
  }
  std::string revs = this->OldRevision + ".." + this->NewRevision;
  const char* bzr = this->CommandLineTool.c_str();
  // Bazaar lists the newest first unless asked; the files must see the
  // revisions in the order they were made.
  char const* bzr_log[] = { bzr,          "log",   "-v",
                            "-r",         revs.c_str(), "--xml",
                            "--forward",  this->BranchURL.c_str(),
                            nullptr };
  {
    LogParser out(this, "log-out> ");
    plProcessTools::OutputLogger err(this->Log, "log-err> ");
    this->RunChild(bzr_log, &out, &err);
  }
}

void plVardoBZR::DoStatusPath(char c0, char c1, char c2, std::string path)
{
  if (path.empty()) {
    return;
  }
  plsys::SystemTools::ConvertToUnixSlashes(path);
  // C in the first column comes first here too. Otherwise a rename or addition counts even with
  // blank second and third columns, while a line with only ? or X in front matches neither branch
  // and is ignored.
  if (c0 == 'C') {
    this->DoModification(PathConflicting, path);
  } else if (c0 == '+' || c0 == 'R' || c0 == 'P' || c1 == 'M' ||
             c1 == 'K' || c1 == 'N' || c1 == 'D' || c2 == '*') {
    this->DoModification(PathModified, path);
  }
}

void plVardoBZR::LoadModifications()
{
  const char* bzr = this->CommandLineTool.c_str();
  char const* bzr_status[] = { bzr, "status", "-SV", nullptr };
  StatusParser out(this, "status-out> ");
  plProcessTools::OutputLogger err(this->Log, "status-err> ");
  this->RunChild(bzr_status, &out, &err);
}
