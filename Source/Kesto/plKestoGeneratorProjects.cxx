// Staging of project installs: each listed build tree is built to its
// preinstall target, then its install script runs in a nested driver, once
// per component.
#include "Kesto/plKestoGenerator.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Kesto/plKestoAbsoluteDestinationGuard.h"
#include "Language/plListFileCache.h"
#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The driver, plain generator and directory state one component's install
// script runs in; destroyed local generator first.
class NestedDriver
{
public:
  // Everything defined in this driver ends with it, so the prefix, component or build type set for
  // one install script cannot reach the next. The owner is handed to the progress callback and
  // must outlive this object.
  explicit NestedDriver(plKestoGenerator* owner)
    : Driver(new plimo)
  {
    this->Driver->AddPlimoPaths();
    this->Driver->SetProgressCallback(plKestoGeneratorProgress, owner);
    this->Global.reset(new plGlobalGenerator);
    this->Global->SetPlimoInstance(this->Driver.get());
    this->Local.reset(this->Global->CreateLocalGenerator());
  }
  ~NestedDriver()
  {
    // The resets keep this order whatever the order of the members below: local generator, then
    // global, and the driver last, after the destructor body.
    this->Local.reset();
    this->Global.reset();
  }
  plMakefile* GetMakefile() const { return this->Local->GetMakefile(); }

private:
  std::unique_ptr<plimo> Driver;
  std::unique_ptr<plGlobalGenerator> Global;
  std::unique_ptr<plLocalGenerator> Local;
};

// True for the test that opens an install rule of an install script,
// IF(NOT PLIMO_INSTALL_COMPONENT OR "${PLIMO_INSTALL_COMPONENT}" STREQUAL
// "<component>").
bool IsComponentTest(plListFileFunction const& call)
{
  // The fourth word is the unexpanded reference itself, so the match has to be made on the parsed
  // text, before expansion. The sixth argument, the component's name, is left to the caller.
  static const char* const words[] = { "NOT", "PLIMO_INSTALL_COMPONENT", "OR",
                                       "${PLIMO_INSTALL_COMPONENT}",
                                       "STREQUAL" };
  if (plsys::SystemTools::LowerCase(call.Name) != "if" ||
      call.Arguments.size() != 6) {
    return false;
  }
  for (std::size_t i = 0; i < 5; ++i) {
    if (call.Arguments[i].Value != words[i]) {
      return false;
    }
  }
  return true;
}

// Appends the components the install script names, each once, in their
// order, and those of the scripts of the subdirectories it includes.
void AddInstallComponents(std::string const& script, plMakefile& expander,
                          std::set<std::string>& read,
                          std::vector<std::string>& components)
{
  plListFile file;
  // The path enters the set before parsing, so scripts that include each other cannot recurse
  // without end. A script that fails to parse adds no names.
  if (!read.insert(script).second || !file.ParseFile(script.c_str(), false)) {
    return;
  }
  // An included path is followed if it ends in this name of 20 characters. For
  // "/b/sub/plimo_install.plimo", 26 characters long, the comparison starts at index 6. Requiring
  // a longer path keeps the subtraction from wrapping.
  const std::string name = "/plimo_install.plimo";
  for (plListFileFunction const& call : file.Functions) {
    // In both cases the wanted text is the last argument: the path of an include, the component of
    // a test. No condition is evaluated, so an include inside an IF block is followed too.
    bool include = plsys::SystemTools::LowerCase(call.Name) == "include" &&
      call.Arguments.size() == 1;
    if (!include && !IsComponentTest(call)) {
      continue;
    }
    std::vector<std::string> value;
    // Variables take their values from the expander, not from the script, whose own SET calls are
    // not run here. An argument that expands to nothing or to several values is skipped.
    expander.ExpandArguments({ call.Arguments.back() }, value);
    if (value.size() != 1) {
      continue;
    }
    std::string const& text = value.front();
    if (!include) {
      if (std::find(components.begin(), components.end(), text) ==
          components.end()) {
        components.push_back(text);
      }
    } else if (text.size() > name.size() &&
               text.compare(text.size() - name.size(), name.size(), name) ==
                 0) {
      AddInstallComponents(text, expander, read, components);
    }
  }
}

} // namespace

