// The build-model half of the directory state: targets, sources and tests.
#include "Language/plMakefile.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Model/plSourceFile.h"
#include "Model/plTest.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <cstring>
#include <sstream>

namespace {

// Names that may denote the same file agree up to their first dot.
std::string SourceIndexKey(const char* name)
{
  std::string key = name;
  return key.substr(0, key.find('.'));
}

} // namespace

void plMakefile::SetLocalGenerator(plLocalGenerator* lg)
{
  this->LocalGenerator = lg;
  this->AddSourceGroup("", "^.*$");
  this->AddSourceGroup(
    "Source Files",
    "\\.(C|M|c|c\\+\\+|cc|cpp|cxx|f|f90|for|fpp"
    "|ftn|m|mm|rc|def|r|odl|idl|hpj|bat)$");
  this->AddSourceGroup("Header Files",
                       "\\.(h|hh|h\\+\\+|hm|hpp|hxx|in|txx|inl)$");
  this->AddSourceGroup("Plimo Rules", "\\.rule$");
  this->AddSourceGroup("Resources", "\\.plist$");

  if (plimo* cm = this->GetPlimoInstance()) {
    this->WarnUnused = cm->GetWarnUnused();
    this->CheckSystemVars = cm->GetCheckSystemVars();
  }
}

// Targets ---------------------------------------------------------------------

plTarget* plMakefile::AddNewTarget(plTarget::TargetType type,
                                   const char* name)
{
  // A duplicate let through by the policy reuses the one target.
  auto it = this->Targets.try_emplace(name).first;
  plTarget& target = it->second;
  target.SetType(type, name);
  target.SetMakefile(this);
  this->LocalGenerator->GetGlobalGenerator()->AddTarget(*it);
  return &target;
}

plTarget* plMakefile::AddExecutable(const char* exeName,
                                    const std::vector<std::string>& srcs,
                                    bool excludeFromAll)
{
  plTarget* target = this->AddNewTarget(plTarget::EXECUTABLE, exeName);
  if (excludeFromAll) {
    target->SetProperty("EXCLUDE_FROM_ALL", "TRUE");
  }
  target->AddSources(srcs);
  this->AddGlobalLinkInformation(exeName, *target);
  return target;
}

void plMakefile::AddLibrary(const char* lname, plTarget::TargetType type,
                            const std::vector<std::string>& srcs,
                            bool excludeFromAll)
{
  if (type != plTarget::STATIC_LIBRARY && type != plTarget::SHARED_LIBRARY &&
      type != plTarget::MODULE_LIBRARY) {
    type = plTarget::STATIC_LIBRARY;
  }
  plTarget* target = this->AddNewTarget(type, lname);
  target->ClearDependencyInformation(*this, lname);
  if (excludeFromAll) {
    target->SetProperty("EXCLUDE_FROM_ALL", "TRUE");
  }
  target->AddSources(srcs);
  this->AddGlobalLinkInformation(lname, *target);
}

void plMakefile::AddGlobalLinkInformation(const char* name, plTarget& target)
{
  if (target.GetType() == plTarget::UTILITY ||
      target.GetType() == plTarget::GLOBAL_TARGET) {
    return;
  }
  for (std::string const& dir : this->LinkDirectories) {
    target.AddLinkDirectory(dir.c_str());
  }
  target.MergeLinkLibraries(*this, name, this->LinkLibraries);
}

plTarget* plMakefile::AddImportedTarget(const char* name,
                                        plTarget::TargetType type)
{
  std::unique_ptr<plTarget> target(new plTarget);
  target->SetType(type, name);
  target->SetMakefile(this);
  target->MarkAsImported();
  // An earlier target of that name stays owned and alive.
  this->ImportedTargets[name] = target.get();
  this->ImportedTargetsOwned.push_back(std::move(target));
  return this->ImportedTargetsOwned.back().get();
}

plTarget* plMakefile::FindTarget(const char* name)
{
  auto i = this->Targets.find(name);
  return i == this->Targets.end() ? nullptr : &i->second;
}

