#ifndef plMakefile_h
#define plMakefile_h

#include "ostra/RegularExpression.h"
#include "Language/plDefinitions.h"
#include "Language/plListFileCache.h"
#include "Language/plPolicies.h"
#include "Language/plRecordedCalls.h"
#include "Driver/plPropertyMap.h"
#include "Model/plSourceGroup.h"
#include "Model/plTarget.h"
#include "Driver/plimo.h"

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class plCacheManager;
class plCommand;
class plCustomCommandLines;
class plExecutionStatus;
class plFunctionBlocker;
class plInstallGenerator;
class plLocalGenerator;
class plSourceFile;
class plTest;
class plTestGenerator;
class plVariableWatch;

// The state of one source directory: variables in scopes, policies, open
// blocks, the list-file and call stacks (the interpreter half) and the
// directory's part of the build model.
class plMakefile
{
public:
  plMakefile();
  // A private copy of a configured state, for the packager.  The copy owns
  // nothing of the source and starts with a fresh policy stack.
  plMakefile(const plMakefile& mf);
  plMakefile& operator=(const plMakefile&) = delete;
  ~plMakefile();

  // Compiles the template patterns and opens the base policy scope.
  void Initialize();

  // List files and dispatch -------------------------------------------------

  // True when the file was found and parsed, even when it stopped early.
  bool ReadListFile(const char* listfile, const char* external = nullptr,
                    std::string* fullPath = nullptr,
                    bool noPolicyScope = true);

  // False when the command failed.
  bool ExecuteCommand(const plListFileFunction& lff,
                      plExecutionStatus& status);

  // Reports a message about the scripts with the current position.
  void IssueMessage(plimo::MessageType t, std::string const& text) const;

  // False, leaving bt untouched, when no call is executing.
  bool GetBacktrace(plListFileBacktrace& bt) const;

  // Reports a missing minimum-version call according to PLP0000.
  void EnforceDirectoryLevelRules();

  // The parser's minimum-version rule sets this; the directory rules read it.
  void SetCheckPLP0000(bool b) { this->CheckPLP0000 = b; }
  bool GetCheckPLP0000() const { return this->CheckPLP0000; }

  // Hands the command to the driver, which owns it from then on.
  void AddCommand(plCommand*);
  // Case-insensitive; needs a state bound to a driver.
  bool CommandExists(const char* name) const;

  // False without a local generator.
  bool NeedBackwardsCompatibility(unsigned int major, unsigned int minor,
                                  unsigned int patch = 0xFFu);

  // Expands the directory lists, then the kept commands' final passes.
  void FinalPass();
  // FinalPass, the compatibility check, then each target's finish step.
  void ConfigureFinalPass();

  const char* GetCurrentListFile() const
  {
    return this->CurrentListFile.c_str();
  }
  void SetCurrentListFile(const char* file)
  {
    this->CurrentListFile = file ? file : "";
  }

  // Every file on which regeneration of the build system depends.
  const std::vector<std::string>& GetListFiles() const
  {
    return this->ListFiles;
  }
  void AddPlimoDependFile(const char* file) { this->ListFiles.push_back(file); }
  // The files written at generate time, in the order they were added.
  const std::vector<std::string>& GetOutputFiles() const
  {
    return this->OutputFiles;
  }
  void AddPlimoOutputFile(const char* file)
  {
    this->OutputFiles.push_back(file);
  }
  // Every file ConfigureFile wrote, in the order written.
  const std::vector<std::string>& GetConfiguredFiles() const
  {
    return this->ConfiguredFiles;
  }

  // Function blockers and arguments -----------------------------------------

  // True when an open block took the call.
  bool IsFunctionBlocked(const plListFileFunction& lff,
                         plExecutionStatus& status);
  // The state owns the blocker from now on.
  void AddFunctionBlocker(plFunctionBlocker* fb);
  // The blocker back to the caller, or null when it is not open within the
  // current barrier.  Warns when the closing call does not match.
  std::unique_ptr<plFunctionBlocker> RemoveFunctionBlocker(
    plFunctionBlocker* fb, const plListFileFunction& lff);
  void PushFunctionBlockerBarrier();
  // Deletes the blockers above the barrier, reporting the innermost one.
  void PopFunctionBlockerBarrier(bool reportError = true);

