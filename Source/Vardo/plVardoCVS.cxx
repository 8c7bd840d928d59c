/*
 * Runs cvs update, notes which files it touched, and writes them with their two latest revisions
 * as XML. UpdateImpl must run first: its parsers fill Dirs, a map from directory to file name to
 * status, and WriteXMLUpdates walks that map. For each file LoadRevisions runs cvs log, whose
 * LogParser ends the reading early once two revisions are known. Shorter lists are filled up with
 * the Unknown placeholder, so an entry has both a current and a prior revision.
 */
#include "Vardo/plVardoCVS.h"

#include "System/plSystemTools.h"
#include "System/plXMLSafe.h"
#include "Vardo/plVardo.h"

#include "ostra/FileStream.h"
#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"

#include <fstream>
#include <ostream>

class plVardoCVS::UpdateParser : public plProcessTools::LineParser
{
public:
  UpdateParser(plVardoCVS* cvs, const char* prefix)
    : CVS(cvs)
  {
    this->SetLog(&cvs->Log, prefix);
    // Group 2 holds the path here, while in the two removal messages below it is group 1.
    this->RegexFileUpdated.compile("^([UP])  *(.*)");
    this->RegexFileModified.compile("^([MRA])  *(.*)");
    this->RegexFileConflicting.compile("^([C])  *(.*)");
    // The quotes around the name are optional, so both quoted and bare names are found.
    this->RegexFileRemoved1.compile(
      "cvs[^ ]* update: `?([^']*)'? is no longer in the repository");
    this->RegexFileRemoved2.compile(
      "cvs[^ ]* update: "
      "warning: `?([^']*)'? is not \\(any longer\\) pertinent");
  }

private:
  plVardoCVS* CVS; // not owned
  plsys::RegularExpression RegexFileUpdated;
  plsys::RegularExpression RegexFileModified;
  plsys::RegularExpression RegexFileConflicting;
  plsys::RegularExpression RegexFileRemoved1;
  plsys::RegularExpression RegexFileRemoved2;

  bool ProcessLine() override
  {
    if (this->RegexFileUpdated.find(this->Line)) {
      this->DoFile(PathUpdated, this->RegexFileUpdated.match_text(2));
    } else if (this->RegexFileModified.find(this->Line)) {
      this->DoFile(PathModified, this->RegexFileModified.match_text(2));
    } else if (this->RegexFileConflicting.find(this->Line)) {
      this->DoFile(PathConflicting, this->RegexFileConflicting.match_text(2));
    } else if (this->RegexFileRemoved1.find(this->Line)) {
      // A file gone from the repository counts as updated, since the update changed the working
      // tree to follow it.
      this->DoFile(PathUpdated, this->RegexFileRemoved1.match_text(1));
    } else if (this->RegexFileRemoved2.find(this->Line)) {
      this->DoFile(PathUpdated, this->RegexFileRemoved2.match_text(1));
    }
    return true;
  }

  void DoFile(PathStatus status, std::string const& file)
  {
    std::string dir = plsys::SystemTools::GetFilenamePath(file);
    std::string name = plsys::SystemTools::GetFilenameName(file);
    // The file src/a.c goes under Dirs["src"]["a.c"]; a file at the top has an empty directory. A
    // later line for the same file replaces its status.
    this->CVS->Dirs[dir][name] = status;
  }
};

// Reads "cvs log -N": the header, then revisions newest first between
// separator lines; stops after two.
class plVardoCVS::LogParser : public plProcessTools::LineParser
{
public:
  LogParser(plVardoCVS* cvs, const char* prefix,
            std::vector<Revision>& revs)
    : CVS(cvs)
    , Revisions(revs)
  {
    this->SetLog(&cvs->Log, prefix);
    this->RegexRevision.compile("^revision +([^ ]*) *$");
    this->RegexBranches.compile("^branches: .*$");
    this->RegexPerson.compile("^date: +([^;]+); +author: +([^;]+);");
  }

private:
  plVardoCVS* CVS; // not owned
  std::vector<Revision>& Revisions;
  plsys::RegularExpression RegexRevision;
  plsys::RegularExpression RegexBranches;
  plsys::RegularExpression RegexPerson;
  enum SectionType
  {
    SectionHeader,
    SectionRevisions,
    SectionEnd
  };
  SectionType Section = SectionHeader;
  // Collects the revision being read; FinishRevision hands it over and clears it.
  Revision Rev;

  bool ProcessLine() override
  {
    if (this->Line == std::string(77, '=')) {
      if (this->Section == SectionRevisions) {
        // The last revision has no dashed separator after it, so the closing line must finish it.
        this->FinishRevision();
      }
      this->Section = SectionEnd;
    } else if (this->Line == std::string(28, '-')) {
      // The first dashed line ends the header and has no revision before it to finish.
      if (this->Section == SectionHeader) {
        this->Section = SectionRevisions;
      } else if (this->Section == SectionRevisions) {
        this->FinishRevision();
      }
    } else if (this->Section == SectionRevisions) {
      this->DoRevisionLine();
    }
    return this->Section != SectionEnd;
  }

  void DoRevisionLine()
  {
    if (!this->Rev.Log.empty()) {
      // Once the message has begun, everything belongs to it.
      this->Rev.Log += this->Line;
      this->Rev.Log += "\n";
    } else if (this->Rev.Rev.empty() &&
               this->RegexRevision.find(this->Line)) {
      this->Rev.Rev = this->RegexRevision.match_text(1);
    } else if (this->Rev.Date.empty() && this->RegexPerson.find(this->Line)) {
      this->Rev.Date = this->RegexPerson.match_text(1);
      this->Rev.Author = this->RegexPerson.match_text(2);
    } else if (!this->RegexBranches.find(this->Line)) {
      // An empty first line also starts the message, as the newline makes Log non-empty.
      this->Rev.Log += this->Line;
      this->Rev.Log += "\n";
    }
  }

