/*
 * Runs one find_package call: it parses the words, publishes the request as <Name>_FIND_*
 * variables, and tries a search module before falling back to a package configuration file.
 * ParseFindArguments fills the members that the later steps read, and its keywords can rule out
 * the module step. HandlePackageMode tries the remembered directory first and the prefix search
 * second, then reads the accepted file and publishes the results. After a successful parse, both
 * modes finish in AppendSuccessInformation, which records the outcome in global properties and
 * puts the <Name>_FIND_* variables back.
 */
#include "Commands/plFindPackageCommand.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Language/plVariableWatch.h"
#include "System/plSystemTools.h"

#include "ostra/RegularExpression.h"

#include <cstdio>
#include <sstream>

namespace {

// Reports a read of an undefined upper-case variable that version 1.6
// would have set.
void plFindPackageNeedBackwardsCompatibility(const std::string& variable,
                                             int access_type, void*,
                                             const char*, const plMakefile*)
{
  if (access_type != plVariableWatch::UNKNOWN_READ_ACCESS) {
    return;
  }
  std::string message = "An attempt was made to access a variable: ";
  message += variable;
  message +=
    " that has not been defined. This variable is created by the "
    "FIND_PACKAGE command. Plimo version 1.6 always converted the "
    "variable name to upper-case, but this behavior is no longer the "
    "case.  To fix this you might need to set the cache value of "
    "PLIMO_BACKWARDS_COMPATIBILITY to 1.6 or less.  If you are writing a "
    "Plimo listfile, you should change the variable reference to use "
    "the case of the argument to FIND_PACKAGE.";
  plSystemTools::Error(message.c_str());
}

// ORDER STATES: the sections a value word of find_package belongs to.
enum Doing
{
  // A plain word met in this state can only be the version.
  DoingNone,
  DoingComponents,
  DoingNames,
  DoingPaths,
  DoingHints,
  DoingPathSuffixes,
  DoingConfigs
};

} // namespace

plFindPackageCommand::plFindPackageCommand()
  : VersionMajor(0)
  , VersionMinor(0)
  , VersionPatch(0)
  , VersionTweak(0)
  , VersionCount(0)
  , VersionExact(false)
  , VersionFoundMajor(0)
  , VersionFoundMinor(0)
  , VersionFoundPatch(0)
  , VersionFoundTweak(0)
  , VersionFoundCount(0)
  , Quiet(false)
  , Required(false)
  , UpperCaseCompatibility(false)
  , NoModule(false)
  , NoRegistry(false)
  , NoBuilds(false)
  , DebugMode(false)
  , UseLib64Paths(false)
  , PolicyScope(true)
{
  this->PlimoPathName = "PACKAGE";
}

