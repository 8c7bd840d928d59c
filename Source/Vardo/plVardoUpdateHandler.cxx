/*
 * Runs the update step and reports it in Update.xml. ProcessHandler fixes the message language,
 * lets SelectVCS settle the tool type and command, then creates the matching driver and has it
 * clean up, update and write its entries. The type comes from marker entries in the source tree
 * first and from configured text second. The driver logs to one stream while the result goes to
 * another, and a failure of either turns the returned count into -1.
 */
#include "Vardo/plVardoUpdateHandler.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"
#include "System/plXMLSafe.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoBZR.h"
#include "Vardo/plVardoCVS.h"
#include "Vardo/plVardoGIT.h"
#include "Vardo/plVardoHG.h"
#include "Vardo/plVardoSVN.h"
#include "Vardo/plVardoVC.h"

#include "ostra/SystemTools.h"

#include <cstring>
#include <memory>

namespace {

// ORDER UPDATETYPES: one name per type.
const char* const plVardoUpdateHandlerUpdateStrings[] = {
  "Unknown", "CVS", "SVN", "BZR", "GIT", "HG"
};

// Keeps LC_MESSAGES at "C" while it lives, so that the tools speak the
// language the parsers read.
class plVardoUpdateHandlerLocale
{
public:
  // The old value is copied because a change of the environment may invalidate the pointer that
  // GetEnv returned.
  plVardoUpdateHandlerLocale()
  {
    const char* lcmess = plsys::SystemTools::GetEnv("LC_MESSAGES");
    if (lcmess) {
      this->saveLCMessages = lcmess;
    }
    if (!lcmess || strcmp(lcmess, "C") != 0) {
      plsys::SystemTools::PutEnv("LC_MESSAGES=C");
    }
  }
  ~plVardoUpdateHandlerLocale()
  {
    // An empty saved value stands for a variable that was not set, so it is removed again.
    if (!this->saveLCMessages.empty()) {
      std::string put = "LC_MESSAGES=" + this->saveLCMessages;
      plsys::SystemTools::PutEnv(put.c_str());
    } else {
      plSystemTools::UnsetEnv("LC_MESSAGES");
    }
  }
  plVardoUpdateHandlerLocale(const plVardoUpdateHandlerLocale&) = delete;
  plVardoUpdateHandlerLocale& operator=(const plVardoUpdateHandlerLocale&) =
    delete;

private:
  std::string saveLCMessages;
};

// ORDER UPDATETYPES: the command key of each type, none for unknown.
const char* const CommandKeys[] = { nullptr,      "CVSCommand", "SVNCommand",
                                    "BZRCommand", "GITCommand", "HGCommand" };

} // namespace

const char* plVardoUpdateHandlerUpdateToString(int type)
{
  // The table has six names, for 0 to 5; e_LAST itself is already outside.
  if (type < plVardoUpdateHandler::e_UNKNOWN ||
      type >= plVardoUpdateHandler::e_LAST) {
    return plVardoUpdateHandlerUpdateStrings[plVardoUpdateHandler::e_UNKNOWN];
  }
  return plVardoUpdateHandlerUpdateStrings[type];
}

plVardoUpdateHandler::plVardoUpdateHandler()
  : UpdateType(e_CVS)
{
}

bool plVardoUpdateHandler::IsA(const char* type)
{
  return strcmp(type, "plVardoUpdateHandler") == 0 || this->plObject::IsA(type);
}

void plVardoUpdateHandler::Initialize()
{
  this->plVardoGenericHandler::Initialize();
  this->UpdateCommand = "";
  this->UpdateType = e_CVS;
}

// Searches the lower-cased text for each tool name, so "/usr/bin/git" matches names[3] and gives
// type 4, e_GIT. A non-empty type is the only text searched: if it names no tool, cmd is not
// tried. The first name in table order wins, so a text with both "svn" and "git" gives e_SVN.
int plVardoUpdateHandler::DetermineType(const char* cmd, const char* type)
{
  plVardoLog(this->Driver, DEBUG,
             "Determine update type from command: "
               << cmd << " and type: " << type << std::endl);
  std::string stype;
  if (type && *type) {
    plVardoLog(this->Driver, DEBUG, "Type specified: " << type << std::endl);
    stype = plsys::SystemTools::LowerCase(type);
  } else {
    plVardoLog(this->Driver, DEBUG,
               "Type not specified, check command: " << cmd << std::endl);
    stype = plsys::SystemTools::LowerCase(cmd);
  }
  // ORDER UPDATETYPES: the types from e_CVS on, looked for in this order.
  static const char* const names[] = { "cvs", "svn", "bzr", "git", "hg" };
  for (int t = e_CVS; t < e_LAST; ++t) {
    if (stype.find(names[t - e_CVS]) != std::string::npos) {
      return t;
    }
  }
  return e_UNKNOWN;
}

