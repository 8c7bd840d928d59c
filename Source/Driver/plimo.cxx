// The driver object: construction, the command table, the generator
// registries, cache access and the documentation getters.
#include "Driver/plimo.h"

#include "ostra/FileLock.h"
#include "Commands/plBootstrapCommands.h"
#include "Driver/plCacheManager.h"
#include "Language/plCommand.h"
#include "Commands/plCommands.h"
#include "Documentation/plDocumentationEntry.h"
#include "Documentation/plDocumentationSection.h"
#include "System/plFileTimeComparison.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plGlobalUnixMakefileGenerator3.h"
#include "Generators/plExternalMakefileProjectGenerator.h"
#include "Generators/plExtraCodeBlocksGenerator.h"
#include "Generators/plExtraEclipseCDT4Generator.h"
#include "Generators/plGlobalKdevelopGenerator.h"
#include "Language/plPolicies.h"
#include "System/plSystemTools.h"
#include "Language/plVariableWatch.h"

namespace {

const char* const MakefileGeneratorName = "Unix Makefiles";

// Callback for the variable watch. It reports an error only for the unknown-read access type and
// returns silently for any other; the unnamed parameters take no part.
void NeedBackwardsCompatibility(const std::string& variable, int access_type,
                                void*, const char*, const plMakefile*)
{
  if (access_type != plVariableWatch::UNKNOWN_READ_ACCESS) {
    return;
  }
  std::string message = "An attempt was made to access a variable: ";
  message += variable;
  message += " that has not been defined. Some variables were always "
             "defined by Plimo in versions prior to 1.6. To fix this you "
             "might need to set the cache value of "
             "PLIMO_BACKWARDS_COMPATIBILITY to 1.4 or less. If you are "
             "writing a PlimoList file, (or have already set "
             "PLIMO_BACKWARDS_COMPATABILITY to 1.4 or less) then you "
             "probably need to include a Plimo module to test for the "
             "feature this variable defines.";
  plSystemTools::Error(message.c_str());
}

// Tells commands made by scripts from built-in ones by class name. RenameCommand and
// CleanupCommandsAndMacros both rely on it, so a new kind of script-defined command must be added
// here or it will survive the cleanup as if it were built in.
bool IsScriptDefined(plCommand& command)
{
  return command.IsA("plMacroHelperCommand") ||
    command.IsA("plFunctionHelperCommand");
}

} // namespace

plimo::plimo()
  : ProgressCallback(nullptr)
  , ProgressCallbackClientData(nullptr)
  , SavedCCSet(false)
  , SavedCXXSet(false)
  , SuppressDevWarnings(false)
  , DoSuppressDevWarnings(false)
  , DebugOutput(false)
  , Trace(false)
  , WarnUninitialized(false)
  , WarnUnused(false)
  , WarnUnusedCli(true)
  , CheckSystemVars(false)
  , ScriptMode(false)
  , InTryCompile(false)
  , DebugTryCompile(false)
  , ClearBuildSystem(false)
{
  this->FileComparison.reset(new plFileTimeComparison);
  this->Policies.reset(new plPolicies);
  this->InitializeProperties();
  // The cache manager receives this object while it is still being constructed: the variable
  // watch, generators and commands are set up only afterwards, so its constructor must not count
  // on them.
  this->CacheManager.reset(new plCacheManager(this));

  this->VariableWatch.reset(new plVariableWatch);
  this->VariableWatch->AddWatch("PLIMO_WORDS_BIGENDIAN",
                                NeedBackwardsCompatibility);
  this->VariableWatch->AddWatch("PLIMO_SIZEOF_INT",
                                NeedBackwardsCompatibility);
  this->VariableWatch->AddWatch("PLIMO_X_LIBS", NeedBackwardsCompatibility);

  this->AddDefaultGenerators();
  this->AddDefaultExtraGenerators();
  this->AddDefaultCommands();
  plSystemTools::EnableVSConsoleOutput();
}

// The explicit resets fix the order of teardown whatever the order of the member declarations: the
// generator goes before the commands, and the variable watch and file comparison outlive both.
plimo::~plimo()
{
  this->CacheManager.reset();
  this->Policies.reset();
  this->GlobalGenerator.reset();
  for (auto& entry : this->Commands) {
    entry.second.reset();
  }
  this->Commands.clear();
  this->ShadowedCommands.clear();
  this->VariableWatch.reset();
  this->FileComparison.reset();
}

// Command table ---------------------------------------------------------------