bool plFindPackageCommand::InitialPass(std::vector<std::string> const& args,
                                       plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  this->DebugMode = this->Makefile->IsOn("PLIMO_FIND_DEBUG_MODE");
  this->UseLib64Paths = this->Makefile->PlatformIs64Bit() &&
    this->Makefile->GetPlimoInstance()->GetPropertyAsBool(
      "FIND_LIBRARY_USE_LIB64_PATHS");
  this->LibraryArchitecture =
    this->Makefile->GetSafeDefinition("PLIMO_LIBRARY_ARCHITECTURE");
  this->SelectDefaultRootPathMode();
  this->SelectDefaultMacMode();
  // Must be set before parsing, which builds the <Name>_FIND_REQUIRED_<component> variables from
  // it.
  this->Name = args[0];
  // Set before parsing because keywords can only turn it off.
  this->UpperCaseCompatibility =
    this->Makefile->GetLocalGenerator()->NeedBackwardsCompatibility(1, 6);
  // Every directory is also searched without a suffix.
  this->SearchPathSuffixes.push_back("");

  std::string components;
  if (!this->ParseFindArguments(args, components)) {
    return false;
  }
  // Comes before the version is inherited below, so an EXACT given without a version in a nested
  // call is dropped and the outer call's own EXACT setting applies instead.
  if (this->Version.empty() && this->VersionExact) {
    this->VersionExact = false;
    this->Makefile->IssueMessage(plimo::AUTHOR_WARNING,
                                 "Ignoring EXACT since no version is "
                                 "requested.");
  }
  // A nested call inside the package's own search module takes over the
  // version that the outer call asked for.
  if (this->Version.empty() &&
      this->Makefile->IsOn((this->Name + "_FIND_MODULE").c_str())) {
    this->Version = this->Makefile->GetSafeDefinition(
      (this->Name + "_FIND_VERSION").c_str());
    this->VersionExact = this->Makefile->IsOn(
      (this->Name + "_FIND_VERSION_EXACT").c_str());
  }
  if (!this->Version.empty()) {
    unsigned int parts[4] = { 0, 0, 0, 0 };
    // "2.8" gives a count of 2 and the parts 2, 8, 0, 0. The accepted characters also allow words
    // such as "..", where nothing is converted and the count stays 0.
    int n = sscanf(this->Version.c_str(), "%u.%u.%u.%u", &parts[0],
                   &parts[1], &parts[2], &parts[3]);
    this->VersionCount = n > 0 ? static_cast<unsigned int>(n) : 0;
    this->VersionMajor = parts[0];
    this->VersionMinor = parts[1];
    this->VersionPatch = parts[2];
    this->VersionTweak = parts[3];
  }
  // Needs the final version, inherited or given, and its parsed parts, and must run before a
  // module or configuration file reads these variables.
  this->SetModuleVariables(components);

  if (!this->NoModule) {
    bool found = false;
    bool result = this->FindModule(found);
    // Here found means that a module file exists, not that the package was found. Once a module
    // has been run, its verdict stands and no configuration file is searched for; only a missing
    // module leads on to package mode.
    if (!result || found) {
      this->AppendSuccessInformation();
      return result;
    }
  }

  this->DirVariable = this->Name + "_DIR";
  if (this->Names.empty()) {
    this->Names.push_back(this->Name);
  }
  // Without CONFIGS, each name gives two candidates: Foo yields FooConfig.plimo and
  // foo-config.plimo. Names given with NAMES replace the package name here, but the result
  // variables still use the package name.
  if (this->Configs.empty()) {
    for (std::string const& n : this->Names) {
      this->Configs.push_back(n + "Config.plimo");
      this->Configs.push_back(plsys::SystemTools::LowerCase(n) +
                              "-config.plimo");
    }
  }
  // The ignored paths are rerooted before they go into the set, so the set holds the paths in
  // their rerooted form.
  std::vector<std::string> ignored;
  this->GetIgnoredPaths(ignored);
  this->RerootPaths(ignored);
  this->IgnoredPaths.clear();
  this->IgnoredPaths.insert(ignored.begin(), ignored.end());

  bool result = this->HandlePackageMode();
  this->AppendSuccessInformation();
  return result;
}