// Only the existence of an entry is tested, and the first hit wins: a directory with both ".svn"
// and ".git" counts as e_SVN.
int plVardoUpdateHandler::DetectVCS(const char* dir)
{
  plVardoLog(this->Driver, DEBUG, "Check directory: " << dir << std::endl);
  struct Marker
  {
    const char* Name;
    int Type;
  };
  static const Marker markers[] = { { "/.svn", e_SVN },
                                    { "/CVS", e_CVS },
                                    { "/.bzr", e_BZR },
                                    { "/.git", e_GIT },
                                    { "/.hg", e_HG } };
  for (Marker const& m : markers) {
    std::string path = std::string(dir) + m.Name;
    if (plsys::SystemTools::FileExists(path.c_str())) {
      return m.Type;
    }
  }
  return e_UNKNOWN;
}

// A configured UpdateCommand takes precedence over the tool's own key, even when a marker decided
// the type. With UpdateCommand empty and a ".git" entry present, CommandKeys[4] makes "GITCommand"
// the key to read. An unknown type has no key, so only UpdateCommand can supply its command.
bool plVardoUpdateHandler::SelectVCS()
{
  this->UpdateCommand = this->Driver->GetVardoConfiguration("UpdateCommand");
  const char* sourceDirectory = this->GetOption("SourceDirectory");
  this->UpdateType = this->DetectVCS(sourceDirectory ? sourceDirectory : "");
  if (this->UpdateType == e_UNKNOWN) {
    this->UpdateType = this->DetermineType(
      this->UpdateCommand.c_str(),
      this->Driver->GetVardoConfiguration("UpdateType").c_str());
  }
  // Both lookups return values from e_UNKNOWN to e_HG only, which keeps the index inside the
  // table.
  const char* key = CommandKeys[this->UpdateType];
  if (this->UpdateCommand.empty() && key) {
    this->UpdateCommand = this->Driver->GetVardoConfiguration(key);
  }
  if (this->UpdateCommand.empty()) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot find UpdateCommand "
                 << (key ? "or " : "") << (key ? key : "")
                 << " configuration key." << std::endl);
    return false;
  }
  return true;
}

namespace {

// An unknown type gets the plain base driver, so the result is never null and ProcessHandler needs
// no check.
std::unique_ptr<plVardoVC> MakeDriver(int type, plVardo* vardo,
                                      std::ostream& log)
{
  switch (type) {
    case plVardoUpdateHandler::e_CVS:
      return std::unique_ptr<plVardoVC>(new plVardoCVS(vardo, log));
    case plVardoUpdateHandler::e_SVN:
      return std::unique_ptr<plVardoVC>(new plVardoSVN(vardo, log));
    case plVardoUpdateHandler::e_BZR:
      return std::unique_ptr<plVardoVC>(new plVardoBZR(vardo, log));
    case plVardoUpdateHandler::e_GIT:
      return std::unique_ptr<plVardoVC>(new plVardoGIT(vardo, log));
    case plVardoUpdateHandler::e_HG:
      return std::unique_ptr<plVardoVC>(new plVardoHG(vardo, log));
    default:
      return std::unique_ptr<plVardoVC>(new plVardoVC(vardo, log));
  }
}

} // namespace

