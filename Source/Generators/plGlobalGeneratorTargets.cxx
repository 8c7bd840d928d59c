// The reserved targets every directory of a generated tree offers.
#include "Generators/plGlobalGenerator.h"

#include "Driver/plimo.h"
#include "Generators/plBuildTreeFiles.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plCustomCommandLines.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

namespace {

// Makes the reserved targets from the state of the top directory.
class ReservedTargets
{
public:
  ReservedTargets(plGlobalGenerator* gg, plGlobalGenerator::TargetMap* map)
    : GG(gg)
    , Map(map)
    , Makefile(gg->GetLocalGenerators()[0]->GetMakefile())
    , CfgDir(gg->GetPlimoCFGInitDirectory())
    , RealConfigDir(CfgDir && *CfgDir && CfgDir[0] != '.')
    , Command(Makefile->GetRequiredDefinition("PLIMO_COMMAND"))
    , BinaryDir(Makefile->GetStartOutputDirectory())
  {
  }

  void Package();
  void PackageSource();
  void Test();
  void EditCache();
  void RebuildCache();
  void ListInstallComponents();
  void Install();

private:
  void Add(const char* name, const char* message,
           plCustomCommandLine const& line,
           std::vector<std::string> const& depends = {},
           const char* workingDir = nullptr)
  {
    plCustomCommandLines lines;
    lines.push_back(line);
    (*this->Map)[name] = this->GG->CreateGlobalTarget(name, message, &lines,
                                                      depends, workingDir);
  }
  // The preinstall target, else "all" unless the variable turns it off.
  std::vector<std::string> AllDepends(const char* skipVar) const
  {
    std::vector<std::string> depends;
    if (const char* preinstall = this->GG->GetPreinstallTargetName()) {
      depends.push_back(preinstall);
    } else {
      const char* noall = this->Makefile->GetDefinition(skipVar);
      if (!noall || plSystemTools::IsOff(noall)) {
        depends.push_back(this->GG->GetAllTargetName());
      }
    }
    return depends;
  }

