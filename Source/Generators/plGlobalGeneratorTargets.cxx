// The reserved targets every directory of a generated tree offers.
#include "Generators/plGlobalGenerator.h"

#include "Driver/plimo.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plCustomCommandLines.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

namespace {

plCustomCommandLines OneLine(plCustomCommandLine const& line)
{
  plCustomCommandLines lines;
  lines.push_back(line);
  return lines;
}

} // namespace

const char* plGlobalGenerator::GetPredefinedTargetsFolder()
{
  const char* prop =
    this->PlimoInstance->GetProperty("PREDEFINED_TARGETS_FOLDER");
  return prop ? prop : "PlimoPredefinedTargets";
}

bool plGlobalGenerator::UseFolderProperty()
{
  const char* prop = this->PlimoInstance->GetProperty("USE_FOLDERS");
  return prop && plSystemTools::IsOn(prop);
}

plTarget plGlobalGenerator::CreateGlobalTarget(
  const char* name, const char* message,
  const plCustomCommandLines* commandLines, std::vector<std::string> depends,
  const char* workingDirectory)
{
  plTarget target;
  target.GetProperties().SetPlimoInstance(this->PlimoInstance);
  target.SetType(plTarget::GLOBAL_TARGET, name);
  target.SetProperty("EXCLUDE_FROM_ALL", "TRUE");

  std::vector<std::string> noOutputs;
  std::vector<std::string> noDepends;
  plCustomCommand cc(nullptr, noOutputs, noDepends, *commandLines, nullptr,
                     workingDirectory);
  target.GetPostBuildCommands().push_back(cc);
  target.SetProperty("EchoString", message);
  for (std::string const& dep : depends) {
    target.AddUtility(dep.c_str());
  }
  if (this->UseFolderProperty()) {
    target.SetProperty("FOLDER", this->GetPredefinedTargetsFolder());
  }
  return target;
}

