// The driver as the global property scope and the keeper of every
// property definition.
#include "Driver/plimo.h"

#include "Documentation/plDocumentVariables.h"
#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "Model/plTest.h"
#include "System/plSystemTools.h"

#include <cstdio>
#include <cstring>

namespace {

// ORDER GLOBAL PROPERTIES: the definition order of the global scope.
const char* const GlobalProperties[][3] = {
  { "REPORT_UNDEFINED_PROPERTIES",
    "If set, report any undefined properties to this file.",
    "If this property is set to a filename then when Plimo runs it will "
    "report any properties or variables that were accessed but not "
    "defined into the filename specified in this property." },
  { "TARGET_SUPPORTS_SHARED_LIBS",
    "Does the target platform support shared libraries.",
    "TARGET_SUPPORTS_SHARED_LIBS is a boolean specifying whether the target "
    "platform supports shared libraries.  Basically all current general "
    "purpose OS do so, the exceptions are usually embedded systems with no "
    "or special OSs." },
  { "TARGET_ARCHIVES_MAY_BE_SHARED_LIBS",
    "Set if shared libraries may be named like archives.",
    "On AIX shared libraries may be named \"lib<name>.a\".  This property "
    "is set to true on such platforms." },
  { "FIND_LIBRARY_USE_LIB64_PATHS",
    "Whether FIND_LIBRARY should automatically search lib64 directories.",
    "FIND_LIBRARY_USE_LIB64_PATHS is a boolean specifying whether the "
    "FIND_LIBRARY command should automatically search the lib64 variant of "
    "directories called lib in the search path when building 64-bit "
    "binaries." },
  { "FIND_LIBRARY_USE_OPENBSD_VERSIONING",
    "Whether FIND_LIBRARY should find OpenBSD-style shared libraries.",
    "This property is a boolean specifying whether the FIND_LIBRARY command "
    "should find shared libraries with OpenBSD-style versioned extension: "
    "\".so.<major>.<minor>\"." },
  { "ENABLED_FEATURES",
    "List of features which are enabled during the Plimo run.",
    "List of features which are enabled during the Plimo run.  By default "
    "it contains the names of all packages which were found, not counting "
    "the packages searched quietly.  Projects can add their own features to "
    "this list." },
  { "DISABLED_FEATURES",
    "List of features which are disabled during the Plimo run.",
    "List of features which are disabled during the Plimo run.  By default "
    "it contains the names of all packages which were not found.  Projects "
    "can add their own features to this list." },
  { "PACKAGES_FOUND",
    "List of packages which were found during the Plimo run.",
    "List of packages which were found during the Plimo run.  Whether a "
    "package has been found is determined using the <NAME>_FOUND "
    "variables." },
  { "PACKAGES_NOT_FOUND",
    "List of packages which were not found during the Plimo run.",
    "List of packages which were not found during the Plimo run.  Whether "
    "a package has been found is determined using the <NAME>_FOUND "
    "variables." },
  { "__PLIMO_DELETE_CACHE_CHANGE_VARS_", "Internal property",
    "Used to detect compiler changes, Do not set." },
  { "DEBUG_CONFIGURATIONS",
    "Specify which configurations are for debugging.",
    "The value must be a semi-colon separated list of configuration names.  "
    "Currently this property is used only by the target_link_libraries "
    "command.  Additional uses may be defined in the future.  This property "
    "must be set at the top level of the project and before the first "
    "target_link_libraries command invocation." },
  { "GLOBAL_DEPENDS_DEBUG_MODE",
    "Enable global target dependency graph debug mode.",
    "Plimo automatically analyzes the global inter-target dependency graph "
    "at the beginning of native build system generation.  This property "
    "causes it to display details of its analysis to stderr." },
  { "GLOBAL_DEPENDS_NO_CYCLES",
    "Disallow global target dependency graph cycles.",
    "Plimo automatically analyzes the global inter-target dependency graph "
    "at the beginning of native build system generation.  It reports an "
    "error if the dependency graph contains a cycle that does not consist "
    "of all STATIC library targets.  This property tells Plimo to disallow "
    "all cycles completely, even among static libraries." },
  { "ALLOW_DUPLICATE_CUSTOM_TARGETS",
    "Allow duplicate custom targets to be created.",
    "Normally, calling add_custom_target with a target name already used "
    "by another target in a different directory is an error (see policy "
    "PLP0002).  This property allows it; only the Makefile generators "
    "support it." },
  { "IN_TRY_COMPILE",
    "Read-only property that is true during a try-compile configuration.",
    "True when building a project inside a TRY_COMPILE or TRY_RUN "
    "command." },
  { "ENABLED_LANGUAGES",
    "Read-only property that contains the list of currently enabled "
    "languages",
    "Set to list of currently enabled languages." },
  { "RULE_LAUNCH_COMPILE", "Specify a launcher for compile rules.",
    "Makefile generators prefix compiler commands with the given launcher "
    "command line." },
  { "RULE_LAUNCH_LINK", "Specify a launcher for link rules.",
    "Makefile generators prefix link and archive commands with the given "
    "launcher command line." },
  { "RULE_LAUNCH_CUSTOM", "Specify a launcher for custom rules.",
    "Makefile generators prefix custom commands with the given launcher "
    "command line." },
  { "RULE_MESSAGES", "Specify whether to report a message for each make rule.",
    "This property specifies a boolean value that tells generators whether "
    "to report a message for each rule.  The default is ON; with OFF only "
    "the progress of each target is reported.  A PLIMO_RULE_MESSAGES cache "
    "entry initialises it." },
  { "USE_FOLDERS",
    "Use the FOLDER target property to organize targets into folders.",
    "If not set, Plimo treats this property as OFF by default.  Generators "
    "that organise targets into folders use the FOLDER target property to "
    "name each target's folder." },
  { "PREDEFINED_TARGETS_FOLDER",
    "Name of FOLDER for targets that are added automatically by Plimo.",
    "The folder of the targets that Plimo adds itself.  If not set, Plimo "
    "uses \"PlimoPredefinedTargets\" as a default value." },
};

// Builds the semicolon list that scripts use: C and CXX give "C;CXX", and no items give an empty
// string.
std::string JoinList(std::vector<std::string> const& items)
{
  std::string result;
  for (std::string const& item : items) {
    if (!result.empty()) {
      result += ";";
    }
    result += item;
  }
  return result;
}

// Configuration names that stand for "<CONFIG>" in a definition's name.
const char* const AliasConfigurations[] = { "", "DEBUG", "RELEASE",
                                            "MINSIZEREL", "RELWITHDEBINFO" };

// Adds to out the concrete names a definition with a placeholder stands for, under the
// definition's scope. With the values DEBUG and RELEASE, "<CONFIG>_POSTFIX" yields DEBUG_POSTFIX
// and RELEASE_POSTFIX. As out is a set, a name reached in two ways is held once.
void AddAliases(std::set<std::pair<std::string, plProperty::ScopeType>>& out,
                std::string const& name, plProperty::ScopeType scope,
                const char* placeholder,
                std::vector<std::string> const& values)
{
  // A definition without the placeholder needs no alias; its own name is found by
  // IsPropertyDefined.
  if (name.find(placeholder) == std::string::npos) {
    return;
  }
  for (std::string const& value : values) {
    // ReplaceString edits its argument in place, so each value starts from a fresh copy of the
    // name.
    std::string alias = name;
    plsys::SystemTools::ReplaceString(alias, placeholder, value.c_str());
    out.insert(std::make_pair(alias, scope));
  }
}

} // namespace

