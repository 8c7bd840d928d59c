#include "Vardo/plVardoSubmitHandler.h"

#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <ostream>

bool plVardoSubmitHandler::SubmitUsingSCP(std::string const& scp_command,
                                          std::string const& localprefix,
                                          FileSet const& files,
                                          std::string const& remoteprefix,
                                          std::string const& url)
{
  if (scp_command.empty() || localprefix.empty() || files.empty() ||
      remoteprefix.empty() || url.empty()) {
    return false;
  }
  std::string prefix = localprefix;
  plsys::SystemTools::ConvertToUnixSlashes(prefix);
  plsysProcess* cp = plsysProcess_New();
  int problems = 0;
  for (std::string const& file : files) {
    // No shell runs scp, so the paths are passed as they are.
    std::string lfname;
    std::string rfname;
    this->ResolveFile(prefix, file, remoteprefix, lfname, rfname);
    rfname = url + "/" + rfname;
    char const* argv[] = { scp_command.c_str(), lfname.c_str(),
                           rfname.c_str(), nullptr };
    std::string line = "Execute \"" + scp_command + "\" \"" + lfname +
      "\" \"" + rfname + "\"\n";
    plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT, line);
    this->WriteSubmitLog(line);
    plsysProcess_SetCommand(cp, argv);
    plsysProcess_Execute(cp);
    char* data;
    int length;
    while (plsysProcess_WaitForData(cp, &data, &length, nullptr)) {
      plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT,
                       std::string(data, length));
    }
    plsysProcess_WaitForExit(cp, nullptr);
    std::string problem;
    int logType = plVardo::ERROR_MESSAGE;
    switch (plsysProcess_GetState(cp)) {
      case plsysProcess_State_Exited:
        if (int retVal = plsysProcess_GetExitValue(cp)) {
          problem = "\tSCP returned: " + std::to_string(retVal);
          logType = plVardo::HANDLER_VERBOSE_OUTPUT;
        }
        break;
      case plsysProcess_State_Exception:
        problem = "\tThere was an exception: " +
          std::to_string(plsysProcess_GetExitException(cp));
        break;
      case plsysProcess_State_Expired:
        problem = "\tThere was a timeout";
        break;
      case plsysProcess_State_Error:
        problem = std::string("\tError executing SCP: ") +
          plsysProcess_GetErrorString(cp);
        break;
      default:
        break;
    }
    if (!problem.empty()) {
      this->LogMasked(logType, __FILE__, __LINE__, problem + "\n");
      this->WriteSubmitLog(problem + "\n");
      ++problems;
    }
  }
  plsysProcess_Delete(cp);
  return problems == 0;
}

bool plVardoSubmitHandler::SubmitUsingCP(std::string const& localprefix,
                                         FileSet const& files,
                                         std::string const& remoteprefix,
                                         std::string const& destination)
{
  if (localprefix.empty() || files.empty() || remoteprefix.empty() ||
      destination.empty()) {
    plVardoSubmitLog(this, ERROR_MESSAGE,
                     "Missing arguments for submit via cp:\n"
                       << "\tlocalprefix: " << localprefix << "\n"
                       << "\tNumber of files: " << files.size() << "\n"
                       << "\tremoteprefix: " << remoteprefix << "\n"
                       << "\tdestination: " << destination << std::endl);
    return false;
  }
  std::string prefix = localprefix;
  plsys::SystemTools::ConvertToUnixSlashes(prefix);
  bool problems = false;
  for (std::string const& file : files) {
    std::string lfname;
    std::string rfname;
    this->ResolveFile(prefix, file, remoteprefix, lfname, rfname);
    rfname = destination + "/" + rfname;
    if (!plsys::SystemTools::CopyFileAlways(lfname.c_str(),
                                            rfname.c_str())) {
      problems = true;
    }
    plVardoSubmitLog(this, HANDLER_VERBOSE_OUTPUT,
                     "   Copy file: " << lfname << " to " << rfname
                                      << std::endl);
  }
  // The marker tells the server that the set is complete.
  if (problems) {
    return false;
  }
  std::string tagDoneFile = destination + "/" + remoteprefix + "DONE";
  plsys::SystemTools::Touch(tagDoneFile.c_str(), true);
  return true;
}

bool plVardoSubmitHandler::SubmitUsingXMLRPC(std::string const&,
                                             FileSet const&,
                                             std::string const&,
                                             std::string const&)
{
  return false;
}