// Looks the word up in the table first and then offers it to the base class. On a match it applies
// the side effects and moves doing to the section that the next plain words belong to; otherwise
// doing is unchanged and the caller treats the word as a value.
bool plFindPackageCommand::ApplyKeyword(std::string const& word, int& doing)
{
  // ORDER KEYWORDS: flag effects, then the section that follows.
  struct Keyword
  {
    const char* Word;
    // Null for a keyword that sets no flag of its own.
    bool plFindPackageCommand::*Flag;
    // When false, the keyword belongs to package mode only, and using it skips the search module
    // as NO_MODULE does. PATHS is one such keyword, QUIET is not.
    bool KeepsModule;
    // When false, using the keyword turns off the 1.6 upper-case handling for this call.
    bool KeepsUpperCase;
    int Next;
  };
  static const Keyword keywords[] = {
    { "QUIET", &plFindPackageCommand::Quiet, true, true, DoingNone },
    { "EXACT", &plFindPackageCommand::VersionExact, true, false, DoingNone },
    { "NO_MODULE", &plFindPackageCommand::NoModule, false, true, DoingNone },
    { "REQUIRED", &plFindPackageCommand::Required, true, true,
      DoingComponents },
    { "COMPONENTS", nullptr, true, false, DoingComponents },
    { "NAMES", nullptr, false, false, DoingNames },
    { "PATHS", nullptr, false, false, DoingPaths },
    { "HINTS", nullptr, false, false, DoingHints },
    { "PATH_SUFFIXES", nullptr, false, false, DoingPathSuffixes },
    { "CONFIGS", nullptr, false, false, DoingConfigs },
    { "NO_POLICY_SCOPE", nullptr, true, false, DoingNone },
    { "NO_PLIMO_PACKAGE_REGISTRY", &plFindPackageCommand::NoRegistry, false,
      false, DoingNone },
    { "NO_PLIMO_BUILDS_PATH", &plFindPackageCommand::NoBuilds, false, false,
      DoingNone },
  };
  for (Keyword const& k : keywords) {
    if (word == k.Word) {
      if (k.Flag) {
        this->*k.Flag = true;
      }
      if (!k.KeepsModule) {
        this->NoModule = true;
      }
      if (!k.KeepsUpperCase) {
        this->UpperCaseCompatibility = false;
      }
      // The table can only set flags to true, and this one has to be cleared.
      if (word == "NO_POLICY_SCOPE") {
        this->PolicyScope = false;
      }
      doing = k.Next;
      return true;
    }
  }
  // An option shared with the other find commands also selects package mode and closes the open
  // section.
  if (this->CheckCommonArgument(word)) {
    this->NoModule = true;
    this->UpperCaseCompatibility = false;
    doing = DoingNone;
    return true;
  }
  return false;
}

bool plFindPackageCommand::ParseFindArguments(
  std::vector<std::string> const& args, std::string& components)
{
  // Digits and dots only; the numbers themselves are taken apart later in InitialPass.
  plsys::RegularExpression version("^[0-9.]+$");
  bool haveVersion = false;
  const char* separator = "";
  int doing = DoingNone;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    // Keywords are tested before values in every section, so a component or path spelled like a
    // keyword is read as the keyword.
    if (this->ApplyKeyword(arg, doing)) {
      continue;
    }
    switch (doing) {
      case DoingComponents:
        // Components a and b define <Name>_FIND_REQUIRED_a and <Name>_FIND_REQUIRED_b, and the
        // list becomes "a;b".
        this->AddFindDefinition(this->Name + "_FIND_REQUIRED_" + arg, "1");
        components += separator;
        components += arg;
        separator = ";";
        break;
      case DoingNames:
        this->Names.push_back(arg);
        break;
      case DoingPaths:
        this->AddUserPath(arg, this->UserGuessPaths);
        break;
      case DoingHints:
        this->AddUserPath(arg, this->UserHintsPaths);
        break;
      case DoingPathSuffixes:
        this->AddPathSuffix(arg);
        break;
      case DoingConfigs:
        if (!this->CheckConfigName(arg)) {
          return false;
        }
        this->Configs.push_back(arg);
        break;
      default:
        // The version may follow a keyword that opens no section, as in Foo QUIET 1.2, but only
        // one is accepted. In Foo REQUIRED 1.2 the number never gets here, because REQUIRED opens
        // the component section and 1.2 becomes a component.
        if (haveVersion || !version.find(arg)) {
          this->SetError("called with invalid argument \"" + arg + "\"");
          return false;
        }
        haveVersion = true;
        this->Version = arg;
        break;
    }
  }
  return true;
}

bool plFindPackageCommand::CheckConfigName(std::string const& name)
{
  // The names are joined to searched directories later, so no directory part or drive colon may
  // appear. Only the last extension counts: Foo.plimo passes and Foo.plimo.in fails.
  if (name.find_first_of(":/\\") != std::string::npos ||
      plsys::SystemTools::GetFilenameLastExtension(name) != ".plimo") {
    this->SetError("given CONFIGS option followed by invalid file name \"" +
                   name +
                   "\".  The names given must be file names without a path "
                   "and with a \".plimo\" extension.");
    return false;
  }
  return true;
}

