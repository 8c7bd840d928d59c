/*
 * Keeps the arguments of a directory install rule and hands them to the inherited AddInstallRule
 * when the script is generated.
 */
#include "Generators/plInstallDirectoryGenerator.h"

#include "Model/plTarget.h"

// The base takes destination, configurations and component; the remaining texts and the directory
// list are copied into members, so the caller's need not outlive this call.
plInstallDirectoryGenerator::plInstallDirectoryGenerator(
  std::vector<std::string> const& dirs, const char* dest,
  const char* filePermissions, const char* dirPermissions,
  std::vector<std::string> const& configurations, const char* component,
  const char* literalArgs, bool optional)
  : plInstallGenerator(dest, configurations, component)
  , Directories(dirs)
  , FilePermissions(filePermissions)
  , DirPermissions(dirPermissions)
  , LiteralArguments(literalArgs)
  , Optional(optional)
{
}

plInstallDirectoryGenerator::~plInstallDirectoryGenerator()
{
}

void plInstallDirectoryGenerator::GenerateScriptActions(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  this->AddInstallRule(os, plTarget::INSTALL_DIRECTORY, this->Directories,
                       this->Optional, this->FilePermissions.c_str(),
                       this->DirPermissions.c_str(), nullptr,
                       this->LiteralArguments.c_str(), indent);
}