  // The storage that holds the call when it is one of the calls being run
  // from shared storage, which a block may then record by sharing; null
  // otherwise.
  plRecordedCalls::Storage const* FindSharedCalls(
    const plListFileFunction& lff) const;

  // Tells FindSharedCalls, for its lifetime, which storage the calls being
  // run come from.
  class SharedCallsScope
  {
  public:
    SharedCallsScope(plMakefile* mf, plRecordedCalls::Storage const* calls)
      : Makefile(mf)
      , Saved(mf->SharedCalls)
    {
      mf->SharedCalls = calls;
    }
    ~SharedCallsScope() { this->Makefile->SharedCalls = this->Saved; }
    SharedCallsScope(const SharedCallsScope&) = delete;
    SharedCallsScope& operator=(const SharedCallsScope&) = delete;

  private:
    plMakefile* Makefile;
    plRecordedCalls::Storage const* Saved;
  };

  // False when the fatal-error flag is set after the expansion.
  bool ExpandArguments(std::vector<plListFileArgument> const& inArgs,
                       std::vector<std::string>& outArgs);

  // Guards a function-blocker barrier for its lifetime.
  class LexicalPushPop
  {
  public:
    explicit LexicalPushPop(plMakefile* mf);
    ~LexicalPushPop();
    LexicalPushPop(const LexicalPushPop&) = delete;
    LexicalPushPop& operator=(const LexicalPushPop&) = delete;
    void Quiet() { this->ReportError = false; }

  private:
    plMakefile* Makefile;
    bool ReportError;
  };

  // Directories and subdirectories ------------------------------------------

  // The state must belong to a local generator that has a parent.
  void InitializeFromParent();
  void ConfigureSubDirectory(plLocalGenerator* lg);
  // Creates nothing, after an error, for a source directory already being
  // configured here or in a directory configuring this one, and when the
  // binary directory is refused.
  void AddSubDirectory(const char* srcPath, const char* binPath,
                       bool excludeFromAll, bool preorder, bool immediate);
  void AddSubDirectory(const char* fullSrcDir, bool excludeFromAll = false,
                       bool preorder = false);

  void SetHomeDirectory(const char* dir);
  const char* GetHomeDirectory() const
  {
    return this->plHomeDirectory.c_str();
  }
  void SetHomeOutputDirectory(const char* lib);
  const char* GetHomeOutputDirectory() const
  {
    return this->HomeOutputDirectory.c_str();
  }
  void SetStartDirectory(const char* dir);
  const char* GetStartDirectory() const
  {
    return this->plStartDirectory.c_str();
  }
  // Creates the directory on disk; a failure is not reported.
  void SetStartOutputDirectory(const char* lib);
  const char* GetStartOutputDirectory() const
  {
    return this->StartOutputDirectory.c_str();
  }
  const char* GetCurrentDirectory() const { return this->GetStartDirectory(); }
  const char* GetCurrentOutputDirectory() const
  {
    return this->GetStartOutputDirectory();
  }

  // A null generator is ignored; the state owns it otherwise.
  void AddInstallGenerator(plInstallGenerator* g);
  void AddTestGenerator(plTestGenerator* g);
  std::vector<std::unique_ptr<plInstallGenerator>> const&
  GetInstallGenerators() const
  {
    return this->InstallGenerators;
  }
  std::vector<std::unique_ptr<plTestGenerator>> const& GetTestGenerators()
    const
  {
    return this->TestGenerators;
  }

  // Need a state bound to a driver.
  int GetCacheMajorVersion() const;
  int GetCacheMinorVersion() const;
  bool NeedCacheCompatibility(int major, int minor) const;