void plFindPackageCommand::SetModuleVariables(std::string const& components)
{
  std::string prefix = this->Name + "_FIND_";
  // Defined even when no component was given, so an outer call's list does not show through in a
  // nested call.
  this->AddFindDefinition(prefix + "COMPONENTS", components.c_str());
  if (this->Quiet) {
    this->AddFindDefinition(prefix + "QUIETLY", "1");
  }
  if (this->Required) {
    this->AddFindDefinition(prefix + "REQUIRED", "1");
  }
  // Parts that were not given are written as 0, and VERSION_COUNT tells them apart: "2" and "2.0"
  // both have minor 0, but their counts are 1 and 2.
  if (!this->Version.empty()) {
    this->AddFindDefinition(prefix + "VERSION", this->Version.c_str());
    this->AddFindDefinition(prefix + "VERSION_MAJOR",
                            Decimal(this->VersionMajor).c_str());
    this->AddFindDefinition(prefix + "VERSION_MINOR",
                            Decimal(this->VersionMinor).c_str());
    this->AddFindDefinition(prefix + "VERSION_PATCH",
                            Decimal(this->VersionPatch).c_str());
    this->AddFindDefinition(prefix + "VERSION_TWEAK",
                            Decimal(this->VersionTweak).c_str());
    this->AddFindDefinition(prefix + "VERSION_COUNT",
                            Decimal(this->VersionCount).c_str());
    this->AddFindDefinition(prefix + "VERSION_EXACT",
                            this->VersionExact ? "1" : "0");
  }
}

void plFindPackageCommand::AddFindDefinition(std::string const& var,
                                             const char* value)
{
  // The first definition in the call saves the state from before the call,
  // so that a repeated component is put back as well.
  if (this->SavedDefinitions.find(var) == this->SavedDefinitions.end()) {
    // The new entry starts with Exists false, so a variable that was undefined needs no further
    // step and is removed again by RestoreFindDefinitions. The old value is copied before
    // AddDefinition below replaces it.
    OriginalDef& od = this->SavedDefinitions[var];
    if (const char* old = this->Makefile->GetDefinition(var.c_str())) {
      od.Exists = true;
      od.Value = old;
    }
  }
  this->Makefile->AddDefinition(var.c_str(), value);
}

void plFindPackageCommand::RestoreFindDefinitions()
{
  for (auto const& saved : this->SavedDefinitions) {
    // Exists keeps a variable that was defined as empty apart from one that was not defined: the
    // first is set to empty again, the second is removed.
    if (saved.second.Exists) {
      this->Makefile->AddDefinition(saved.first.c_str(),
                                    saved.second.Value.c_str());
    } else {
      this->Makefile->RemoveDefinition(saved.first.c_str());
    }
  }
}

// Reports two things separately: found tells whether a module file exists, and the return value
// whether reading it worked. A missing module gives found false and returns true, which lets
// InitialPass go on to package mode.
bool plFindPackageCommand::FindModule(bool& found)
{
  std::string module = "Find" + this->Name + ".plimo";
  std::string path = this->Makefile->GetModulesFile(module.c_str());
  found = !path.empty();
  if (!found) {
    return true;
  }
  // Marks that the package's module is running. InitialPass of a nested call for the same name
  // tests it to inherit the version, so it must cover exactly the reading of the module and is
  // removed even when that fails.
  std::string var = this->Name + "_FIND_MODULE";
  this->Makefile->AddDefinition(var.c_str(), "1");
  bool result = this->ReadListFile(path.c_str(), WithPolicyScope);
  this->Makefile->RemoveDefinition(var.c_str());
  return result;
}

bool plFindPackageCommand::ReadListFile(const char* path,
                                        PolicyScopeRule psr)
{
  // Either NO_POLICY_SCOPE on the call or the caller's own choice is enough to read the file
  // without a policy scope.
  bool noPolicyScope = !this->PolicyScope || psr == WithoutPolicyScope;
  if (this->Makefile->ReadListFile(this->Makefile->GetCurrentListFile(),
                                   path, nullptr, noPolicyScope)) {
    return true;
  }
  this->SetError(std::string("Error reading Plimo code from \"") + path +
                 "\".");
  return false;
}

