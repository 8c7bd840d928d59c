#include "Generators/plInstallGenerator.h"

#include "Model/plTarget.h"
#include "ostra/SystemTools.h"

#include <ostream>

plInstallGenerator::plInstallGenerator(
  const char* destination, std::vector<std::string> const& configurations,
  const char* component)
  : plScriptGenerator("PLIMO_INSTALL_CONFIG_NAME", configurations)
  , Destination(destination ? destination : "")
  , Component(component ? component : "")
{
}

plInstallGenerator::~plInstallGenerator()
{
}

namespace {

const char* InstallTypeWord(int type)
{
  switch (type) {
    case plTarget::EXECUTABLE:
      return "EXECUTABLE";
    case plTarget::STATIC_LIBRARY:
      return "STATIC_LIBRARY";
    case plTarget::SHARED_LIBRARY:
      return "SHARED_LIBRARY";
    case plTarget::MODULE_LIBRARY:
      return "MODULE";
    case plTarget::INSTALL_PROGRAMS:
      return "PROGRAM";
    case plTarget::INSTALL_DIRECTORY:
      return "DIRECTORY";
    default:
      return "FILE";
  }
}

} // namespace

void plInstallGenerator::AddInstallRule(
  std::ostream& os, int type, std::vector<std::string> const& files,
  bool optional, const char* permissionsFile, const char* permissionsDir,
  const char* rename, const char* literalArgs,
  plScriptGeneratorIndent const& indent)
{
  std::string dest = this->GetInstallDestination();
  bool hasRename = rename && *rename;
  os << indent;
  if (plsys::SystemTools::FileIsFullPath(dest.c_str())) {
    // The packager learns which files go to absolute places.
    os << "list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES\n";
    os << indent << " \"";
    const char* sep = "";
    for (std::string const& file : files) {
      std::string name =
        hasRename ? rename : plsys::SystemTools::GetFilenameName(file);
      os << sep << dest << "/" << Escape(name);
      sep = ";";
    }
    os << "\")\n";
    os << indent;
  }
  os << "FILE(INSTALL DESTINATION \"" << dest << "\" TYPE "
     << InstallTypeWord(type);
  if (optional) {
    os << " OPTIONAL";
  }
  if (permissionsFile && *permissionsFile) {
    os << " PERMISSIONS" << permissionsFile;
  }
  if (permissionsDir && *permissionsDir) {
    os << " DIR_PERMISSIONS" << permissionsDir;
  }
  if (hasRename) {
    os << " RENAME " << Quote(rename);
  }
  os << " FILES";
  bool hasLiteral = literalArgs && *literalArgs;
  if (files.size() == 1) {
    os << " " << Quote(files[0]);
    if (hasLiteral) {
      os << literalArgs;
    }
    os << ")\n";
    return;
  }
  for (std::string const& file : files) {
    os << "\n" << indent << "  " << Quote(file);
  }
  os << "\n" << indent << " ";
  if (hasLiteral) {
    os << literalArgs;
  } else {
    os << " ";
  }
  os << ")\n";
}

std::string plInstallGenerator::CreateComponentTest(const char* component)
{
  std::string result = "NOT PLIMO_INSTALL_COMPONENT OR "
                       "\"${PLIMO_INSTALL_COMPONENT}\" STREQUAL ";
  result += Quote(component ? component : "");
  return result;
}

void plInstallGenerator::GenerateScript(std::ostream& os)
{
  std::string componentTest = CreateComponentTest(this->Component.c_str());
  os << "IF(" << componentTest << ")\n";
  this->GenerateScriptConfigs(os, plScriptGeneratorIndent(2));
  os << "ENDIF(" << componentTest << ")\n\n";
}

std::string plInstallGenerator::GetInstallDestination() const
{
  if (this->Destination.empty() ||
      plsys::SystemTools::FileIsFullPath(this->Destination.c_str())) {
    return Escape(this->Destination);
  }
  return "${PLIMO_INSTALL_PREFIX}/" + Escape(this->Destination);
}