// Puts the property state back to the start: values, recorded accesses and definitions go
// together. Clearing the flag matters as much as clearing the definitions, because otherwise
// DefineBuiltinProperties would return early and the built-in ones would be missing from then on.
void plimo::InitializeProperties()
{
  this->Properties.Clear();
  this->Properties.SetPlimoInstance(this);
  this->AccessedProperties.clear();
  this->PropertyDefinitions.clear();
  this->BuiltinPropertiesDefined = false;
}

// Defines the built-in properties on first need. The methods that define, look up or report
// definitions call it first, so no caller has to arrange for it at start-up.
void plimo::DefineBuiltinProperties()
{
  if (this->BuiltinPropertiesDefined) {
    return;
  }
  // Set before the calls below, not after them. Each property they define goes through
  // DefineProperty, which calls this method again; with the flag still false that would recurse
  // without end.
  this->BuiltinPropertiesDefined = true;
  plCacheManager::DefineProperties(this);
  plSourceFile::DefineProperties(this);
  plTarget::DefineProperties(this);
  plMakefile::DefineProperties(this);
  plTest::DefineProperties(this);
  plimo::DefineProperties(this);
}

// Defines the global scope from the table, whose columns are name, short text and full text, and
// then the documented variables. It is static and works on cm, in the same form as the other
// classes' DefineProperties.
void plimo::DefineProperties(plimo* cm)
{
  for (auto const& row : GlobalProperties) {
    cm->DefineProperty(row[0], plProperty::GLOBAL, row[1], row[2]);
  }
  plDocumentVariables::DefineVariables(cm);
}