  // Debug dump to standard output.
  void Print() const;
  static void PrintStringVector(const char* s,
                                const std::vector<std::string>& v);
  static void PrintStringVector(
    const char* s, const std::vector<std::pair<std::string, bool>>& v);

  // Guards a variable scope for its lifetime.
  class ScopePushPop
  {
  public:
    explicit ScopePushPop(plMakefile* m)
      : Makefile(m)
    {
      this->Makefile->PushScope();
    }
    ~ScopePushPop() { this->Makefile->PopScope(); }
    ScopePushPop(const ScopePushPop&) = delete;
    ScopePushPop& operator=(const ScopePushPop&) = delete;

  private:
    plMakefile* Makefile;
  };

  // Driver access and templates ---------------------------------------------

  // Null when the state has no local generator or that has no global one.
  plimo* GetPlimoInstance() const;
  // Null without a driver.
  plVariableWatch* GetVariableWatch() const;
  // Only on a state bound to a driver.
  plCacheManager* GetCacheManager() const;
  // Hands both to the driver's progress callback.
  void DisplayStatus(const char* message, float progress) const;

  // Null arguments are ignored; a known name gets the new signature.
  void AddMacro(const char* name, const char* signature);
  // The macro names in name order, separated by ";".
  void GetListOfMacros(std::string& macros) const;

  // Module lookup and template configuration (implemented beside the
  // reference parser).  Empty when no module file is found.
  std::string GetModulesFile(const char* name);
  void ConfigureString(const std::string& input, std::string& output,
                       bool atOnly, bool escapeQuotes) const;
  // 1 on success; 0 after reporting the failure.
  int ConfigureFile(const char* infile, const char* outfile, bool copyonly,
                    bool atOnly, bool escapeQuotes);

  // Variable scopes ---------------------------------------------------------

  void PushScope();
  // Closes a scope the caller pushed; never the bottom one.
  void PopScope();
  // Sets or removes in the enclosing scope or the parent directory; warns
  // when there is neither.
  void RaiseScope(const char* var, const char* value);
  // The list-file stack, newest first, one entry a line.
  std::string GetListFileStack() const;

  // Variables ---------------------------------------------------------------

  // A null value does nothing.
  void AddDefinition(const char* name, const char* value);
  void AddDefinition(const char* name, bool value);
  // Takes the value over without a copy.
  void AddDefinition(const char* name, std::string&& value);
  // AddDefinition of the variable's value as GetDefinition finds it (empty
  // when undefined) followed by the text; reads nothing and notifies only
  // the change.  Costs the length of the text once the current scope holds
  // the variable.
  void AppendDefinition(const char* name, std::string const& tail);
  void RemoveDefinition(const char* name);
  // Defines a cache entry and removes the same-named variable of the
  // current scope.
  void AddCacheDefinition(const char* name, const char* value,
                          const char* doc, int type, bool force = false);
  void RemoveCacheDefinition(const char* name);

  // Null when not defined in a scope nor in the cache.  Valid until the
  // variable changes.
  const char* GetDefinition(const char* name) const;
  // Empty when not defined.
  const char* GetSafeDefinition(const char* name) const;
  // Reports an error and gives the empty text when not defined.
  const char* GetRequiredDefinition(const char* name) const;
  bool IsDefinitionSet(const char* name) const;
  bool IsOn(const char* name) const;
  // Defined, not empty and not NOTFOUND.
  bool IsSet(const char* name) const;
  bool PlatformIs64Bit() const;
  // Whether a command may write the file.
  bool CanIWriteThisFile(const char* fileName) const;
  // Names in ascending order without duplicates.
  std::vector<std::string> GetDefinitions(int cacheonly = 0) const;
  void AddDefaultDefinitions();

  void MarkVariableAsUsed(const char* var);
  bool VariableInitialized(const std::string& var) const;
  bool VariableUsed(const std::string& var) const;
  // The unused-variable diagnostic for one name.
  void CheckForUnused(const char* reason, const std::string& name) const;
  void CheckForUnusedVariables() const;