void plGlobalGenerator::CreateDefaultGlobalTargets(TargetMap* targets)
{
  plMakefile* mf = this->LocalGenerators[0]->GetMakefile();
  const char* cmakeCfgIntDir = this->GetPlimoCFGInitDirectory();
  bool realConfigDir =
    cmakeCfgIntDir && *cmakeCfgIntDir && cmakeCfgIntDir[0] != '.';
  std::string cmakeCommand = mf->GetRequiredDefinition("PLIMO_COMMAND");
  std::string binaryDir = mf->GetStartOutputDirectory();
  std::vector<std::string> noDepends;

  // The package targets run in the top binary directory.
  const char* kesto = this->PlimoInstance->GetKestoCommand();
  std::string configFile = binaryDir + "/KestoConfig.plimo";
  if (plsys::SystemTools::FileExists(configFile.c_str())) {
    plCustomCommandLine line;
    line.push_back(kesto);
    if (realConfigDir) {
      line.push_back("-C");
      line.push_back(cmakeCfgIntDir);
    }
    line.push_back("--config");
    line.push_back("./KestoConfig.plimo");
    std::vector<std::string> depends;
    if (const char* preinstall = this->GetPreinstallTargetName()) {
      depends.push_back(preinstall);
    } else {
      const char* noall =
        mf->GetDefinition("PLIMO_SKIP_PACKAGE_ALL_DEPENDENCY");
      if (!noall || plSystemTools::IsOff(noall)) {
        depends.push_back(this->GetAllTargetName());
      }
    }
    plCustomCommandLines lines = OneLine(line);
    (*targets)[this->GetPackageTargetName()] = this->CreateGlobalTarget(
      this->GetPackageTargetName(), "Run Kesto packaging tool...", &lines,
      depends, binaryDir.c_str());
  }

  const char* packageSourceTargetName = this->GetPackageSourceTargetName();
  configFile = binaryDir + "/KestoSourceConfig.plimo";
  if (packageSourceTargetName &&
      plsys::SystemTools::FileExists(configFile.c_str())) {
    plCustomCommandLine line;
    line.push_back(kesto);
    line.push_back("--config");
    line.push_back("./KestoSourceConfig.plimo");
    line.push_back(configFile);
    plCustomCommandLines lines = OneLine(line);
    (*targets)[packageSourceTargetName] = this->CreateGlobalTarget(
      packageSourceTargetName, "Run Kesto packaging tool for source...",
      &lines, noDepends, binaryDir.c_str());
  }

  if (mf->IsOn("PLIMO_TESTING_ENABLED")) {
    plCustomCommandLine line;
    line.push_back(this->PlimoInstance->GetVardoCommand());
    line.push_back("--force-new-vardo-process");
    if (realConfigDir) {
      line.push_back("-C");
      line.push_back(cmakeCfgIntDir);
    } else {
      line.push_back("$(ARGS)");
    }
    plCustomCommandLines lines = OneLine(line);
    (*targets)[this->GetTestTargetName()] =
      this->CreateGlobalTarget(this->GetTestTargetName(), "Running tests...",
                               &lines, noDepends, nullptr);
  }

  if (const char* editCacheTargetName = this->GetEditCacheTargetName()) {
    plCustomCommandLine line;
    const char* editCommand = mf->GetDefinition("PLIMO_EDIT_COMMAND");
    const char* message;
    if (editCommand) {
      line.push_back(editCommand);
      line.push_back("-H$(PLIMO_SOURCE_DIR)");
      line.push_back("-B$(PLIMO_BINARY_DIR)");
      message = "Running Plimo cache editor...";
    } else {
      line.push_back(cmakeCommand);
      line.push_back("-i");
      line.push_back(".");
      message = "Running interactive Plimo command-line interface...";
    }
    plCustomCommandLines lines = OneLine(line);
    (*targets)[editCacheTargetName] = this->CreateGlobalTarget(
      editCacheTargetName, message, &lines, noDepends, nullptr);
  }

  if (const char* rebuildCacheTargetName = this->GetRebuildCacheTargetName()) {
    plCustomCommandLine line;
    line.push_back(cmakeCommand);
    line.push_back("-H$(PLIMO_SOURCE_DIR)");
    line.push_back("-B$(PLIMO_BINARY_DIR)");
    plCustomCommandLines lines = OneLine(line);
    (*targets)[rebuildCacheTargetName] = this->CreateGlobalTarget(
      rebuildCacheTargetName, "Running Plimo to regenerate build system...",
      &lines, noDepends, nullptr);
  }

  if (!this->InstallTargetEnabled) {
    return;
  }
  if (!realConfigDir) {
    std::string message;
    if (this->InstallComponents.empty()) {
      message = "Only default component available";
    } else {
      message = "Available install components are:";
      for (std::string const& component : this->InstallComponents) {
        message += " \"" + component + "\"";
      }
    }
    plCustomCommandLines noLines;
    (*targets)["list_install_components"] = this->CreateGlobalTarget(
      "list_install_components", message.c_str(), &noLines, noDepends,
      nullptr);
  }

  std::vector<std::string> depends;
  if (const char* preinstall = this->GetPreinstallTargetName()) {
    depends.push_back(preinstall);
  } else {
    const char* noall = mf->GetDefinition("PLIMO_SKIP_INSTALL_ALL_DEPENDENCY");
    if (!noall || plSystemTools::IsOff(noall)) {
      depends.push_back(this->GetAllTargetName());
    }
  }
  plCustomCommandLine installLine;
  // A project that builds this program installs itself with what it built.
  installLine.push_back(mf->GetDefinition("Plimo_BINARY_DIR") ? "plimo"
                                                              : cmakeCommand);
  if (realConfigDir) {
    std::string cfgArg = "-DBUILD_TYPE=";
    cfgArg += mf->GetSafeDefinition("PLIMO_CFG_INTDIR");
    installLine.push_back(cfgArg);
  }
  installLine.push_back("-P");
  installLine.push_back("plimo_install.plimo");
  plCustomCommandLines lines = OneLine(installLine);
  (*targets)[this->GetInstallTargetName()] =
    this->CreateGlobalTarget(this->GetInstallTargetName(),
                             "Install the project...", &lines, depends,
                             nullptr);

  // The two variants insert their switch right after the program word.
  auto addInstallVariant = [&](const char* name, const char* define,
                               const char* message) {
    plCustomCommandLine line = installLine;
    line.insert(line.begin() + 1, define);
    plCustomCommandLines variantLines = OneLine(line);
    (*targets)[name] =
      this->CreateGlobalTarget(name, message, &variantLines, depends, nullptr);
  };
  if (const char* installLocal = this->GetInstallLocalTargetName()) {
    addInstallVariant(installLocal, "-DPLIMO_INSTALL_LOCAL_ONLY=1",
                      "Installing only the local directory...");
  }
  const char* installStrip = this->GetInstallStripTargetName();
  if (installStrip && mf->IsSet("PLIMO_STRIP")) {
    addInstallVariant(installStrip, "-DPLIMO_INSTALL_DO_STRIP=1",
                      "Installing the project stripped...");
  }
}