// Finds, reads and publishes in that order. Only an accepted file that cannot be read makes the
// call fail; a package that is not found produces a message at most and still returns true.
bool plFindPackageCommand::HandlePackageMode()
{
  this->ConsideredConfigs.clear();
  std::string upperDir = plsys::SystemTools::UpperCase(this->Name) + "_DIR";
  std::string upperFound =
    plsys::SystemTools::UpperCase(this->Name) + "_FOUND";
  // For an all-capitals name such as FOO both spellings are the same variable, so there is nothing
  // to copy and nothing to watch.
  if (upperDir == this->DirVariable) {
    this->UpperCaseCompatibility = false;
  }
  std::string def =
    this->Makefile->GetSafeDefinition(this->DirVariable.c_str());
  // A value set under the old upper-case name is taken over only when the variable in the
  // package's own case holds nothing usable: for Foo, FOO_DIR fills in Foo_DIR.
  if (this->UpperCaseCompatibility && plSystemTools::IsOff(def.c_str())) {
    std::string upper = this->Makefile->GetSafeDefinition(upperDir.c_str());
    if (!plSystemTools::IsOff(upper.c_str())) {
      this->Makefile->AddDefinition(this->DirVariable.c_str(), upper.c_str());
      def = this->Makefile->GetSafeDefinition(this->DirVariable.c_str());
    }
  }

  bool fileFound = false;
  if (!plSystemTools::IsOff(def.c_str())) {
    fileFound = this->FindConfigInDir(def);
    def = this->Makefile->GetSafeDefinition(this->DirVariable.c_str());
  }
  // A remembered directory that no longer holds an acceptable file does not end the search. The
  // full search runs and stores its own result in the cache.
  if (plSystemTools::IsOff(def.c_str()) || !fileFound) {
    fileFound = this->FindConfig();
  }
  if (fileFound && this->FileFound.empty()) {
    this->Makefile->IssueMessage(plimo::INTERNAL_ERROR,
                                 "fileFound is true but FileFound is empty!");
    fileFound = false;
  }

  // result is the outcome of the command and found that of the package. An unreadable file makes
  // both false, while a package without any file leaves result true.
  bool result = true;
  bool found = false;
  if (fileFound) {
    // The configuration file may override the version variables.
    this->StoreVersionFound();
    if (this->ReadListFile(this->FileFound.c_str(), WithPolicyScope)) {
      found = true;
    } else {
      result = false;
    }
  }
  // QUIET silences the message only for an optional package; with REQUIRED it is issued
  // regardless.
  if (!fileFound && (!this->Quiet || this->Required)) {
    this->ReportNotFound();
  }
  // Runs after the configuration file was read, so this value replaces a <Name>_FOUND that the
  // file set itself.
  this->StoreConfigResults(found);

  // Copies the final values, so it has to follow the search and StoreConfigResults: for Foo,
  // FOO_DIR and FOO_FOUND repeat Foo_DIR and Foo_FOUND.
  if (this->UpperCaseCompatibility) {
    this->Makefile->AddDefinition(
      upperDir.c_str(),
      this->Makefile->GetDefinition(this->DirVariable.c_str()));
    this->Makefile->AddDefinition(
      upperFound.c_str(),
      this->Makefile->GetDefinition((this->Name + "_FOUND").c_str()));
  }
  if (upperDir != this->DirVariable) {
    plVariableWatch* watch = this->Makefile->GetVariableWatch();
    // With the upper-case copy defined, reading it is legitimate and a watch from an earlier call
    // is taken away. Otherwise the watch explains the change of case to whoever reads the
    // undefined name.
    if (this->UpperCaseCompatibility) {
      watch->RemoveWatch(upperDir, plFindPackageNeedBackwardsCompatibility);
    } else {
      watch->AddWatch(upperDir, plFindPackageNeedBackwardsCompatibility);
    }
  }

  // Two parallel lists: the version at a position belongs to the file at the same position. They
  // are defined even when empty, which replaces the lists of an earlier call for this package.
  std::string configs;
  std::string versions;
  const char* sep = "";
  for (ConfigFileInfo const& info : this->ConsideredConfigs) {
    configs += sep + info.FileName;
    versions += sep + info.Version;
    sep = ";";
  }
  this->Makefile->AddDefinition((this->Name + "_CONSIDERED_CONFIGS").c_str(),
                                configs.c_str());
  this->Makefile->AddDefinition((this->Name + "_CONSIDERED_VERSIONS").c_str(),
                                versions.c_str());
  return result;
}