std::string plKestoGenerator::ProjectInstallPrefix(std::string const& dir)
{
  // The string starts empty, so a lookup that writes nothing yields an empty prefix.
  std::string prefix;
  plCacheManager::ReadValue(dir.c_str(), "PLIMO_INSTALL_PREFIX", prefix);
  return prefix;
}

std::string plKestoGenerator::DestDirInstallPrefix(std::string const& dir)
{
  // The option wins whenever it is set, even to an empty string; the prefix in the cache of the
  // build tree is the fallback for an unset option.
  const char* prefix = this->GetOption("KESTO_INSTALL_PREFIX");
  return prefix ? std::string(prefix) : ProjectInstallPrefix(dir);
}

std::string plKestoGenerator::FullStagingDirectory(std::string const& dir)
{
  // Collapsing drops a trailing slash, which is put back if the caller gave one: "/s/lib/" becomes
  // "/s/lib" and then "/s/lib/" again. The second test keeps "/" from becoming "//".
  std::string full = plsys::SystemTools::CollapseFullPath(dir.c_str());
  if (!dir.empty() && dir.back() == '/' && full.back() != '/') {
    full += '/';
  }
  return full;
}

// Returns 1 on success, also when no projects are listed, and 0 at the first entry that fails. The
// absolute destination files of all entries gather in one string, which is stored as an option
// after the last entry succeeds.
int plKestoGenerator::InstallProjectViaInstallPlimoProjects(
  bool destDirMode, const std::string& root)
{
  const char* projects = this->GetOption("KESTO_INSTALL_PLIMO_PROJECTS");
  const char* generator = this->GetOption("KESTO_PLIMO_GENERATOR");
  std::string absoluteFiles;
  if (!projects || !*projects) {
    // Cleared so that a value from an earlier run does not pass for the result of this one.
    this->SetOption("KESTO_ABSOLUTE_DESTINATION_FILES", "");
    return 1;
  }
  if (!generator) {
    plKestoLogger(MSG_ERROR,
                  "KESTO_INSTALL_PLIMO_PROJECTS is specified, but "
                  "KESTO_PLIMO_GENERATOR is not. KESTO_PLIMO_GENERATOR is "
                  "required to install the project.");
    return 0;
  }
  std::vector<std::string> items;
  plSystemTools::ExpandListArgument(projects, items);
  for (std::size_t i = 0; i < items.size(); i += 4) {
    // The length is tested entry by entry. With 6 items the entry at 0 is installed, and the error
    // comes at 4, where 8 exceeds 6.
    if (i + 4 > items.size()) {
      plKestoLogger(MSG_ERROR,
                    "Not enough items on list: KESTO_INSTALL_PLIMO_PROJECTS. "
                    "KESTO_INSTALL_PLIMO_PROJECTS should hold quadruplet of "
                    "install directory, install project name, install "
                    "component, and install subdirectory.");
      return 0;
    }
    if (!this->InstallPlimoProject(items, i, destDirMode, root,
                                   absoluteFiles)) {
      return 0;
    }
  }
  this->SetOption("KESTO_ABSOLUTE_DESTINATION_FILES", absoluteFiles.c_str());
  return 1;
}