  // Variable references -----------------------------------------------------

  // Expands the references in place and returns the text's characters.
  const char* ExpandVariablesInString(std::string& source) const;
  const char* ExpandVariablesInString(std::string& source, bool escapeQuotes,
                                      bool noEscapes, bool atOnly = false,
                                      const char* filename = nullptr,
                                      long line = -1, bool removeEmpty = false,
                                      bool replaceAt = true) const;
  // Reads the variable as the expansion of a reference "${name}" in a
  // command argument at that position does, with its marks, notifications
  // and uninitialized-variable warning, but copies nothing; null when it is
  // undefined.
  const char* ReadReference(const char* name, const char* filename,
                            long line) const;
  // Deletes flat references without expanding them.
  const char* RemoveVariablesInString(std::string& source,
                                      bool atOnly = false) const;
  // Expands the directory's search paths and library names in place.
  void ExpandVariables();

  // Policies ----------------------------------------------------------------

  typedef std::map<plPolicies::PolicyID, plPolicies::PolicyStatus> PolicyMap;
  struct PolicyStackEntry : public PolicyMap
  {
    PolicyStackEntry(bool w = false)
      : Weak(w)
    {
    }
    PolicyStackEntry(PolicyMap const& m, bool w = false)
      : PolicyMap(m)
      , Weak(w)
    {
    }
    bool Weak; // settings pass through to the entry below
  };

  plPolicies::PolicyStatus GetPolicyStatus(plPolicies::PolicyID id) const;
  // False, after a fatal error, for OLD or WARN on a REQUIRED_ALWAYS policy.
  bool SetPolicy(plPolicies::PolicyID id, plPolicies::PolicyStatus status);
  // False, after a fatal error, for an unknown id string.
  bool SetPolicy(const char* id, plPolicies::PolicyStatus status);
  // False, after a fatal error, when the version is refused.
  bool SetPolicyVersion(const char* version);
  // Stores the effective status of every policy into the map.
  void RecordPolicies(PolicyMap& pm);
  void PushPolicy(bool weak = false, PolicyMap const& pm = PolicyMap());
  // Reports a POP without PUSH and removes nothing then.
  void PopPolicy();
  void PushPolicyBarrier();
  void PopPolicyBarrier(bool reportError = true);
  // Null without a driver.
  plPolicies* GetPolicies() const;

  // Guards a policy scope with its barrier for its lifetime.
  class PolicyPushPop
  {
  public:
    PolicyPushPop(plMakefile* m, bool weak = false,
                  PolicyMap const& pm = PolicyMap());
    ~PolicyPushPop();
    PolicyPushPop(const PolicyPushPop&) = delete;
    PolicyPushPop& operator=(const PolicyPushPop&) = delete;
    void Quiet() { this->ReportError = false; }

  private:
    plMakefile* Makefile;
    bool ReportError;
  };

  // Build model: targets, sources and tests (Model/plMakefileTargets.cxx)

  // Records the generator, adds the default source groups and copies the
  // driver's unused-variable switches.
  void SetLocalGenerator(plLocalGenerator*);
  plLocalGenerator* GetLocalGenerator() const { return this->LocalGenerator; }

  // The target of that name in this directory, created when absent and
  // registered with the global generator.  No uniqueness check.
  plTarget* AddNewTarget(plTarget::TargetType type, const char* name);
  plTarget* AddExecutable(const char* exename,
                          const std::vector<std::string>& srcs,
                          bool excludeFromAll = false);
  // A kind other than the three library kinds makes a static library.
  void AddLibrary(const char* libname, plTarget::TargetType type,
                  const std::vector<std::string>& srcs,
                  bool excludeFromAll = false);
  // Gives a new target the directory's link directories and libraries.
  void AddGlobalLinkInformation(const char* name, plTarget& target);
  // Visible here and in directories created below later; never registered
  // with the global generator.
  plTarget* AddImportedTarget(const char* name, plTarget::TargetType type);