bool plFindPackageCommand::FindConfigInDir(std::string const& def)
{
  std::string dir = def;
  plsys::SystemTools::ConvertToUnixSlashes(dir);
  // A relative <Name>_DIR is taken from the directory now being processed.
  if (!plsys::SystemTools::FileIsFullPath(dir.c_str())) {
    dir = std::string(this->Makefile->GetCurrentDirectory()) + "/" + dir;
  }
  // FindConfigFile writes every path it tries into its output, so a local takes them and FileFound
  // changes only on success.
  std::string file;
  if (this->FindConfigFile(dir, file)) {
    this->FileFound = file;
    return true;
  }
  return false;
}

void plFindPackageCommand::StoreConfigResults(bool found)
{
  std::string foundVar = this->Name + "_FOUND";
  this->Makefile->AddDefinition(foundVar.c_str(), found ? "1" : "0");
  std::string fileVar = this->Name + "_CONFIG";
  if (found) {
    this->Makefile->AddDefinition(fileVar.c_str(), this->FileFound.c_str());
  } else {
    // Removed so that a path from an earlier successful call does not outlive a failed one.
    this->Makefile->RemoveDefinition(fileVar.c_str());
  }
}

void plFindPackageCommand::ReportNotFound()
{
  std::ostringstream e;
  // Records here mean that files turned up but their versions were not accepted, so the message
  // lists them. Without records, no candidate got as far as a version check, and the message
  // explains where to point the search.
  if (!this->ConsideredConfigs.empty()) {
    e << "Could not find a configuration file for package \"" << this->Name
      << "\" that "
      << (this->VersionExact ? "exactly matches" : "is compatible with")
      << " requested version \"" << this->Version << "\".\n"
      << "The following configuration files were considered but not "
         "accepted:\n";
    for (ConfigFileInfo const& info : this->ConsideredConfigs) {
      e << "  " << info.FileName << ", version: " << info.Version << "\n";
    }
  } else {
    e << "Could not find ";
    // The module is mentioned only if this call was allowed to look for one.
    if (!this->NoModule) {
      e << "module Find" << this->Name << ".plimo or ";
    }
    e << "a configuration file for package " << this->Name << ".\n";
    if (!this->NoModule) {
      e << "Adjust PLIMO_MODULE_PATH to find Find" << this->Name
        << ".plimo or set ";
    } else {
      e << "Set ";
    }
    e << this->DirVariable
      << " to the directory containing a Plimo configuration file for "
      << this->Name << ".  ";
    if (this->Configs.size() == 1) {
      e << "The file will be called " << this->Configs[0];
    } else {
      e << "The file will have one of the following names:\n";
      for (std::string const& config : this->Configs) {
        e << "  " << config << "\n";
      }
    }
  }
  // Only REQUIRED turns the message into a fatal error.
  this->Makefile->IssueMessage(
    this->Required ? plimo::FATAL_ERROR : plimo::WARNING, e.str());
}