// One entry: build directory, project name, install component and the
// install subdirectory, which has no effect.
int plKestoGenerator::InstallPlimoProject(const std::vector<std::string>& items,
                                          std::size_t first, bool destDirMode,
                                          const std::string& root,
                                          std::string& absoluteFiles)
{
  std::string const& buildDir = items[first];
  std::string const& project = items[first + 1];
  std::string const& installComponent = items[first + 2];

  std::vector<std::string> components;
  std::string listOption;
  bool byComponent = false;
  bool supports = this->SupportsComponentInstallation();
  bool monolithic = this->IsSet("KESTO_MONOLITHIC_INSTALL");
  // A monolithic install, or a generator without component support, ignores the component list and
  // runs the entry's component once, straight under the root.
  if (supports && !monolithic) {
    // The option names use the upper-case component: "Runtime" reads KESTO_RUNTIME_INSTALL_TYPES
    // and KESTO_COMPONENTS_RUNTIME.
    std::string upper = plsys::SystemTools::UpperCase(installComponent);
    std::string typesOption = "KESTO_" + upper + "_INSTALL_TYPES";
    const char* types = this->GetOption(typesOption.c_str());
    if (types && *types) {
      std::vector<std::string> names;
      plSystemTools::ExpandListArgument(types, names);
      for (std::string const& name : names) {
        this->GetInstallationType(project.c_str(), name.c_str());
      }
    }
    listOption = "KESTO_COMPONENTS_" + upper;
    const char* list = this->GetOption(listOption.c_str());
    if (list && *list) {
      plSystemTools::ExpandListArgument(list, components);
      for (std::string const& name : components) {
        this->GetComponent(project.c_str(), name.c_str());
      }
      byComponent = true;
    }
  }
  // Without a list the entry's own component is the single one to run. It may be "ALL", which
  // InstallPlimoComponent treats as no restriction.
  if (components.empty()) {
    components.push_back(installComponent);
  }

  const char* configValue = this->GetOption("KESTO_BUILD_CONFIG");
  // The value is copied because the component runs set options while configArg is still in use. A
  // null configArg keeps an unset option distinct from an empty one.
  std::string config = configValue ? configValue : "";
  const char* configArg = configValue ? config.c_str() : nullptr;
  // Built once for the entry, ahead of the loop, since the install scripts of all its components
  // copy from the same build tree.
  if (!this->RunPreinstall(buildDir, project, configArg)) {
    return 0;
  }
  plKestoLogger(MSG_OUTPUT, "- Install project: " << project);
  for (std::string const& component : components) {
    if (!this->InstallPlimoComponent(buildDir, component, byComponent,
                                     destDirMode, root, configArg,
                                     absoluteFiles)) {
      return 0;
    }
  }
  if (byComponent) {
    this->WarnOfLeftOutComponents(buildDir, listOption, components);
  }
  return 1;
}

// The packages hold the components of the list alone: each other one the
// install scripts name is told by its name.  Nothing of it runs: its
// install code may act outside the staging tree, and its manifest in the
// build tree is the real install's.
void plKestoGenerator::WarnOfLeftOutComponents(
  const std::string& buildDir, const std::string& listOption,
  const std::vector<std::string>& listed)
{
  std::vector<std::string> named;
  std::set<std::string> read;
  AddInstallComponents(buildDir + "/plimo_install.plimo", *this->OptionStore,
                       read, named);
  // If the scripts name a, b and c and the list holds a and b, one warning is given, for c. The
  // result of the install does not change.
  for (std::string const& component : named) {
    if (std::find(listed.begin(), listed.end(), component) == listed.end()) {
      plKestoLogger(MSG_WARNING, listOption << " leaves out the component \""
                      << ShownName(component)
                      << "\": what it installs is in no package");
    }
  }
}

