#include "Vardo/plVardoConfigureHandler.h"

#include "System/plGeneratedFileStream.h"
#include "System/plXMLSafe.h"

#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <cstring>

bool plVardoConfigureHandler::IsA(const char* type)
{
  return (type && strcmp(type, "plVardoConfigureHandler") == 0) ||
    this->plObject::IsA(type);
}

int plVardoConfigureHandler::ProcessHandler()
{
  plVardoLog(this->Driver, HANDLER_OUTPUT, "Configure project" << std::endl);
  std::string cCommand =
    this->GetRequiredConfiguration("ConfigureCommand", " ");
  if (cCommand.empty()) {
    return -1;
  }
  std::string buildDirectory =
    this->GetRequiredConfiguration("BuildDirectory", "  ");
  if (buildDirectory.empty()) {
    return -1;
  }

  double elapsedTimeStart = plsys::SystemTools::GetTime();
  std::string output;
  int retVal = 0;
  int res = 0;
  if (this->Driver->GetShowOnly()) {
    plVardoLog(this->Driver, DEBUG,
               "Configure with command: " << cCommand << std::endl);
  } else {
    plGeneratedFileStream os;
    if (!this->StartResultingXML(plVardo::PartConfigure, "Configure", os)) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Cannot open configure file" << std::endl);
      return -1;
    }
    std::string startTime = this->Driver->CurrentTime();
    unsigned int startStamp =
      static_cast<unsigned int>(plsys::SystemTools::GetTime());

    plGeneratedFileStream ofs;
    bool logOpened = this->StartLogFile("Configure", ofs);
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Configure with command: " << cCommand << std::endl);
    res = this->Driver->RunMakeCommand(cCommand.c_str(), &output, &retVal,
                                       buildDirectory.c_str(), 0, ofs);
    ofs.Close();
    if (os) {
      this->Driver->StartXML(os, this->AppendMode);
      os << "<Configure>\n"
         << "\t<StartDateTime>" << startTime << "</StartDateTime>"
         << std::endl
         << "\t<StartConfigureTime>" << startStamp
         << "</StartConfigureTime>\n";
      if (res == plsysProcess_State_Exited && retVal) {
        os << retVal;
      }
      os << "<ConfigureCommand>" << plXMLSafe(cCommand)
         << "</ConfigureCommand>" << std::endl;
      plVardoLog(this->Driver, DEBUG, "End" << std::endl);
      os << "<Log>" << plXMLSafe(output) << "</Log>" << std::endl;
      std::string endTime = this->Driver->CurrentTime();
      os << "\t<ConfigureStatus>" << retVal << "</ConfigureStatus>\n"
         << "\t<EndDateTime>" << endTime << "</EndDateTime>\n"
         << "\t<EndConfigureTime>"
         << static_cast<unsigned int>(plsys::SystemTools::GetTime())
         << "</EndConfigureTime>\n"
         << "<ElapsedMinutes>"
         << static_cast<int>(
              (plsys::SystemTools::GetTime() - elapsedTimeStart) / 6) /
           10.0
         << "</ElapsedMinutes>"
         << "</Configure>" << std::endl;
      this->Driver->EndXML(os);
    }
    os.Close();
    if (os.WriteFailed() || !logOpened || ofs.WriteFailed()) {
      return -1;
    }
  }
  if (res != plsysProcess_State_Exited || retVal != 0) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Error(s) when configuring the project" << std::endl);
    return -1;
  }
  return 0;
}