plTarget* plMakefile::FindTargetToUse(const char* name)
{
  auto imported = this->ImportedTargets.find(name);
  if (imported != this->ImportedTargets.end()) {
    return imported->second;
  }
  if (plTarget* t = this->FindTarget(name)) {
    return t;
  }
  if (!this->LocalGenerator || !this->LocalGenerator->GetGlobalGenerator()) {
    return nullptr;
  }
  return this->LocalGenerator->GetGlobalGenerator()->FindTarget(nullptr,
                                                                name);
}

namespace {

// Characters a target name cannot hold: make reads them as syntax in the
// rules, include lines and variable names written for the target ("$"
// expands, "#" starts a comment, "|" splits prerequisites, a trailing
// carriage return is dropped, "*", "?" and "[" are wildcards), the command
// parser of the link scripts splits at white space, and a backslash becomes
// a slash in the target's directory name.  Blanks are escaped where they
// are written.  A build directory below the top is written escaped in the
// rule lines, but the Makefiles also pass its rules to make as goals, where
// a "=" makes an assignment and a wildcard never matches the rule.
struct RuleNameCharacter
{
  char Character;
  const char* What;
  bool InDirectory;
};
const RuleNameCharacter RuleNameCharacters[] = {
  { ':', "a \":\"", false },
  { ';', "a \";\"", false },
  { '=', "a \"=\"", true },
  { '%', "a \"%\"", false },
  { '$', "a \"$\"", false },
  { '#', "a \"#\"", false },
  { '|', "a \"|\"", false },
  { '\\', "a backslash", false },
  { '\n', "a line break", true },
  { '\r', "a carriage return", false },
  { '\t', "a tab", true },
  { '\v', "a vertical tab", false },
  { '\f', "a form feed", false },
  { '*', "a \"*\"", true },
  { '?', "a \"?\"", true },
  { '[', "a \"[\"", true },
};

RuleNameCharacter const* RuleNameCharacterOf(char c)
{
  for (RuleNameCharacter const& r : RuleNameCharacters) {
    if (c == r.Character) {
      return &r;
    }
  }
  return nullptr;
}

// The first character of the name that a rule name of this kind cannot
// hold, or null.
RuleNameCharacter const* FindRuleNameCharacter(std::string const& name,
                                               bool directory)
{
  for (char c : name) {
    RuleNameCharacter const* r = RuleNameCharacterOf(c);
    if (r && (r->InDirectory || !directory)) {
      return r;
    }
  }
  return nullptr;
}

// The names make gives a meaning of its own as targets, and the suffix
// the generated Makefiles declare (its rule would be a suffix rule).
const char* const MakeSpecialTargets[] = {
  ".PHONY",        ".SUFFIXES",       ".DEFAULT",
  ".PRECIOUS",     ".INTERMEDIATE",   ".NOTINTERMEDIATE",
  ".SECONDARY",    ".SECONDEXPANSION", ".DELETE_ON_ERROR",
  ".IGNORE",       ".LOW_RESOLUTION_TIME", ".SILENT",
  ".EXPORT_ALL_VARIABLES", ".NOTPARALLEL", ".ONESHELL",
  ".POSIX",        ".WAIT",           ".hpux_make_needs_suffix_list",
};

} // namespace

bool plMakefile::EnforceRuleName(std::string const& name, std::string& msg)
{
  // The target's file would be its build directory or the one above.
  if (name == "." || name == "..") {
    msg = "called with target name \"" + name +
      "\" naming a directory.  Make cannot read it as the name of a rule.";
    return false;
  }
  for (const char* special : MakeSpecialTargets) {
    if (name == special) {
      msg = "called with target name \"" + name +
        "\" naming a special target of make.  Make cannot read it as the "
        "name of a rule.";
      return false;
    }
  }
  if (RuleNameCharacter const* r = FindRuleNameCharacter(name, false)) {
    msg = "called with target name \"" + name + "\" containing " + r->What +
      ".  Make cannot read it as the name of a rule.";
    return false;
  }
  return true;
}