int plKestoGenerator::RunPreinstall(const std::string& buildDir,
                                    const std::string& project,
                                    const char* config)
{
  std::string name = this->OptionStore->GetSafeDefinition(
    "KESTO_PLIMO_GENERATOR");
  std::unique_ptr<plGlobalGenerator> gg(
    this->OptionStore->GetPlimoInstance()->CreateGlobalGenerator(
      name.c_str()));
  if (!gg) {
    plKestoLogger(MSG_ERROR,
                  "Cannot create generator named by KESTO_PLIMO_GENERATOR: "
                    << name);
    return 0;
  }
  // This setting is static and is not restored here, so it stays in force after the generator is
  // gone.
  plSystemTools::s_ForceUnixPaths = gg->GetForceUnixPaths();
  const char* target = gg->GetPreinstallTargetName();
  // A generator without such a target has nothing to build first, which counts as success.
  if (!target) {
    return 1;
  }
  // Must come before PLIMO_MAKE_PROGRAM is read, as the search works on the same option store.
  gg->FindMakeProgram(this->OptionStore);
  const char* make = this->OptionStore->GetDefinition("PLIMO_MAKE_PROGRAM");
  if (plSystemTools::IsOff(make)) {
    plKestoLogger(MSG_ERROR,
                  "Cannot find a make program for the preinstall target of: "
                    << project);
    return 0;
  }
  std::string command = gg->GenerateBuildCommand(
    make, project.c_str(), nullptr, target, config, false, false);
  plKestoLogger(MSG_DEBUG, "- Install command: " << command);
  plKestoLogger(MSG_OUTPUT, "- Run preinstall target for: " << project);
  std::string output;
  // Starts as a failure, so success needs both a command that ran and an exit code of 0 written by
  // it.
  int retVal = 1;
  // The build tree is the user's: it is built under the user's mask.
  unsigned long stagingMask =
    plsys::SystemTools::SetFileCreationMask(this->CallerMask);
  bool ran = plSystemTools::RunSingleCommand(command.c_str(), &output, &retVal,
                                             buildDir.c_str(),
                                             this->VerboseChildOutput, 0);
  // Restored ahead of the result test, so that both ways out, and the log file written below, are
  // back under the staging mask.
  plsys::SystemTools::SetFileCreationMask(stagingMask);
  if (ran && retVal == 0) {
    return 1;
  }
  std::string logFile =
    this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY");
  logFile += "/PreinstallOutput.log";
  plGeneratedFileStream log(logFile.c_str());
  log << "# Run command: " << command << std::endl
      << "# Directory: " << buildDir << std::endl
      << "# Output:" << std::endl
      << output << std::endl;
  plKestoLogger(MSG_ERROR, "Problem running install command: "
                  << command << "\nPlease check " << logFile
                  << " for errors");
  return 0;
}