  // This directory's normal target; null when none has the name.
  plTarget* FindTarget(const char* name);
  // The imported targets visible here, this directory's targets, then the
  // project's; null when none has the name.
  plTarget* FindTargetToUse(const char* name);
  // False, with the reason in msg, when no target of that name may be
  // created; policy messages are reported here.
  bool EnforceUniqueName(std::string const& name, std::string& msg,
                         bool isCustom = false);
  // False, with the reason in msg, when the build files cannot hold the
  // name as the name of a rule (make syntax, a backslash, or white space
  // other than a blank in it, or "." or "..").
  static bool EnforceRuleName(std::string const& name, std::string& msg);
  // The same for a subdirectory's build directory, whose rules the
  // Makefiles name from the top build directory ("sub/all").
  bool EnforceRuleDirectory(std::string const& binPath,
                            std::string& msg) const;
  // False, after its own message, for a binary directory already used.
  bool EnforceUniqueDir(const char* srcPath, const char* binPath);

  typedef std::map<std::string, plTarget> TargetMap;
  TargetMap& GetTargets() { return this->Targets; }
  const TargetMap& GetTargets() const { return this->Targets; }
  const std::map<std::string, plTarget*>& GetImportedTargets() const
  {
    return this->ImportedTargets;
  }

  // The first record, in creation order, matching the name; null if none.
  plSourceFile* GetSource(const char* sourceName);
  // The matching record, created when absent (GENERATED "1" with the flag).
  plSourceFile* GetOrCreateSource(const char* sourceName,
                                  bool generated = false);
  const std::vector<std::unique_ptr<plSourceFile>>& GetSourceFiles() const
  {
    return this->SourceFiles;
  }
  // Appends the arguments unchanged; the start index is not used.
  void ExpandSourceListArguments(std::vector<std::string> const& argsIn,
                                 std::vector<std::string>& argsOut,
                                 unsigned int startArgumentIndex) const;

  // The test of that name, created when absent; null for a null name.
  plTest* CreateTest(const char* testName);
  // Null when absent or for a null name.
  plTest* GetTest(const char* testName) const;

  void AddExtraDirectory(const char* dir);
  const std::vector<std::string>& GetAuxSourceDirectories() const
  {
    return this->AuxSourceDirectories;
  }

  const char* GetProjectName() const { return this->ProjectName.c_str(); }
  void SetProjectName(const char* name) { this->ProjectName = name; }

  // Defines PLIMO_CFG_INTDIR and has the global generator enable them.
  void EnableLanguage(std::vector<std::string> const& languages,
                      bool optional = false);

  // Configures, generates and builds a trial project with a nested driver
  // and this generator's kind; the build's result, 1 after an internal
  // failure.  The definitions (may be null) are applied from the second
  // element on.
  int TryCompile(const char* srcdir, const char* bindir,
                 const char* projectName, const char* targetName, bool fast,
                 const std::vector<std::string>* definitions,
                 std::string& output);

  // The build type, appending it to configs when single; with a
  // multi-configuration generator null, appending the configuration types.
  const char* GetConfigurations(std::vector<std::string>& configs,
                                bool single = true) const;

  // feature_<CONFIG>, then feature, here or in the nearest enclosing
  // directory that sets it; null when none does.
  const char* GetFeature(const char* feature, const char* config);

  // Build model: custom rules (Model/plMakefileCustomRules.cxx)