bool plMakefile::EnforceRuleDirectory(std::string const& binPath,
                                      std::string& msg) const
{
  // As the rules of the Makefiles name it: from the top build directory.
  std::string dir = plsys::SystemTools::CollapseFullPath(binPath.c_str());
  std::string top = this->GetHomeOutputDirectory();
  if (plsys::SystemTools::LiesInside(dir, top, plsys::SystemTools::Textual)) {
    dir = dir.size() > top.size() ? dir.substr(top.size() + 1) : "";
  }
  std::string problem;
  std::string reference = plLocalGenerator::FindMakeVariableReference(dir);
  if (RuleNameCharacter const* r = FindRuleNameCharacter(dir, true)) {
    problem = std::string("containing ") + r->What;
  } else if (!reference.empty()) {
    // The rules keep a reference for make to expand.
    problem = "containing the make variable reference \"" + reference + "\"";
  } else if (!dir.empty() && dir[0] == '-') {
    // A goal of that form is an option of make.
    problem = "beginning with a \"-\"";
  } else if (!dir.empty() && strchr("\r\v\f", dir[0])) {
    // Make drops the white space that begins the name of a file it
    // includes.
    problem =
      std::string("beginning with ") + RuleNameCharacterOf(dir[0])->What;
  } else {
    return true;
  }
  msg = "called with build directory \"" + dir + "\" " + problem +
    ".  Make cannot read it as the name of a rule.";
  return false;
}

bool plMakefile::EnforceUniqueName(std::string const& name, std::string& msg,
                                   bool isCustom)
{
  plTarget* existing = this->FindTargetToUse(name.c_str());
  if (!existing) {
    return true;
  }
  if (existing->IsImported()) {
    std::ostringstream e;
    e << "cannot create target \"" << name
      << "\" because an imported target with the same name already exists.";
    msg = e.str();
    return false;
  }
  switch (this->GetPolicyStatus(plPolicies::PLP0002)) {
    case plPolicies::OLD:
      return true;
    case plPolicies::WARN:
      this->IssueMessage(
        plimo::AUTHOR_WARNING,
        this->GetPolicies()->GetPolicyWarning(plPolicies::PLP0002));
      return true;
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS:
      this->IssueMessage(
        plimo::FATAL_ERROR,
        this->GetPolicies()->GetRequiredPolicyError(plPolicies::PLP0002));
      return true;
    default:
      break;
  }

  // Custom targets of different directories may share a name on request.
  if (isCustom && existing->GetType() == plTarget::UTILITY &&
      this != existing->GetMakefile() &&
      this->GetPlimoInstance()->GetPropertyAsBool(
        "ALLOW_DUPLICATE_CUSTOM_TARGETS")) {
    return true;
  }

  std::ostringstream e;
  e << "cannot create target \"" << name
    << "\" because another target with the same name already exists.  "
    << "The existing target is ";
  switch (existing->GetType()) {
    case plTarget::EXECUTABLE:
      e << "an executable ";
      break;
    case plTarget::STATIC_LIBRARY:
      e << "a static library ";
      break;
    case plTarget::SHARED_LIBRARY:
      e << "a shared library ";
      break;
    case plTarget::MODULE_LIBRARY:
      e << "a module library ";
      break;
    case plTarget::UTILITY:
      e << "a custom target ";
      break;
    default:
      break;
  }
  e << "created in source directory \""
    << existing->GetMakefile()->GetCurrentDirectory() << "\".  "
    << "See documentation for policy PLP0002 for more details.";
  msg = e.str();
  return false;
}

bool plMakefile::EnforceUniqueDir(const char* srcPath, const char* binPath)
{
  plGlobalGenerator* gg = this->LocalGenerator->GetGlobalGenerator();
  if (gg->BinaryDirectoryIsNew(binPath)) {
    return true;
  }
  std::ostringstream e;
  switch (this->GetPolicyStatus(plPolicies::PLP0013)) {
    case plPolicies::OLD:
      return true;
    case plPolicies::WARN:
      e << this->GetPolicies()->GetPolicyWarning(plPolicies::PLP0013) << "\n"
        << "The binary directory\n"
        << "  " << binPath << "\n"
        << "is already used to build a source directory.  "
        << "This command uses it to build source directory\n"
        << "  " << srcPath << "\n"
        << "which can generate conflicting build files.  "
        << "Plimo does not support this use case but it used "
        << "to work accidentally and is being allowed for "
        << "compatibility.";
      this->IssueMessage(plimo::AUTHOR_WARNING, e.str());
      return true;
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS:
      e << this->GetPolicies()->GetRequiredPolicyError(plPolicies::PLP0013)
        << "\n";
      [[fallthrough]];
    case plPolicies::NEW:
      e << "The binary directory\n"
        << "  " << binPath << "\n"
        << "is already used to build a source directory.  "
        << "It cannot be used to build source directory\n"
        << "  " << srcPath << "\n"
        << "Specify a unique binary directory name.";
      this->IssueMessage(plimo::FATAL_ERROR, e.str());
      break;
  }
  return false;
}