void plimo::AddDefaultCommands()
{
  std::vector<plCommand*> commands;
  GetBootstrapCommands(commands);
  GetPredefinedCommands(commands);
  for (plCommand* command : commands) {
    // The table takes ownership of each raw pointer. If two commands share a name apart from case,
    // the later one replaces the earlier.
    this->AddCommand(command);
  }
}

// A null name is looked up as the empty name. The table keeps ownership, so the pointer dies when
// the command is removed or replaced; a rename moves the command without destroying it.
plCommand* plimo::GetCommand(const char* name)
{
  auto i = this->Commands.find(plsys::SystemTools::LowerCase(name ? name : ""));
  return i == this->Commands.end() ? nullptr : i->second.get();
}

void plimo::AddCommand(plCommand* command)
{
  std::string name = plsys::SystemTools::LowerCase(command->GetName());
  // Destroys any command already stored under this key. The key is lower case, so "Foo" and "FOO"
  // share one slot, and lookups must lower their argument in the same way.
  this->Commands[name].reset(command);
}

bool plimo::CommandExists(const char* name) const
{
  std::string sName = plsys::SystemTools::LowerCase(name ? name : "");
  return this->Commands.find(sName) != this->Commands.end();
}

// Moves a command to another key without changing what its GetName returns, so the key and the
// command's own name can differ afterwards. An unknown old name does nothing.
void plimo::RenameCommand(const char* oldName, const char* newName)
{
  std::string sOldName = plsys::SystemTools::LowerCase(oldName ? oldName : "");
  std::string sNewName = plsys::SystemTools::LowerCase(newName ? newName : "");
  auto pos = this->Commands.find(sOldName);
  if (pos == this->Commands.end()) {
    return;
  }
  std::unique_ptr<plCommand> moved = std::move(pos->second);
  // Removed before the new name is looked up, so renaming a command to its own name finds the slot
  // free and puts the command back.
  this->Commands.erase(pos);
  auto taken = this->Commands.find(sNewName);
  if (taken != this->Commands.end()) {
    // A second definition over a built-in moves the first definition onto
    // the built-in's "_" name; keep the built-in for the next configure.
    if (!IsScriptDefined(*taken->second) && IsScriptDefined(*moved)) {
      this->ShadowedCommands.push_back(std::move(taken->second));
    }
    // Destroys the occupant unless it was parked above, in which case the slot holds only an empty
    // pointer.
    this->Commands.erase(taken);
  }
  this->Commands[sNewName] = std::move(moved);
}

void plimo::RemoveCommand(const char* name)
{
  this->Commands.erase(plsys::SystemTools::LowerCase(name ? name : ""));
}

void plimo::RemoveUnscriptableCommands()
{
  // Names are gathered first because erasing from the table inside the loop over it would
  // invalidate the loop's iterator.
  std::vector<std::string> unscriptable;
  for (auto const& entry : this->Commands) {
    if (!entry.second->IsScriptable()) {
      unscriptable.push_back(entry.first);
    }
  }
  for (std::string const& name : unscriptable) {
    this->RemoveCommand(name.c_str());
  }
}

// Returns the table to built-in commands only, under their own names. AddCommand derives the key
// from GetName, so a built-in called "foo" that a rename had moved to "_foo" goes back to "foo".
void plimo::CleanupCommandsAndMacros()
{
  this->InitializeProperties();
  std::vector<std::unique_ptr<plCommand>> kept;
  for (auto& entry : this->Commands) {
    if (!IsScriptDefined(*entry.second)) {
      kept.push_back(std::move(entry.second));
    }
  }
  // The built-ins have been moved out, so clearing destroys just the script-defined commands,
  // along with the empty slots.
  this->Commands.clear();
  // Parked built-ins are added after the kept ones, so in the loop below a parked command wins if
  // both have the same name.
  for (auto& command : this->ShadowedCommands) {
    kept.push_back(std::move(command));
  }
  this->ShadowedCommands.clear();
  for (auto& command : kept) {
    // Ownership passes back to the table; without the release the command would be deleted twice.
    this->AddCommand(command.release());
  }
}

// Returns the lower-case table keys, which after a rename are not the names the commands give
// themselves.
std::vector<std::string> plimo::GetCommandNames() const
{
  std::vector<std::string> names;
  for (auto const& entry : this->Commands) {
    names.push_back(entry.first);
  }
  return names;
}

// Generator registries --------------------------------------------------------

