#include "Generators/plInstallFilesGenerator.h"

#include "Model/plTarget.h"

plInstallFilesGenerator::plInstallFilesGenerator(
  std::vector<std::string> const& files, const char* dest, bool programs,
  const char* filePermissions, std::vector<std::string> const& configurations,
  const char* component, const char* rename, bool optional)
  : plInstallGenerator(dest, configurations, component)
  , Files(files)
  , Programs(programs)
  , FilePermissions(filePermissions)
  , Rename(rename)
  , Optional(optional)
{
}

plInstallFilesGenerator::~plInstallFilesGenerator()
{
}

void plInstallFilesGenerator::GenerateScriptActions(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  this->AddInstallRule(
    os, this->Programs ? plTarget::INSTALL_PROGRAMS : plTarget::INSTALL_FILES,
    this->Files, this->Optional, this->FilePermissions.c_str(), nullptr,
    this->Rename.c_str(), nullptr, indent);
}