// Runs one pass over all prefixes for each layout, in the order set by the framework and
// application bundle options, and stops at the first pass that succeeds. The layout therefore
// outranks the prefix: with frameworks first, a framework under the last prefix beats a plain file
// under the first.
bool plFindPackageCommand::FindConfig()
{
  // Fills SearchPaths, which every pass below walks.
  this->ComputePrefixes();
  bool found = false;
  if (this->SearchFrameworkFirst || this->SearchFrameworkOnly) {
    found = this->FindFrameworkConfig();
  }
  if (!found && (this->SearchAppBundleFirst || this->SearchAppBundleOnly)) {
    found = this->FindAppBundleConfig();
  }
  // Either "only" option leaves out the ordinary layouts altogether.
  if (!found && !(this->SearchFrameworkOnly || this->SearchAppBundleOnly)) {
    found = this->FindPrefixedConfig();
  }
  if (!found && this->SearchFrameworkLast) {
    found = this->FindFrameworkConfig();
  }
  if (!found && this->SearchAppBundleLast) {
    found = this->FindAppBundleConfig();
  }
  // The directory is cached rather than the file: /opt/foo/FooConfig.plimo is stored as /opt/foo.
  // A failure is stored too, as <Name>_DIR-NOTFOUND.
  std::string dir = found
    ? plsys::SystemTools::GetFilenamePath(this->FileFound)
    : this->DirVariable + "-NOTFOUND";
  std::string help =
    "The directory containing a Plimo configuration file for " + this->Name +
    ".";
  this->Makefile->AddCacheDefinition(this->DirVariable.c_str(), dir.c_str(),
                                     help.c_str(), plCacheManager::PATH,
                                     true);
  return found;
}

bool plFindPackageCommand::FindPrefixedConfig()
{
  // The order of SearchPaths is the order of preference, since the first prefix with an accepted
  // file ends the pass.
  for (std::string const& prefix : this->SearchPaths) {
    if (this->SearchPrefix(prefix)) {
      return true;
    }
  }
  return false;
}

bool plFindPackageCommand::FindFrameworkConfig()
{
  for (std::string const& prefix : this->SearchPaths) {
    if (this->SearchFrameworkPrefix(prefix)) {
      return true;
    }
  }
  return false;
}

bool plFindPackageCommand::FindAppBundleConfig()
{
  for (std::string const& prefix : this->SearchPaths) {
    if (this->SearchAppBundlePrefix(prefix)) {
      return true;
    }
  }
  return false;
}

// Adds the package to a semicolon list kept on the plimo instance, where it builds up over many
// calls. A name already listed is not added again.
void plFindPackageCommand::AppendToProperty(const char* name)
{
  plimo* cm = this->Makefile->GetPlimoInstance();
  std::string value;
  const char* old = cm->GetProperty(name);
  if (old && *old) {
    value = old;
    std::vector<std::string> items;
    plSystemTools::ExpandListArgument(value, items);
    bool listed = false;
    for (std::string const& item : items) {
      // Whole items are compared, so Foo is still added to a list that holds only FooBar.
      listed = listed || item == this->Name;
    }
    if (!listed) {
      value += ";" + this->Name;
    }
  } else {
    value = this->Name;
  }
  cm->SetProperty(name, value.c_str());
}

void plFindPackageCommand::AppendSuccessInformation()
{
  std::string found = this->Name + "_FOUND";
  std::string upperFound =
    plsys::SystemTools::UpperCase(this->Name) + "_FOUND";
  // A search module may report success under either spelling, so Foo_FOUND and FOO_FOUND both
  // count.
  bool isFound = this->Makefile->IsOn(found.c_str()) ||
    this->Makefile->IsOn(upperFound.c_str());
  if (isFound) {
    this->AppendToProperty("PACKAGES_FOUND");
    if (!this->Quiet) {
      this->AppendToProperty("ENABLED_FEATURES");
    }
  } else {
    this->AppendToProperty("PACKAGES_NOT_FOUND");
    if (!this->Quiet) {
      this->AppendToProperty("DISABLED_FEATURES");
    }
  }
  // Gives "== 1.2" with EXACT, ">= 1.2" without, and an empty text when no version was asked for,
  // which overwrites the requirement of an earlier call.
  std::string required;
  if (!this->Version.empty()) {
    required = (this->VersionExact ? "== " : ">= ") + this->Version;
  }
  std::string property = "_PLIMO_" + this->Name + "_REQUIRED_VERSION";
  this->Makefile->GetPlimoInstance()->SetProperty(property.c_str(),
                                                  required.c_str());
  // Has to wait until the module or configuration file has run, because those files read the
  // <Name>_FIND_* variables. Results such as <Name>_FOUND are not defined through
  // AddFindDefinition and so stay in place.
  this->RestoreFindDefinitions();
}