void plimo::AddDefaultGenerators()
{
  // Only the factory function is stored; a generator is built when one is created by name or
  // documented.
  this->Generators[MakefileGeneratorName] = plGlobalUnixMakefileGenerator3::New;
}

void plimo::AddDefaultExtraGenerators()
{
  this->AddExtraGenerator("CodeBlocks", plExtraCodeBlocksGenerator::New);
  this->AddExtraGenerator("Eclipse CDT4", plExtraEclipseCDT4Generator::New);
  this->AddExtraGenerator("KDevelop3", plGlobalKdevelopGenerator::New);
  // Registers the bare name as well, beside the full names that AddExtraGenerator builds from the
  // supported main generators.
  this->ExtraGenerators["KDevelop3"] = plGlobalKdevelopGenerator::New;
}

void plimo::AddExtraGenerator(const char* name,
                              CreateExtraGeneratorFunctionType newFunction)
{
  // A temporary instance, built just to ask which main generators it supports and destroyed on
  // return. The same factory is then registered once for each, so two supported generators give
  // two full names.
  std::unique_ptr<plExternalMakefileProjectGenerator> extra(newFunction());
  for (std::string const& main : extra->GetSupportedGlobalGenerators()) {
    std::string fullName =
      plExternalMakefileProjectGenerator::CreateFullGeneratorName(
        main.c_str(), name);
    this->ExtraGenerators[fullName] = newFunction;
  }
}

// Appends to the list without clearing it, main generators first and then the extra ones.
void plimo::GetRegisteredGenerators(std::vector<std::string>& names) const
{
  for (auto const& entry : this->Generators) {
    names.push_back(entry.first);
  }
  for (auto const& entry : this->ExtraGenerators) {
    names.push_back(entry.first);
  }
}

// Resolves a name in two steps: a main generator is matched directly, otherwise an extra generator
// is built and asked which main generator it works with. Gives null for a null or unknown name, or
// when that main generator is not registered. The new generator is returned as a raw pointer and
// is not installed; SetGlobalGenerator does that.
plGlobalGenerator* plimo::CreateGlobalGenerator(const char* name)
{
  if (!name) {
    return nullptr;
  }
  std::unique_ptr<plExternalMakefileProjectGenerator> extraGenerator;
  auto main = this->Generators.find(name);
  if (main == this->Generators.end()) {
    auto extra = this->ExtraGenerators.find(name);
    if (extra == this->ExtraGenerators.end()) {
      return nullptr;
    }
    extraGenerator.reset(extra->second());
    const char* mainName = extraGenerator->GetGlobalGeneratorName(name);
    // Checked for null first because the registry search needs a real string; both failures then
    // meet in the test below. The extra generator is freed by its smart pointer on the early
    // return.
    main = mainName ? this->Generators.find(mainName) : this->Generators.end();
    if (main == this->Generators.end()) {
      return nullptr;
    }
  }
  plGlobalGenerator* gg = main->second();
  if (gg) {
    gg->SetPlimoInstance(this);
    // Passes on null when the name matched a main generator directly. If the factory gave no
    // generator, this is skipped and the extra one is freed here.
    gg->SetExternalMakefileProjectGenerator(extraGenerator.release());
  }
  return gg;
}

plGlobalGenerator* plimo::CreateDefaultGlobalGenerator()
{
  return this->CreateGlobalGenerator(MakefileGeneratorName);
}

// Takes ownership of the generator. Null is reported as an error and leaves the current generator
// in place.
void plimo::SetGlobalGenerator(plGlobalGenerator* gg)
{
  if (!gg) {
    plSystemTools::Error("Error SetGlobalGenerator called with null");
    return;
  }
  if (this->GlobalGenerator) {
    this->GlobalGenerator.reset();
    // Undoes changes to CC and CXX made since the previous generator was installed, before they
    // are saved again below. If CC was "cc" then and has since become "other", it returns to "cc",
    // and "cc" is what gets saved.
    this->RestoreCompilerEnvironment();
  }
  this->GlobalGenerator.reset(gg);
  // This setting is static, so it applies to the whole process and not just to this driver.
  plSystemTools::s_ForceUnixPaths = gg->GetForceUnixPaths();

  const char* cxx = plsys::SystemTools::GetEnv("CXX");
  const char* cc = plsys::SystemTools::GetEnv("CC");
  // The flag is kept apart from the text because a variable set to nothing and an unset one both
  // give an empty string.
  this->SavedCXXSet = cxx != nullptr;
  this->SavedCXX = cxx ? cxx : "";
  this->SavedCCSet = cc != nullptr;
  this->SavedCC = cc ? cc : "";
  gg->SetPlimoInstance(this);
}