  void FinishRevision()
  {
    if (!this->Rev.Rev.empty()) {
      this->CVS->Log << "Found revision " << this->Rev.Rev << "\n"
                     << "  author = " << this->Rev.Author << "\n"
                     << "  date = " << this->Rev.Date << "\n";
      this->Revisions.push_back(this->Rev);
      // Counts a placeholder the caller put in as well: a list that starts with Unknown needs one
      // revision from the log.
      if (this->Revisions.size() >= 2) {
        this->Section = SectionEnd;
      }
    }
    // Cleared, because DoRevisionLine uses empty fields to tell which part comes next.
    this->Rev = Revision();
  }
};

plVardoCVS::plVardoCVS(plVardo* vardo, std::ostream& log)
  : plVardoVC(vardo, log)
{
}

plVardoCVS::~plVardoCVS() = default;

bool plVardoCVS::UpdateImpl()
{
  std::string opts = this->Vardo->GetVardoConfiguration("UpdateOptions");
  if (opts.empty()) {
    // UpdateOptions wins over CVSUpdateOptions, and -dP is used when both are empty.
    opts = this->Vardo->GetVardoConfiguration("CVSUpdateOptions");
    if (opts.empty()) {
      opts = "-dP";
    }
  }
  std::vector<plsys::String> args =
    plSystemTools::ParseArguments(opts.c_str());
  if (this->Vardo->GetTestModel() == plVardo::NIGHTLY) {
    // The date and its UTC suffix stay one argument despite the space, as they are added after
    // ParseArguments has done its splitting.
    args.push_back("-D" + this->GetNightlyTime() + " UTC");
  }
  // Holds pointers into args and CommandLineTool, so args must be complete before this and stay
  // alive until the command has run.
  std::vector<char const*> cvs_update = { this->CommandLineTool.c_str(),
                                          "-z3", "update" };
  for (std::string const& a : args) {
    cvs_update.push_back(a.c_str());
  }
  cvs_update.push_back(nullptr);

  // Both streams get an UpdateParser, so a status or removal message is caught on either one.
  UpdateParser out(this, "up-out> ");
  UpdateParser err(this, "up-err> ");
  return this->RunUpdateCommand(cvs_update.data(), &out, &err);
}

std::string plVardoCVS::ComputeBranchFlag(std::string const& dir)
{
  std::string tagFile = this->SourceDirectory;
  if (!dir.empty()) {
    tagFile += "/";
    tagFile += dir;
  }
  tagFile += "/CVS/Tag";
  plsys::ifstream tagStream(tagFile.c_str());
  std::string tagLine;
  // The first letter of the line gives the kind of tag: Trel-2 leads to -rrel-2. Without a
  // readable T line, -b asks cvs log for the default branch.
  if (tagStream &&
      plsys::SystemTools::GetLineFromStream(tagStream, tagLine) &&
      tagLine.size() > 1 && tagLine[0] == 'T') {
    return "-r" + tagLine.substr(1);
  }
  return "-b";
}

void plVardoCVS::LoadRevisions(std::string const& file,
                               const char* branchFlag,
                               std::vector<Revision>& revisions)
{
  plVardoLog(this->Vardo, HANDLER_OUTPUT, "." << std::flush);
  char const* cvs_log[] = { this->CommandLineTool.c_str(),
                            "log",
                            "-N",
                            branchFlag,
                            file.c_str(),
                            nullptr };
  LogParser out(this, "log-out> ", revisions);
  plProcessTools::OutputLogger err(this->Log, "log-err> ");
  this->RunChild(cvs_log, &out, &err);
}

void plVardoCVS::WriteXMLDirectory(std::ostream& xml,
                                   std::string const& path,
                                   Directory const& dir)
{
  // Avoids a leading slash for files of the top directory, whose path is empty.
  const char* slash = path.empty() ? "" : "/";
  xml << "\t<Directory>\n"
      << "\t\t<Name>" << plXMLSafe(path) << "</Name>\n";
  std::string branchFlag = this->ComputeBranchFlag(path);
  for (auto const& fi : dir) {
    std::string full = path + slash + fi.first;
    std::vector<Revision> revisions;
    // A local change has no revision of its own yet: the newest one from
    // the log is its prior.
    if (fi.second != PathUpdated) {
      // For a modified file whose newest logged revision is 1.4 the list becomes Unknown, 1.4, and
      // the parser stops there.
      revisions.push_back(this->Unknown);
    }
    this->LoadRevisions(full, branchFlag.c_str(), revisions);
    // Padding to two entries comes before their addresses are taken; a later push_back could move
    // them and leave the pointers in f dangling.
    while (revisions.size() < 2) {
      revisions.push_back(this->Unknown);
    }
    File f;
    f.Status = fi.second;
    f.Current = &revisions[0];
    f.Prior = &revisions[1];
    this->WriteXMLEntry(xml, path, fi.first, full, f);
  }
  xml << "\t</Directory>\n";
}

bool plVardoCVS::WriteXMLUpdates(std::ostream& xml)
{
  plVardoLog(this->Vardo, HANDLER_OUTPUT,
             "   Gathering version information (one . per updated file):\n"
             "    "
               << std::flush);
  for (auto const& d : this->Dirs) {
    this->WriteXMLDirectory(xml, d.first, d.second);
  }
  plVardoLog(this->Vardo, HANDLER_OUTPUT, std::endl);
  return true;
}
