/*
 * Gathers paths into a sorted set while the constructor walks the local generators, then writes
 * the set out as one list variable. Each directory contributes fixed script names, its configured
 * files, its custom command outputs and the files of its targets in each configuration. The
 * install manifests are added once, for the top directory.
 */
#include "Generators/plBuildTreeFiles.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"

#include <vector>

plBuildTreeFiles::plBuildTreeFiles(plGlobalGenerator* gg)
{
  for (auto const& lg : gg->GetLocalGenerators()) {
    this->AddDirectory(lg.get());
  }
  // At least one local generator must exist here, as the first one's makefile supplies the top
  // directory.
  std::string top =
    gg->GetLocalGenerators()[0]->GetMakefile()->GetHomeOutputDirectory();
  this->Add(top, "install_manifest.txt");
  for (std::string const& component : *gg->GetInstallComponents()) {
    this->Add(top, "install_manifest_" + component + ".txt");
  }
}

void plBuildTreeFiles::AddDirectory(plLocalGenerator* lg)
{
  plMakefile* mf = lg->GetMakefile();
  std::string dir = mf->GetStartOutputDirectory();
  for (const char* name :
       { "Makefile", "plimo_install.plimo", "VardoTestfile.plimo" }) {
    this->Add(dir, name);
  }
  for (std::string const& file : mf->GetConfiguredFiles()) {
    this->Files.insert(file);
  }
  for (auto const& source : mf->GetSourceFiles()) {
    if (const plCustomCommand* cc = source->GetCustomCommand()) {
      // Outputs go in as they stand, without the directory prefix that Add puts before a name.
      this->Files.insert(cc->GetOutputs().begin(), cc->GetOutputs().end());
    }
  }
  std::vector<std::string> configs;
  const char* config = mf->GetConfigurations(configs, false);
  // With no list of configurations, the single returned name is used, or an empty one for null, so
  // each target is still visited once.
  if (configs.empty()) {
    configs.push_back(config ? config : "");
  }
  for (auto& entry : mf->GetTargets()) {
    for (std::string const& c : configs) {
      this->AddTarget(entry.second, c.c_str());
    }
  }
}

void plBuildTreeFiles::AddTarget(plTarget& target, const char* config)
{
  std::string name, soName, realName, impName, pdbName;
  switch (target.GetType()) {
    case plTarget::EXECUTABLE:
      target.GetExecutableNames(name, realName, impName, pdbName, config);
      break;
    case plTarget::STATIC_LIBRARY:
    case plTarget::SHARED_LIBRARY:
    case plTarget::MODULE_LIBRARY:
      target.GetLibraryNames(name, soName, realName, impName, pdbName,
                             config);
      break;
    default:
      return;
  }
  std::string dir = target.GetDirectory(config);
  // An executable leaves soName empty, and Add skips empty names. Where two names are equal, the
  // set keeps one path.
  for (std::string const* file : { &name, &soName, &realName }) {
    this->Add(dir, *file);
  }
  // The import library may live in another directory than the other files, so its directory is
  // asked for separately.
  this->Add(target.GetDirectory(config, true), impName);
}

void plBuildTreeFiles::Add(std::string const& dir, std::string const& name)
{
  if (!name.empty()) {
    this->Files.insert(dir + "/" + name);
  }
}

bool plBuildTreeFiles::Write(std::string const& file) const
{
  plGeneratedFileStream out(file.c_str());
  out.SetCopyIfDifferent(true);
  out << "# The files the generation writes into this build tree and those\n"
      << "# its build writes there.\n"
      << "set(PLIMO_BUILD_TREE_FILES\n";
  for (std::string const& path : this->Files) {
    out << "  " << plLocalGenerator::EscapeForPlimo(path.c_str()) << "\n";
  }
  out << "  )\n";
  out.Close();
  return !out.WriteFailed();
}