  // Nothing happens when this directory has no such target.
  void AddCustomCommandToTarget(const char* target,
                                const std::vector<std::string>& depends,
                                const plCustomCommandLines& commandLines,
                                plTarget::CustomCommandType type,
                                const char* comment, const char* workingDir,
                                bool escapeOldStyle = true);
  // Attaches a rule producing the outputs to the main dependency, or to a
  // rule file named after the first output; refusals are reported.
  void AddCustomCommandToOutput(const std::vector<std::string>& outputs,
                                const std::vector<std::string>& depends,
                                const char* main_dependency,
                                const plCustomCommandLines& commandLines,
                                const char* comment, const char* workingDir,
                                bool replace = false,
                                bool escapeOldStyle = true);
  void AddCustomCommandToOutput(const char* output,
                                const std::vector<std::string>& depends,
                                const char* main_dependency,
                                const plCustomCommandLines& commandLines,
                                const char* comment, const char* workingDir,
                                bool replace = false,
                                bool escapeOldStyle = true);
  // The rule form of the oldest add_custom_command signature.
  void AddCustomCommandOldStyle(const char* target,
                                const std::vector<std::string>& outputs,
                                const std::vector<std::string>& depends,
                                const char* source,
                                const plCustomCommandLines& commandLines,
                                const char* comment);
  // A new UTILITY target running the command lines.
  plTarget* AddUtilityCommand(const char* utilityName, bool excludeFromAll,
                              const char* workingDirectory,
                              const std::vector<std::string>& depends,
                              const plCustomCommandLines& commandLines,
                              bool escapeOldStyle = true,
                              const char* comment = nullptr);
  // The same with one line: the command and the non-null arguments.
  void AddUtilityCommand(const char* utilityName, bool excludeFromAll,
                         const std::vector<std::string>& depends,
                         const char* workingDirectory, const char* command,
                         const char* arg1 = nullptr,
                         const char* arg2 = nullptr,
                         const char* arg3 = nullptr,
                         const char* arg4 = nullptr);
  // The first record whose rule produces a file of that name; null if none.
  plSourceFile* GetSourceFileWithOutput(const char* outName) const;

  // Build model: compile and link settings (Model/plMakefileSettings.cxx)

  // Definitions go to COMPILE_DEFINITIONS, other flags to the flags text.
  void AddDefineFlag(const char* definition);
  void RemoveDefineFlag(const char* definition);
  // True when the flag was applied to or removed from COMPILE_DEFINITIONS.
  bool ParseDefineFlag(std::string const& definition, bool remove);
  // Flags that are not definitions, each after one blank.
  const char* GetDefineFlags() const { return this->DefineFlags.c_str(); }

  void AddLinkLibrary(const char* lib, plTarget::LinkLibraryType llt);
  void AddLinkLibrary(const char* lib);
  const plTarget::LinkLibraryVectorType& GetLinkLibraries() const
  {
    return this->LinkLibraries;
  }
  // Reports a target not built here and a kind that may not be linked;
  // the library is added to the target in both cases.
  void AddLinkLibraryForTarget(const char* tgt, const char* lib,
                               plTarget::LinkLibraryType llt);
  void AddLinkDirectoryForTarget(const char* tgt, const char* d);
  // A null directory is ignored; a trailing "/" is dropped.
  void AddLinkDirectory(const char* dir);
  const std::vector<std::string>& GetLinkDirectories() const
  {
    return this->LinkDirectories;
  }
  // A null directory is ignored; before moves a present one to the front.
  void AddIncludeDirectory(const char* dir, bool before = false);
  const std::vector<std::string>& GetIncludeDirectories() const
  {
    return this->IncludeDirectories;
  }
  void AddSystemIncludeDirectory(const char* dir);
  bool IsSystemIncludeDirectory(const char* dir) const;

  void SetIncludeRegularExpression(const char* regex)
  {
    this->IncludeFileRegularExpression = regex ? regex : "";
  }
  const char* GetIncludeRegularExpression() const
  {
    return this->IncludeFileRegularExpression.c_str();
  }
  void SetComplainRegularExpression(const char* regex)
  {
    this->ComplainFileRegularExpression = regex ? regex : "";
  }
  const char* GetComplainRegularExpression() const
  {
    return this->ComplainFileRegularExpression.c_str();
  }
  const std::vector<std::string>& GetSourceExtensions() const
  {
    return this->SourceFileExtensions;
  }
  const std::vector<std::string>& GetHeaderExtensions() const
  {
    return this->HeaderFileExtensions;
  }

