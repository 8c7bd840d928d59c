/*
 * Gives the version-control drivers their common frame: public steps that bracket the virtual ones
 * with log markers, and helpers that run child processes and write file entries. A derived driver
 * overrides the virtual steps and starts its tool through RunUpdateCommand or RunChild.
 * WriteXMLEntry also counts entries by status, and the update step reads those counts once the XML
 * is written.
 */
#include "Vardo/plVardoVC.h"

#include "System/plSystemTools.h"
#include "System/plXMLSafe.h"
#include "Vardo/plVardo.h"

#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <cstdio>
#include <ostream>
#include <vector>

namespace {

// ORDER PATHSTATUS: one element name per status.
const char* const PathStatusNames[] = { "Updated", "Modified",
                                        "Conflicting" };

} // namespace

plVardoVC::plVardoVC(plVardo* vardo, std::ostream& log)
  : Vardo(vardo)
  , Log(log)
  , PathCount{ 0, 0, 0 }
{
  // Stands in for a file without a current revision; the fields not set here stay empty.
  this->Unknown.Rev = "Unknown";
  this->Unknown.Date = "Unknown";
  this->Unknown.Author = "Unknown";
}

plVardoVC::~plVardoVC() = default;

bool plVardoVC::InitialCheckout(const char* command)
{
  plVardoLog(this->Vardo, HANDLER_OUTPUT,
             "   First perform the initial checkout: " << command << "\n");
  // The checkout creates the source directory itself, so it runs one level up: for "/work/src"
  // that is "/work".
  std::string parent =
    plsys::SystemTools::GetFilenamePath(this->SourceDirectory);
  plVardoLog(this->Vardo, HANDLER_OUTPUT,
             "   Perform checkout in directory: " << parent << "\n");
  if (!plsys::SystemTools::MakeDirectory(parent.c_str())) {
    plVardoLog(this->Vardo, ERROR_MESSAGE,
               "Cannot create directory: " << parent << std::endl);
    return false;
  }
  // The pointers in vc_co refer to the strings in args, which must stay unchanged until the child
  // has finished.
  std::vector<plsys::String> args = plSystemTools::ParseArguments(command);
  std::vector<char const*> vc_co;
  for (std::string const& a : args) {
    vc_co.push_back(a.c_str());
  }
  vc_co.push_back(nullptr);

  this->Log << "--- Begin Initial Checkout ---\n";
  plProcessTools::OutputLogger out(this->Log, "co-out> ");
  plProcessTools::OutputLogger err(this->Log, "co-err> ");
  bool result = this->RunChild(vc_co.data(), &out, &err, parent.c_str());
  this->Log << "--- End Initial Checkout ---\n";
  if (!result) {
    plVardoLog(this->Vardo, ERROR_MESSAGE,
               "Initial checkout failed!" << std::endl);
  }
  return result;
}

void plVardoVC::Cleanup()
{
  this->Log << "--- Begin Cleanup ---\n";
  this->CleanupImpl();
  this->Log << "--- End Cleanup ---\n";
}

bool plVardoVC::Update()
{
  // Must come before UpdateImpl, since afterwards the tree may already be at the new revision.
  this->NoteOldRevision();
  this->Log << "--- Begin Update ---\n";
  bool result = this->UpdateImpl();
  this->Log << "--- End Update ---\n";
  this->NoteNewRevision();
  return result;
}

bool plVardoVC::WriteXML(std::ostream& xml)
{
  this->Log << "--- Begin Revisions ---\n";
  bool result = this->WriteXMLUpdates(xml);
  this->Log << "--- End Revisions ---\n";
  return result;
}

// Succeeds without doing anything, so for an unknown tool the update step returns 0 files and not
// -1.
bool plVardoVC::UpdateImpl()
{
  plVardoLog(this->Vardo, HANDLER_VERBOSE_OUTPUT,
             "* Unknown VCS tool, not updating!" << std::endl);
  return true;
}

bool plVardoVC::WriteXMLUpdates(std::ostream&)
{
  plVardoLog(this->Vardo, HANDLER_VERBOSE_OUTPUT,
             "* Vardo cannot extract updates for this VCS tool.\n");
  return true;
}