// Sources and tests ---------------------------------------------------------------

plSourceFile* plMakefile::GetSource(const char* sourceName)
{
  plSourceFileLocation sfl(this, sourceName);
  auto i = this->SourceFileIndex.find(SourceIndexKey(sfl.GetName()));
  if (i == this->SourceFileIndex.end()) {
    return nullptr;
  }
  // The index lists the candidates in creation order.
  for (plSourceFile* sf : i->second) {
    if (sf->Matches(sfl)) {
      return sf;
    }
  }
  return nullptr;
}

plSourceFile* plMakefile::GetOrCreateSource(const char* sourceName,
                                            bool generated)
{
  if (plSourceFile* esf = this->GetSource(sourceName)) {
    return esf;
  }
  std::unique_ptr<plSourceFile> sf(new plSourceFile(this, sourceName));
  if (generated) {
    sf->SetProperty("GENERATED", "1");
  }
  plSourceFile* result = sf.get();
  this->SourceFileIndex[SourceIndexKey(result->GetLocation().GetName())]
    .push_back(result);
  this->SourceFiles.push_back(std::move(sf));
  return result;
}

void plMakefile::ExpandSourceListArguments(
  std::vector<std::string> const& arguments,
  std::vector<std::string>& newargs, unsigned int) const
{
  // The arguments were expanded as lists when the command was called.
  newargs.insert(newargs.end(), arguments.begin(), arguments.end());
}

plTest* plMakefile::CreateTest(const char* testName)
{
  if (!testName) {
    return nullptr;
  }
  auto i = this->Tests.find(testName);
  if (i != this->Tests.end()) {
    return i->second.get();
  }
  plTest* test = new plTest(this);
  test->SetName(testName);
  this->Tests[testName].reset(test);
  return test;
}

plTest* plMakefile::GetTest(const char* testName) const
{
  if (!testName) {
    return nullptr;
  }
  auto i = this->Tests.find(testName);
  return i == this->Tests.end() ? nullptr : i->second.get();
}

void plMakefile::AddExtraDirectory(const char* dir)
{
  this->AuxSourceDirectories.push_back(dir);
}

// Directory-wide --------------------------------------------------------------------

void plMakefile::EnableLanguage(std::vector<std::string> const& lang,
                                bool optional)
{
  plGlobalGenerator* gg = this->LocalGenerator->GetGlobalGenerator();
  this->AddDefinition("PLIMO_CFG_INTDIR", gg->GetPlimoCFGInitDirectory());
  gg->EnableLanguage(lang, this, optional);
}

const char* plMakefile::GetConfigurations(std::vector<std::string>& configs,
                                          bool single) const
{
  plGlobalGenerator* gg =
    this->LocalGenerator ? this->LocalGenerator->GetGlobalGenerator() : nullptr;
  if (gg && gg->IsMultiConfig()) {
    if (const char* configTypes =
          this->GetDefinition("PLIMO_CONFIGURATION_TYPES")) {
      plSystemTools::ExpandListArgument(configTypes, configs);
    }
    return nullptr;
  }
  const char* buildType = this->GetDefinition("PLIMO_BUILD_TYPE");
  if (single && buildType && *buildType) {
    configs.push_back(buildType);
  }
  return buildType;
}

const char* plMakefile::GetFeature(const char* feature, const char* config)
{
  if (config && *config) {
    std::string featureConfig = feature;
    featureConfig += "_";
    featureConfig += plsys::SystemTools::UpperCase(config);
    if (const char* value = this->GetProperty(featureConfig.c_str())) {
      return value;
    }
  }
  if (const char* value = this->GetProperty(feature)) {
    return value;
  }
  if (plMakefile* parent = this->GetParentMakefile()) {
    return parent->GetFeature(feature, config);
  }
  return nullptr;
}