void plimo::RestoreCompilerEnvironment()
{
  // A variable that was unset stays unset rather than becoming empty.
  if (this->SavedCCSet) {
    // A variable that was set but empty is put back as "CC=".
    plsys::SystemTools::PutEnv(("CC=" + this->SavedCC).c_str());
  } else {
    plSystemTools::UnsetEnv("CC");
  }
  if (this->SavedCXXSet) {
    plsys::SystemTools::PutEnv(("CXX=" + this->SavedCXX).c_str());
  } else {
    plSystemTools::UnsetEnv("CXX");
  }
}

// Documentation getters -------------------------------------------------------

void plimo::GetCommandDocumentation(std::vector<plDocumentationEntry>& v,
                                    bool includeCurrent,
                                    bool includeCompatibility) const
{
  for (auto const& entry : this->Commands) {
    plCommand& command = *entry.second;
    bool discouraged = command.IsDiscouraged();
    // Each command falls in exactly one group, so asking for both lists everything and asking for
    // neither lists nothing.
    if ((discouraged && !includeCompatibility) ||
        (!discouraged && !includeCurrent)) {
      continue;
    }
    v.push_back(plDocumentationEntry(command.GetName(),
                                     command.GetTerseDocumentation(),
                                     command.GetFullDocumentation()));
  }
}

void plimo::GetPolicyDocumentation(std::vector<plDocumentationEntry>& v)
{
  this->Policies->GetDocumentation(v);
}

void plimo::GetPropertiesDocumentation(
  plPropertyDefinitionMap::SectionMap& sections)
{
  // Runs before the walk so that definitions it adds are included.
  this->DefineBuiltinProperties();
  for (auto const& scope : this->PropertyDefinitions) {
    // Every scope fills the same map, so definitions from different scopes with equal titles end
    // up in one section.
    scope.second.GetPropertiesDocumentation(sections);
  }
}

void plimo::GetGeneratorDocumentation(std::vector<plDocumentationEntry>& v)
{
  for (auto const& entry : this->Generators) {
    // Built only to be described and destroyed at the end of the pass. No driver is attached to
    // it, so GetDocumentation has to work without one.
    std::unique_ptr<plGlobalGenerator> gg(entry.second());
    if (!gg) {
      continue;
    }
    plDocumentationEntry e;
    gg->GetDocumentation(e);
    v.push_back(e);
  }
  for (auto const& entry : this->ExtraGenerators) {
    std::unique_ptr<plExternalMakefileProjectGenerator> extra(entry.second());
    plDocumentationEntry e;
    extra->GetDocumentation(e, entry.first.c_str());
    // One factory can be registered under several names, so the entry is given the key it was
    // found under, whatever name GetDocumentation chose.
    e.Name = entry.first;
    v.push_back(e);
  }
}

// Cache access and directories ------------------------------------------------

void plimo::AddCacheEntry(const char* key, const char* value,
                          const char* helpString, int type)
{
  // The cast is unchecked, so type must already be one of the cache entry type values.
  this->CacheManager->AddCacheEntry(
    key, value, helpString, static_cast<plCacheManager::CacheEntryType>(type));
}

const char* plimo::GetCacheDefinition(const char* name) const
{
  return this->CacheManager->GetCacheValue(name);
}

void plimo::SetHomeDirectory(const char* dir)
{
  // Null stores an empty path. The slashes are converted in the stored copy, leaving the caller's
  // string as it was.
  this->HomeDirectory = dir ? dir : "";
  plsys::SystemTools::ConvertToUnixSlashes(this->HomeDirectory);
}

void plimo::SetHomeOutputDirectory(const char* dir)
{
  this->HomeOutputDirectory = dir ? dir : "";
  plsys::SystemTools::ConvertToUnixSlashes(this->HomeOutputDirectory);
}

void plimo::SetStartDirectory(const char* dir)
{
  this->StartDirectory = dir ? dir : "";
  plsys::SystemTools::ConvertToUnixSlashes(this->StartDirectory);
}

// Follows the same null and slash rules as the other three directory setters, so the four stored
// paths can be compared without regard to slash style.
void plimo::SetStartOutputDirectory(const char* dir)
{
  this->StartOutputDirectory = dir ? dir : "";
  plsys::SystemTools::ConvertToUnixSlashes(this->StartOutputDirectory);
}