  plGlobalGenerator* GG;
  plGlobalGenerator::TargetMap* Map;
  plMakefile* Makefile;
  const char* CfgDir;
  bool RealConfigDir; // each configuration builds in a directory of its own
  std::string Command;
  std::string BinaryDir;
};

// The package targets run in the top binary directory.
void ReservedTargets::Package()
{
  const char* kesto = this->GG->GetPlimoInstance()->GetKestoCommand();
  std::string config = this->BinaryDir + "/KestoConfig.plimo";
  if (!plsys::SystemTools::FileExists(config.c_str())) {
    return;
  }
  plCustomCommandLine line;
  line.push_back(kesto);
  if (this->RealConfigDir) {
    line.push_back("-C");
    line.push_back(this->CfgDir);
  }
  line.push_back("--config");
  line.push_back("./KestoConfig.plimo");
  this->Add(this->GG->GetPackageTargetName(), "Run Kesto packaging tool...",
            line, this->AllDepends("PLIMO_SKIP_PACKAGE_ALL_DEPENDENCY"),
            this->BinaryDir.c_str());
}

void ReservedTargets::PackageSource()
{
  const char* name = this->GG->GetPackageSourceTargetName();
  std::string config = this->BinaryDir + "/KestoSourceConfig.plimo";
  if (!name || !plsys::SystemTools::FileExists(config.c_str())) {
    return;
  }
  // An in-source tree: the source package leaves out what the build wrote.
  if (this->BinaryDir == this->Makefile->GetHomeDirectory()) {
    plBuildTreeFiles(this->GG).Write(this->BinaryDir +
                                     "/PlimoFiles/BuildTreeFiles.plimo");
  }
  plCustomCommandLine line;
  line.push_back(this->GG->GetPlimoInstance()->GetKestoCommand());
  line.push_back("--config");
  line.push_back("./KestoSourceConfig.plimo");
  this->Add(name, "Run Kesto packaging tool for source...", line, {},
            this->BinaryDir.c_str());
}

void ReservedTargets::Test()
{
  if (!this->Makefile->IsOn("PLIMO_TESTING_ENABLED")) {
    return;
  }
  plCustomCommandLine line;
  line.push_back(this->GG->GetPlimoInstance()->GetVardoCommand());
  line.push_back("--force-new-vardo-process");
  if (this->RealConfigDir) {
    line.push_back("-C");
    line.push_back(this->CfgDir);
  } else {
    line.push_back("$(ARGS)");
  }
  this->Add(this->GG->GetTestTargetName(), "Running tests...", line);
}

void ReservedTargets::EditCache()
{
  const char* name = this->GG->GetEditCacheTargetName();
  if (!name) {
    return;
  }
  plCustomCommandLine line;
  if (const char* edit = this->Makefile->GetDefinition("PLIMO_EDIT_COMMAND")) {
    line.push_back(edit);
    line.push_back("-H$(PLIMO_SOURCE_DIR)");
    line.push_back("-B$(PLIMO_BINARY_DIR)");
    this->Add(name, "Running Plimo cache editor...", line);
  } else {
    line.push_back(this->Command);
    line.push_back("-i");
    line.push_back(".");
    this->Add(name, "Running interactive Plimo command-line interface...",
              line);
  }
}

void ReservedTargets::RebuildCache()
{
  const char* name = this->GG->GetRebuildCacheTargetName();
  if (!name) {
    return;
  }
  plCustomCommandLine line;
  line.push_back(this->Command);
  line.push_back("-H$(PLIMO_SOURCE_DIR)");
  line.push_back("-B$(PLIMO_BINARY_DIR)");
  this->Add(name, "Running Plimo to regenerate build system...", line);
}

// Running it only prints the message.
void ReservedTargets::ListInstallComponents()
{
  if (this->RealConfigDir) {
    return;
  }
  std::set<std::string> const& components = *this->GG->GetInstallComponents();
  std::string message;
  if (components.empty()) {
    message = "Only default component available";
  } else {
    message = "Available install components are:";
    for (std::string const& component : components) {
      message += " \"" + component + "\"";
    }
  }
  plCustomCommandLines noLines;
  (*this->Map)["list_install_components"] = this->GG->CreateGlobalTarget(
    "list_install_components", message.c_str(), &noLines, {}, nullptr);
}

void ReservedTargets::Install()
{
  std::vector<std::string> depends =
    this->AllDepends("PLIMO_SKIP_INSTALL_ALL_DEPENDENCY");
  plCustomCommandLine line;
  // A project that builds this program installs itself with what it built.
  line.push_back(this->Makefile->GetDefinition("Plimo_BINARY_DIR")
                   ? "plimo"
                   : this->Command);
  if (this->RealConfigDir) {
    std::string cfgArg = "-DBUILD_TYPE=";
    cfgArg += this->Makefile->GetSafeDefinition("PLIMO_CFG_INTDIR");
    line.push_back(cfgArg);
  }
  line.push_back("-P");
  line.push_back("plimo_install.plimo");
  this->Add(this->GG->GetInstallTargetName(), "Install the project...", line,
            depends);

  // The variants insert their switch right after the program word.
  plCustomCommandLine variant = line;
  if (const char* local = this->GG->GetInstallLocalTargetName()) {
    variant.insert(variant.begin() + 1, "-DPLIMO_INSTALL_LOCAL_ONLY=1");
    this->Add(local, "Installing only the local directory...", variant,
              depends);
  }
  const char* strip = this->GG->GetInstallStripTargetName();
  if (strip && this->Makefile->IsSet("PLIMO_STRIP")) {
    variant = line;
    variant.insert(variant.begin() + 1, "-DPLIMO_INSTALL_DO_STRIP=1");
    this->Add(strip, "Installing the project stripped...", variant, depends);
  }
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
  ReservedTargets reserved(this, targets);
  reserved.Package();
  reserved.PackageSource();
  reserved.Test();
  reserved.EditCache();
  reserved.RebuildCache();
  if (this->InstallTargetEnabled) {
    reserved.ListInstallComponents();
    reserved.Install();
  }
}