int plVardoUpdateHandler::ProcessHandler()
{
  // Must be a named object: it has to live until the function returns, so that it covers each
  // child process the driver starts.
  plVardoUpdateHandlerLocale fixLocale;
  static_cast<void>(fixLocale);

  // An empty directory would make every tool work on the current one.
  const char* sourceDirectory = this->GetOption("SourceDirectory");
  if (!sourceDirectory || !*sourceDirectory) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot find SourceDirectory  key in the TolvaConfiguration.tcl"
                 << std::endl);
    return -1;
  }

  plGeneratedFileStream ofs;
  // Show-only mode opens no log and counts as success. A log that cannot be opened does not stop
  // the update, but is remembered and makes the result -1 at the end.
  bool logOpened =
    this->Driver->GetShowOnly() || this->StartLogFile("Update", ofs);
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "   Updating the repository: " << sourceDirectory << std::endl);
  if (!this->SelectVCS()) {
    return -1;
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "   Use " << plVardoUpdateHandlerUpdateToString(this->UpdateType)
                       << " repository type" << std::endl);

  // The driver keeps a reference to ofs, which is declared earlier and therefore destroyed later.
  std::unique_ptr<plVardoVC> vc =
    MakeDriver(this->UpdateType, this->Driver, ofs);
  vc->SetCommandLineTool(this->UpdateCommand);
  vc->SetSourceDirectory(sourceDirectory);
  vc->Cleanup();

  plGeneratedFileStream os;
  if (!this->StartResultingXML(plVardo::PartUpdate, "Update", os)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot open log file" << std::endl);
    return -1;
  }
  std::string start_time = this->Driver->CurrentTime();
  unsigned int start_time_time =
    static_cast<unsigned int>(plsys::SystemTools::GetTime());
  double elapsed_time_start = plsys::SystemTools::GetTime();

  // The head is written only after the update because it contains the command line, which the
  // driver records while updating. The start times were taken beforehand for the same reason.
  bool updated = vc->Update();
  this->WriteXMLHead(os, *vc, start_time, start_time_time);
  vc->WriteXML(os);

  int localModifications = 0;
  // The counts grow as WriteXML writes its entries, so they would still be 0 if they were read
  // before it.
  int numUpdated = vc->GetPathCount(plVardoVC::PathUpdated);
  if (numUpdated) {
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               "   Found " << numUpdated << " updated files\n");
  }
  if (int numModified = vc->GetPathCount(plVardoVC::PathModified)) {
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               "   Found " << numModified << " locally modified files\n");
    localModifications += numModified;
  }
  if (int numConflicting = vc->GetPathCount(plVardoVC::PathConflicting)) {
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               "   Found " << numConflicting << " conflicting files\n");
    localModifications += numConflicting;
  }

  plVardoLog(this->Driver, DEBUG, "End" << std::endl);
  std::string end_time = this->Driver->CurrentTime();
  // Dividing the seconds by 6 and truncating gives tenths of a minute: 95 seconds become 15,
  // written as 1.5.
  os << "\t<EndDateTime>" << end_time << "</EndDateTime>\n"
     << "\t<EndTime>"
     << static_cast<unsigned int>(plsys::SystemTools::GetTime())
     << "</EndTime>\n"
     << "<ElapsedMinutes>"
     << static_cast<int>((plsys::SystemTools::GetTime() -
                          elapsed_time_start) /
                         6) /
      10.0
     << "</ElapsedMinutes>\n"
     << "\t<UpdateReturnStatus>";
  // Local modifications and conflicts are reported in the status text, but unlike a failed command
  // they do not change the return value.
  if (localModifications) {
    os << "Update error: "
          "There are modified or conflicting files in the repository";
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "   There are modified or conflicting files in the repository"
                 << std::endl);
  }
  if (!updated) {
    os << "Update command failed:\n" << vc->GetUpdateCommandLine();
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "   Update command failed: " << vc->GetUpdateCommandLine()
                                            << "\n");
  }
  os << "</UpdateReturnStatus>" << std::endl;
  os << "</Update>" << std::endl;
  // The driver still refers to ofs, so no call that logs through it may follow.
  os.Close();
  ofs.Close();
  // A failed update command, and a result or log file that could not be
  // written whole, fail the step once the files are complete.
  bool written = logOpened && !ofs.WriteFailed() && !os.WriteFailed();
  return updated && written ? numUpdated : -1;
}

// Leaves the Update element open; ProcessHandler closes it after the driver's entries and the end
// times.
void plVardoUpdateHandler::WriteXMLHead(std::ostream& os, plVardoVC& vc,
                                        std::string const& startTime,
                                        unsigned int startTimeTime)
{
  os << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     << "<Update mode=\"Client\" Generator=\"vardo-"
     << plVersion::GetPlimoVersion() << "\">\n"
     << "\t<Site>" << plXMLSafe(this->Driver->GetVardoConfiguration("Site"))
     << "</Site>\n"
     << "\t<BuildName>"
     << plXMLSafe(this->Driver->GetVardoConfiguration("BuildName"))
     << "</BuildName>\n"
     << "\t<BuildStamp>"
     << plXMLSafe(this->Driver->GetCurrentTag() + "-" +
                  this->Driver->GetTestModelString())
     << "</BuildStamp>" << std::endl;
  // Each word of the command line is in double quotes, which need no escaping in element text. The
  // command is empty for the plain driver, which runs none.
  os << "\t<StartDateTime>" << startTime << "</StartDateTime>\n"
     << "\t<StartTime>" << startTimeTime << "</StartTime>\n"
     << "\t<UpdateCommand>"
     << plXMLSafe(vc.GetUpdateCommandLine()).Quotes(false)
     << "</UpdateCommand>\n"
     << "\t<UpdateType>"
     << plXMLSafe(plVardoUpdateHandlerUpdateToString(this->UpdateType))
     << "</UpdateType>\n";
}
