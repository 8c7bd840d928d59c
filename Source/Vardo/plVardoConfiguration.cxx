#include "Vardo/plVardo.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

const char* const TrimChars = " \n\t\r";

std::string Trim(const std::string& s)
{
  size_t first = s.find_first_not_of(TrimChars);
  if (first == std::string::npos) {
    return "";
  }
  size_t last = s.find_last_not_of(TrimChars);
  return s.substr(first, last - first + 1);
}

// The next logical line: trimmed, with lines that end in a backslash
// joined to the next; false at the end of the file.
bool ReadJoinedLine(std::istream& fin, std::string& joined)
{
  std::string line;
  if (!std::getline(fin, line)) {
    return false;
  }
  joined = Trim(line);
  bool more = true;
  while (!joined.empty() && joined.back() == '\\' && more) {
    joined.pop_back();
    more = static_cast<bool>(std::getline(fin, line));
    if (more) {
      joined += Trim(line);
    }
  }
  return true;
}

} // namespace

std::string plVardo::GetVardoConfiguration(const char* name)
{
  auto over = this->VardoConfigurationOverwrites.find(name);
  if (over != this->VardoConfigurationOverwrites.end()) {
    return over->second;
  }
  auto it = this->VardoConfiguration.find(name);
  return it == this->VardoConfiguration.end() ? "" : it->second;
}

void plVardo::SetVardoConfiguration(const char* name, const char* value)
{
  if (!name) {
    return;
  }
  bool secret = strcmp(name, "DropSitePassword") == 0;
  plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
             "SetVardoConfiguration:"
               << name << ":"
               << (secret ? "" : value ? value : "(null)") << "\n");
  if (!value) {
    this->VardoConfiguration.erase(name);
    return;
  }
  this->VardoConfiguration[name] = value;
}

void plVardo::EmptyVardoConfiguration()
{
  this->VardoConfiguration.clear();
}

void plVardo::AddVardoConfigurationOverwrite(const char* encstr)
{
  std::string overStr = encstr;
  size_t epos = overStr.find('=');
  if (epos == std::string::npos) {
    plVardoLog(this, ERROR_MESSAGE,
               "Vardo configuration overwrite specified in the wrong format."
                 << std::endl
                 << "Valid format is: --overwrite key=value" << std::endl
                 << "The specified was: --overwrite " << overStr
                 << std::endl);
    return;
  }
  this->VardoConfigurationOverwrites[overStr.substr(0, epos)] =
    overStr.substr(epos + 1);
}

bool plVardo::SetVardoConfigurationFromPlimoVariable(plMakefile* mf,
                                                     const char* dconfig,
                                                     const char* plimoVariable)
{
  const char* ctvar = mf->GetDefinition(plimoVariable);
  if (!ctvar) {
    return false;
  }
  plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
             "SetVardoConfigurationFromPlimoVariable:" << dconfig << ":"
                                                       << plimoVariable);
  this->SetVardoConfiguration(dconfig, ctvar);
  return true;
}

bool plVardo::ReadConfigurationFile(const std::string& fileName)
{
  plsys::ifstream fin(fileName.c_str());
  if (!fin) {
    return false;
  }
  std::string line;
  while (ReadJoinedLine(fin, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    size_t cpos = line.find(':');
    if (cpos == std::string::npos) {
      continue;
    }
    this->VardoConfiguration[line.substr(0, cpos)] =
      Trim(line.substr(cpos + 1));
  }
  return true;
}

bool plVardo::UpdateVardoConfiguration()
{
  if (this->SuppressUpdatingVardoConfiguration) {
    return true;
  }
  std::string fileName = this->BinaryDir + "/VardoConfiguration.ini";
  if (!plsys::SystemTools::FileExists(fileName.c_str())) {
    fileName = this->BinaryDir + "/TolvaConfiguration.tcl";
  }
  plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
             "UpdateVardoConfiguration  from :" << fileName << "\n");
  if (plsys::SystemTools::FileExists(fileName.c_str())) {
    plVardoLog(this, HANDLER_VERBOSE_OUTPUT,
               "Parse Config file:" << fileName << "\n");
    if (!this->ReadConfigurationFile(fileName)) {
      return false;
    }
  } else if (this->ProduceXML) {
    plVardoLog(this, ERROR_MESSAGE,
               "Cannot find file: " << fileName << std::endl);
    return false;
  }
  std::string buildDir = this->GetVardoConfiguration("BuildDirectory");
  if (!buildDir.empty()) {
    this->BinaryDir = buildDir;
    plsys::SystemTools::ChangeDirectory(this->BinaryDir.c_str());
  }
  this->TimeOut = atoi(this->GetVardoConfiguration("TimeOut").c_str());
  if (this->ProduceXML) {
    this->CompressXMLFiles = plSystemTools::IsOn(
      this->GetVardoConfiguration("CompressSubmission").c_str());
  }
  return true;
}

void plVardo::SetConfigType(const char* ct)
{
  this->ConfigType = ct ? ct : "";
  plsys::SystemTools::ReplaceString(this->ConfigType, ".\\", "");
  std::string confTypeEnv = "PLIMO_CONFIG_TYPE=" + this->ConfigType;
  plsys::SystemTools::PutEnv(confTypeEnv.c_str());
}