  // Build model: directory properties (Model/plMakefileProperties.cxx)

  // A null name is ignored; a null value removes the property.
  void SetProperty(const char* prop, const char* value);
  // A null name, or a null or empty value, changes nothing.
  void AppendProperty(const char* prop, const char* value);
  // Null when unset.  Computed values share one buffer of all directories,
  // valid until the next such call.
  const char* GetProperty(const char* prop) const;
  const char* GetProperty(const char* prop, plProperty::ScopeType scope) const;
  bool GetPropertyAsBool(const char* prop) const;
  // The directory property, else the variable; null when neither is set.
  const char* GetPropertyOrDefinition(const char* prop) const;
  plPropertyMap& GetProperties() { return this->Properties; }
  // Registers the directory property definitions with the driver.
  static void DefineProperties(plimo* cm);

  // Build model: source groups (Model/plMakefileSourceGroups.cxx)

  // Null as soon as a level of the path is missing.
  plSourceGroup* GetSourceGroup(const std::vector<std::string>& name);
  void AddSourceGroup(const char* name, const char* regex = nullptr);
  // Creates the missing levels of the path; regex goes to the last one.
  void AddSourceGroup(const std::vector<std::string>& name,
                      const char* regex = nullptr);
  // The group of a path: explicit files first, then expressions, later
  // groups first; the first group when none matches, null for no groups.
  plSourceGroup* FindSourceGroup(const char* source,
                                 std::vector<plSourceGroup>& groups);
  std::vector<plSourceGroup>& GetSourceGroups() { return this->SourceGroups; }
  const std::vector<plSourceGroup>& GetSourceGroups() const
  {
    return this->SourceGroups;
  }

  // Pre-order flag: recorded when the directory is added, read by nobody.
  void SetPreOrder(bool p) { this->PreOrder = p; }
  bool GetPreOrder() const { return this->PreOrder; }

  // One executing call: both refer to the dispatcher's stack.
  struct CallStackEntry
  {
    plListFileContext const* Context;
    plExecutionStatus* Status;
  };

private:
  friend class plMakefileCall;
  class IncludeScope;

  // Three stacks of equal depth, at least 1: the scopes (bottom first; a
  // list, since each scope refers to the one below it) and one set of
  // initialized and of used names per scope.
  struct Internals
  {
    std::list<plDefinitions> VarStack;
    std::vector<std::set<std::string>> VarInitStack;
    std::vector<std::set<std::string>> VarUsageStack;
  };

  bool ExecuteClone(plCommand& clone, const plListFileFunction& lff,
                    plExecutionStatus& status);
  void TraceCall(const plListFileFunction& lff) const;
  std::string ConvertForMessage(std::string const& path) const;
  void RestoreListFileVariables(std::string const& parent,
                                std::string const& current);
  void ReadListFileCalls(plListFile& cacheFile, const char* filenametoread,
                         bool noPolicyScope);
  plMakefile* GetParentMakefile() const;
  bool EnforceNoCycle(const char* srcPath) const;
  bool GetPolicyStatusInternal(plPolicies::PolicyID id,
                               plPolicies::PolicyStatus& status) const;
  // True when a watch ran, which may have changed any variable.
  bool NotifyWatches(const char* name, int access, const char* value) const;
  // The value of a variable in the scopes, else the cache; no marks, no
  // notifications.
  const char* LookupDefinition(const char* name) const;
  // The bookkeeping of a definition just stored in the current scope.
  void DefinitionChanged(const char* name, const char* value);
  bool ShouldReportUnused(const std::string& file) const;
  std::string ExpandAtReferences(std::string const& source,
                                 bool escapeQuotes) const;
  void ReportExpansionError(std::string const& source, const char* filename,
                            long line, bool parsed,
                            std::string const& error) const;

  // Variable scopes and their name sets.
  std::unique_ptr<Internals> Internal;