void plimo::DefineProperty(const char* name, plProperty::ScopeType scope,
                           const char* ShortDescription,
                           const char* FullDescription, bool chained,
                           const char* docSection)
{
  // The built-in definition of a name comes first and wins.
  this->DefineBuiltinProperties();
  // Indexing creates the scope's map when this is its first definition, so a scope needs no
  // registration of its own.
  this->PropertyDefinitions[scope].DefineProperty(
    name, scope, ShortDescription, FullDescription, docSection, chained);
}

// Returns null for an unknown name or scope. The result points into PropertyDefinitions, so it
// must not be used after InitializeProperties has cleared them.
plPropertyDefinition* plimo::GetPropertyDefinition(const char* name,
                                                   plProperty::ScopeType scope)
{
  // This test also brings in the built-in definitions, and it keeps the indexing below from adding
  // an empty map for a scope that has none.
  if (!this->IsPropertyDefined(name, scope)) {
    return nullptr;
  }
  return this->PropertyDefinitions[scope].GetPropertyDefinition(name);
}

// Uses find instead of indexing, so that asking about a scope without definitions does not create
// it. Such a scope simply answers false.
bool plimo::IsPropertyDefined(const char* name, plProperty::ScopeType scope)
{
  this->DefineBuiltinProperties();
  auto i = this->PropertyDefinitions.find(scope);
  return i != this->PropertyDefinitions.end() &&
    i->second.IsPropertyDefined(name);
}

// An undefined property answers false here as well, so the result alone does not tell "not
// chained" from "not defined".
bool plimo::IsPropertyChained(const char* name, plProperty::ScopeType scope)
{
  this->DefineBuiltinProperties();
  auto i = this->PropertyDefinitions.find(scope);
  return i != this->PropertyDefinitions.end() &&
    i->second.IsPropertyChained(name);
}

// Notes the access for ReportUndefinedPropertyAccesses, which later compares it with the
// definitions. A null name is stored as an empty one, because a std::string cannot be built from a
// null pointer.
void plimo::RecordPropertyAccess(const char* name, plProperty::ScopeType scope)
{
  this->AccessedProperties.insert(std::make_pair(name ? name : "", scope));
}