// Runs one component's install script in either of two layouts. Take root "/s", component "lib"
// from a list and prefix "/usr". With DESTDIR, the environment gets "/s/lib" and the script's
// prefix is "/usr"; without it, the script's prefix is "/s/lib/usr". Both create "/s/lib/usr"
// before the script runs.
int plKestoGenerator::InstallPlimoComponent(
  const std::string& buildDir, const std::string& component, bool byComponent,
  bool destDirMode, const std::string& root, const char* config,
  std::string& absoluteFiles)
{
  std::string dir = root;
  if (byComponent) {
    plKestoLogger(MSG_OUTPUT, "-   Install component: " << component);
  }
  NestedDriver nested(this);
  plMakefile* mf = nested.GetMakefile();
  if (byComponent) {
    dir += "/" + component;
  }
  if (!destDirMode) {
    const char* prefix = this->GetPackagingInstallPrefix();
    dir += prefix ? prefix : "";
  }
  if (destDirMode) {
    // This has to precede DestDirInstallPrefix, which reads KESTO_INSTALL_PREFIX. The new value
    // remains set for later components.
    if (plSystemTools::IsInternallyOn(this->GetOption("KESTO_SET_DESTDIR"))) {
      this->SetOption("KESTO_INSTALL_PREFIX",
                      this->GetOption("KESTO_PACKAGING_INSTALL_PREFIX"));
    }
    std::string prefix = this->DestDirInstallPrefix(buildDir);
    mf->AddDefinition("PLIMO_INSTALL_PREFIX", prefix.c_str());
    plKestoLogger(MSG_DEBUG, "- Using DESTDIR + KESTO_INSTALL_PREFIX... "
                             "(mf->AddDefinition)");
    plKestoLogger(MSG_DEBUG, "- Setting PLIMO_INSTALL_PREFIX to '" << prefix
                                                                   << "'");
    // A slash is added for a relative or empty prefix: "usr" and "/usr" both give dir + "/usr".
    std::string create = !prefix.empty() && prefix[0] == '/'
      ? dir + prefix
      : dir + "/" + prefix;
    // Tested before DESTDIR is set and the directory is made, so a refused path leaves no trace on
    // disk.
    if (!this->IsInsideStagingRoot(create)) {
      return 0;
    }
    // The nested script learns its staging directory through the process environment, so this is
    // set again for each component, whose directory may differ.
    std::string destDir = "DESTDIR=" + dir;
    plsys::SystemTools::PutEnv(destDir.c_str());
    plKestoLogger(MSG_DEBUG, "- Creating directory: '" << create << "'");
    if (!plsys::SystemTools::MakeDirectory(create.c_str())) {
      plKestoLogger(MSG_ERROR, "Problem creating temporary directory: "
                      << create);
      return 0;
    }
    this->PrefixFolders.push_back(
      plsys::SystemTools::CollapseFullPath(create.c_str()));
  } else {
    // Made absolute before it becomes the script's prefix, so the prefix does not depend on the
    // working directory.
    dir = FullStagingDirectory(dir);
    mf->AddDefinition("PLIMO_INSTALL_PREFIX", dir.c_str());
    if (!this->IsInsideStagingRoot(dir)) {
      return 0;
    }
    if (!plsys::SystemTools::MakeDirectory(dir.c_str())) {
      plKestoLogger(MSG_ERROR, "Problem creating temporary directory: "
                      << dir);
      return 0;
    }
    this->PrefixFolders.push_back(
      plsys::SystemTools::CollapseFullPath(dir.c_str()));
    plKestoLogger(MSG_DEBUG, "- Using non-DESTDIR install... "
                             "(mf->AddDefinition)");
    plKestoLogger(MSG_DEBUG, "- Setting PLIMO_INSTALL_PREFIX to '" << dir
                                                                   << "'");
  }
  // With a null or empty configuration BUILD_TYPE stays undefined in the nested driver.
  if (config && *config) {
    mf->AddDefinition("BUILD_TYPE", config);
  }
  // For "ALL", in any case, the variable stays undefined. The first half of the test in the
  // install rules, NOT PLIMO_INSTALL_COMPONENT, then holds, and the rules of every component run.
  if (plsys::SystemTools::LowerCase(component) != "all") {
    mf->AddDefinition("PLIMO_INSTALL_COMPONENT", component.c_str());
  }
  if (!plSystemTools::IsOff(this->GetOption("KESTO_STRIP_FILES"))) {
    mf->AddDefinition("PLIMO_INSTALL_DO_STRIP", "1");
  }
  // Declared after the nested driver, so it is destroyed first, while the makefile it was given
  // still exists. It spans the script run below and is needed without DESTDIR alone, where nothing
  // redirects an absolute destination into the staging tree.
  std::unique_ptr<plKestoAbsoluteDestinationGuard> guard;
  if (!destDirMode) {
    guard.reset(
      new plKestoAbsoluteDestinationGuard(mf, this->LogSink, this->Removals));
    if (!guard->Start(dir, root, ProjectInstallPrefix(buildDir))) {
      return 0;
    }
  }
  // file(INSTALL) refuses every path outside it.
  mf->AddDefinition("KESTO_STAGING_ROOT", root.c_str());
  std::string script = buildDir + "/plimo_install.plimo";
  // Runs the script; the definitions above must be in place by now, as the script reads them while
  // it executes.
  bool read = mf->ReadListFile(nullptr, script.c_str(), nullptr, true);
  // Gathered before the result is judged. The string is shared by all components and entries, so
  // "/etc/a" followed by "/etc/b" becomes "/etc/a;/etc/b".
  if (const char* files = mf->GetDefinition("KESTO_ABSOLUTE_DESTINATION_FILES")) {
    if (!absoluteFiles.empty()) {
      absoluteFiles += ";";
    }
    absoluteFiles += files;
    plKestoLogger(MSG_DEBUG, "Got some ABSOLUTE DESTINATION FILES: "
                    << absoluteFiles);
  }
  // The error flag is shared by the whole process: an error reported during the script fails the
  // component even if the script was read to its end, and so does one left set from before.
  return plSystemTools::GetErrorFlag() || !read ? 0 : 1;
}