std::vector<char const*> plVardoVC::ToArgv(
  std::vector<std::string> const& words)
{
  std::vector<char const*> argv;
  for (std::string const& w : words) {
    argv.push_back(w.c_str());
  }
  argv.push_back(nullptr);
  return argv;
}

// The words git and pull become "git" "pull". The line serves the log and the XML only; RunChild
// passes the original words to the process.
std::string plVardoVC::ComputeCommandLine(char const* const* cmd)
{
  std::string line;
  const char* sep = "";
  for (char const* const* arg = cmd; *arg; ++arg) {
    line += sep;
    line += "\"";
    line += *arg;
    line += "\"";
    sep = " ";
  }
  return line;
}

bool plVardoVC::RunChild(char const* const* cmd,
                         plProcessTools::OutputParser* out,
                         plProcessTools::OutputParser* err,
                         const char* workDir)
{
  this->Log << ComputeCommandLine(cmd) << "\n";
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, cmd);
  plsysProcess_SetWorkingDirectory(
    cp, workDir ? workDir : this->SourceDirectory.c_str());
  plProcessTools::RunProcess(cp, out, err);
  // Success rests on the exit value alone, whatever the parsers saw, and it must be read before
  // the process object is deleted.
  int result = plsysProcess_GetExitValue(cp);
  plsysProcess_Delete(cp);
  return result == 0;
}

bool plVardoVC::RunUpdateCommand(char const* const* cmd,
                                 plProcessTools::OutputParser* out,
                                 plProcessTools::OutputParser* err)
{
  // Recorded before the show-only test, so that Update.xml names the command even when it is not
  // run.
  this->UpdateCommandLine = ComputeCommandLine(cmd);
  if (this->Vardo->GetShowOnly()) {
    this->Log << this->UpdateCommandLine << "\n";
    return true;
  }
  // RunChild logs the command line itself, which is why only the show-only branch does so here.
  return this->RunChild(cmd, out, err);
}

std::string plVardoVC::GetNightlyTime()
{
  struct tm t = this->Vardo->GetNightlyTime(
    this->Vardo->GetVardoConfiguration("NightlyStartTime"),
    this->Vardo->GetTomorrowTag());
  char current_time[1024];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
  snprintf(current_time, sizeof(current_time),
           "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
           t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return current_time;
}

void plVardoVC::WriteXMLEntry(std::ostream& xml, std::string const& path,
                              std::string const& name,
                              std::string const& full, File const& f)
{
  // Either revision may be null: a missing current one is replaced by Unknown as a whole, while of
  // the prior one only Rev is needed.
  Revision const& rev = f.Current ? *f.Current : this->Unknown;
  std::string prior = f.Prior ? f.Prior->Rev : std::string("Unknown");
  const char* e = PathStatusNames[f.Status];
  xml << "\t\t<" << e << ">\n"
      << "\t\t\t<File>" << plXMLSafe(name) << "</File>\n"
      << "\t\t\t<Directory>" << plXMLSafe(path) << "</Directory>\n"
      << "\t\t\t<FullName>" << plXMLSafe(full) << "</FullName>\n"
      << "\t\t\t<CheckinDate>" << plXMLSafe(rev.Date) << "</CheckinDate>\n"
      << "\t\t\t<Author>" << plXMLSafe(rev.Author) << "</Author>\n"
      << "\t\t\t<Email>" << plXMLSafe(rev.Email) << "</Email>\n"
      << "\t\t\t<Committer>" << plXMLSafe(rev.Committer) << "</Committer>\n"
      << "\t\t\t<CommitterEmail>" << plXMLSafe(rev.CommitterEmail)
      << "</CommitterEmail>\n"
      << "\t\t\t<CommitDate>" << plXMLSafe(rev.CommitDate)
      << "</CommitDate>\n"
      << "\t\t\t<Log>" << plXMLSafe(rev.Log) << "</Log>\n"
      << "\t\t\t<Revision>" << plXMLSafe(rev.Rev) << "</Revision>\n"
      << "\t\t\t<PriorRevision>" << plXMLSafe(prior) << "</PriorRevision>\n"
      << "\t\t</" << e << ">\n";
  // Status indexes both this array and PathStatusNames, so a new status needs a place in each.
  ++this->PathCount[f.Status];
}