// Writes one line for each recorded access that matches neither a definition nor a name derived
// from one. A null filename or a file that cannot be opened ends the method quietly.
void plimo::ReportUndefinedPropertyAccesses(const char* filename)
{
  FILE* progFile = filename ? fopen(filename, "we") : nullptr;
  if (!progFile) {
    return;
  }
  // The enabled languages come from the global generator, and without them the <LANG> names could
  // not be recognised. The file has already been opened for writing by now, so it exists and is
  // empty in this case.
  if (!this->GlobalGenerator) {
    fclose(progFile);
    return;
  }
  std::vector<std::string> configs(std::begin(AliasConfigurations),
                                   std::end(AliasConfigurations));
  std::vector<std::string> languages;
  this->GlobalGenerator->GetEnabledLanguages(languages);

  std::set<std::pair<std::string, plProperty::ScopeType>> aliases;
  // The loop below walks PropertyDefinitions directly, without the methods that define the
  // built-in properties on demand. If nothing had asked for a definition yet, their aliases would
  // be missed.
  this->DefineBuiltinProperties();
  for (auto const& scope : this->PropertyDefinitions) {
    for (auto const& def : scope.second) {
      AddAliases(aliases, def.first, scope.first, "<CONFIG>", configs);
      AddAliases(aliases, def.first, scope.first, "<LANG>", languages);
    }
  }

  // An access is a pair of name and scope, and both must match: a name defined for one scope is
  // still reported when it was read in another.
  for (auto const& access : this->AccessedProperties) {
    if (!this->IsPropertyDefined(access.first.c_str(), access.second) &&
        aliases.find(access) == aliases.end()) {
      fprintf(progFile, "%s with scope %s\n", access.first.c_str(),
              plProperty::GetScopeName(access.second));
    }
  }
  fclose(progFile);
}

// Sets a value in the global scope; a null name is ignored. The cached list behind GetDebugConfigs
// is dropped when its property changes, so that the next call builds it from the new value.
void plimo::SetProperty(const char* prop, const char* value)
{
  if (!prop) {
    return;
  }
  if (strcmp(prop, "DEBUG_CONFIGURATIONS") == 0) {
    this->DebugConfigs.clear();
  }
  this->Properties.SetProperty(prop, value, plProperty::GLOBAL);
}

// Follows the same path as SetProperty. Appending to DEBUG_CONFIGURATIONS has to drop the cached
// list too, or the added name would stay unseen once GetDebugConfigs had run.
void plimo::AppendProperty(const char* prop, const char* value)
{
  if (!prop) {
    return;
  }
  if (strcmp(prop, "DEBUG_CONFIGURATIONS") == 0) {
    this->DebugConfigs.clear();
  }
  this->Properties.AppendProperty(prop, value, plProperty::GLOBAL);
}

// Reads in the global scope, but through the longer form, so the computed properties are brought
// up to date here too.
const char* plimo::GetProperty(const char* prop)
{
  return this->GetProperty(prop, plProperty::GLOBAL);
}

// Four names are computed when read: CACHE_VARIABLES, COMMANDS, IN_TRY_COMPILE and
// ENABLED_LANGUAGES. Their current value is first written into the store and then read back like
// an ordinary one. A value that a project sets under one of these names is therefore overwritten
// on the next read.
const char* plimo::GetProperty(const char* prop, plProperty::ScopeType scope)
{
  if (!prop) {
    return nullptr;
  }
  std::string name = prop;
  if (name == "CACHE_VARIABLES") {
    // The names are collected afresh on each read, so entries added to the cache since the last
    // one are included. The cost grows with the cache, which matters to a caller that asks in a
    // loop.
    std::vector<std::string> keys;
    plCacheManager::CacheIterator it = this->CacheManager->GetCacheIterator();
    for (it.Begin(); !it.IsAtEnd(); it.Next()) {
      keys.push_back(it.GetName());
    }
    this->SetProperty("CACHE_VARIABLES", JoinList(keys).c_str());
  } else if (name == "COMMANDS") {
    this->SetProperty("COMMANDS", JoinList(this->GetCommandNames()).c_str());
  } else if (name == "IN_TRY_COMPILE") {
    this->SetProperty("IN_TRY_COMPILE", this->InTryCompile ? "1" : "0");
  } else if (name == "ENABLED_LANGUAGES") {
    std::vector<std::string> languages;
    // Before a generator is chosen there are no languages, and the property becomes an empty list.
    if (this->GlobalGenerator) {
      this->GlobalGenerator->GetEnabledLanguages(languages);
    }
    this->SetProperty("ENABLED_LANGUAGES", JoinList(languages).c_str());
  }
  // The store reports through this variable whether the search should go on in a parent scope. The
  // driver is the outermost scope, so the answer is not used.
  bool chain = false;
  return this->Properties.GetPropertyValue(prop, scope, chain);
}

bool plimo::GetPropertyAsBool(const char* prop)
{
  return plSystemTools::IsOn(this->GetProperty(prop));
}