  // Build model, in the order the copy constructor takes it.
  std::vector<std::string> AuxSourceDirectories;
  std::string plStartDirectory;
  std::string StartOutputDirectory;
  std::string plHomeDirectory;
  std::string HomeOutputDirectory;
  std::string CurrentListFile;
  std::string ProjectName;
  TargetMap Targets;
  std::vector<std::unique_ptr<plSourceFile>> SourceFiles; // creation order
  // The source files by the part of their name before the first dot, each
  // list in creation order: names that may match agree on it.
  std::map<std::string, std::vector<plSourceFile*>> SourceFileIndex;
  // The records given a rule, by the last path component of each output of
  // that rule.  A replaced rule leaves its entries behind, so a lookup checks
  // every candidate against the rule it carries now.
  std::map<std::string, std::vector<plSourceFile*>> RuleOutputIndex;
  std::map<std::string, std::unique_ptr<plTest>> Tests;
  std::vector<std::string> IncludeDirectories;
  std::vector<std::string> LinkDirectories;
  std::set<std::string> SystemIncludeDirectories;
  std::vector<std::string> ListFiles;
  std::vector<std::string> OutputFiles;
  std::vector<std::string> ConfiguredFiles;
  plTarget::LinkLibraryVectorType LinkLibraries;
  std::vector<std::unique_ptr<plInstallGenerator>> InstallGenerators;
  std::vector<std::unique_ptr<plTestGenerator>> TestGenerators;
  std::string IncludeFileRegularExpression;
  std::string ComplainFileRegularExpression;
  std::vector<std::string> SourceFileExtensions;
  std::vector<std::string> HeaderFileExtensions;
  std::string DefineFlags;
  std::string DefineFlagsOrig; // the DEFINITIONS directory property
  std::vector<plSourceGroup> SourceGroups;
  std::vector<std::unique_ptr<plCommand>> FinalPassCommands;
  plLocalGenerator* LocalGenerator; // owns this state
  // Innermost last; barriers count the blockers open when pushed.
  std::vector<std::unique_ptr<plFunctionBlocker>> FunctionBlockers;
  std::vector<std::size_t> FunctionBlockerBarriers;
  std::map<std::string, std::string> MacrosMap;
  mutable plsys::RegularExpression DefineRegex;
  mutable plsys::RegularExpression Define01Regex;
  mutable plsys::RegularExpression AtVarRegex;
  plsys::RegularExpression ValidDefineFlagRegex; // compiled on first use
  plsys::RegularExpression PlainDefineFlagRegex;
  plPropertyMap Properties;
  bool PreOrder;
  bool WarnUnused;
  bool CheckSystemVars;
  std::deque<std::string> ListFileStack; // innermost last
  std::deque<CallStackEntry> CallStack;  // innermost last
  std::vector<std::unique_ptr<plTarget>> ImportedTargetsOwned;
  std::map<std::string, plTarget*> ImportedTargets; // not owned
  std::vector<PolicyStackEntry> PolicyStack;         // innermost last
  std::vector<std::size_t> PolicyBarriers;
  bool CheckPLP0000;
  // Calls being dispatched, in this directory and the ones configuring it;
  // ExecuteCommand refuses to nest deeper than a fixed limit.
  unsigned int CallDepth;
  // The call that added this directory; empty for the top directory.
  plListFileContext AddedBy;
  // Where the calls being run come from; null when not from shared storage.
  plRecordedCalls::Storage const* SharedCalls = nullptr;
};

// Puts one call on the call stack for its lifetime.
class plMakefileCall
{
public:
  plMakefileCall(plMakefile* mf, plListFileContext const& lfc,
                 plExecutionStatus& status)
    : Makefile(mf)
  {
    plMakefile::CallStackEntry entry = { &lfc, &status };
    this->Makefile->CallStack.push_back(entry);
  }
  ~plMakefileCall() { this->Makefile->CallStack.pop_back(); }
  plMakefileCall(const plMakefileCall&) = delete;
  plMakefileCall& operator=(const plMakefileCall&) = delete;

private:
  plMakefile* Makefile;
};

#endif
