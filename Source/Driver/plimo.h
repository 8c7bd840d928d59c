#ifndef plimo_h
#define plimo_h

#include "Driver/plProperty.h"
#include "Driver/plPropertyDefinitionMap.h"
#include "Driver/plPropertyMap.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class plCacheManager;
class plCommand;
class plExternalMakefileProjectGenerator;
class plFileTimeComparison;
class plGlobalGenerator;
class plListFileBacktrace;
class plMakefile;
class plPolicies;
class plVariableWatch;
struct plDocumentationEntry;
namespace plsys {
class FileLock;
}

// The driver: owns the command table, the cache, the policy table, the
// variable watches, the property definitions and the global generator; runs
// the configure and generate sequence and prints every message about
// scripts.  Several drivers may live in one process.
class plimo
{
public:
  // Kinds of messages about scripts; the two error kinds set the error flag.
  enum MessageType
  {
    AUTHOR_WARNING,
    FATAL_ERROR,
    INTERNAL_ERROR,
    MESSAGE,
    WARNING,
    LOG
  };

  // Receives progress reports; a negative progress is a plain message.
  typedef void (*ProgressCallbackType)(const char* msg, float progress,
                                       void* clientData);
  // Factories return a new object the caller owns, or null.
  typedef plGlobalGenerator* (*CreateGeneratorFunctionType)();
  typedef plExternalMakefileProjectGenerator* (
    *CreateExtraGeneratorFunctionType)();

  plimo();
  ~plimo();
  plimo(const plimo&) = delete;
  plimo& operator=(const plimo&) = delete;

  // Command table (plimo.cxx) -----------------------------------------------

  // The prototype registered under the lower-cased name; null when none.
  // The driver keeps owning it.
  plCommand* GetCommand(const char* name);
  // Registers under the lower-cased name, replacing and deleting an earlier
  // command of that name; the driver owns it from now on.
  void AddCommand(plCommand* command);
  bool CommandExists(const char* name) const;
  // Moves a prototype to another key; nothing when the old one is absent.
  void RenameCommand(const char* oldName, const char* newName);
  // Nothing when the name is not registered.
  void RemoveCommand(const char* name);
  void RemoveUnscriptableCommands();
  // Drops the commands scripts defined and puts renamed built-ins back.
  void CleanupCommandsAndMacros();
  // Lower-cased names of the registered commands, in key order.
  std::vector<std::string> GetCommandNames() const;

  // Generator registries (plimo.cxx) ----------------------------------------

  // Every registered name: main generators, then extra ones.
  void GetRegisteredGenerators(std::vector<std::string>& names) const;
  // A new generator bound to this driver; null for an unknown name or one
  // that cannot be made.  The caller owns it.
  plGlobalGenerator* CreateGlobalGenerator(const char* name);
  // Installs the generator, deleting the previous one; null is reported.
  void SetGlobalGenerator(plGlobalGenerator* gg);
  // The installed generator; null until set.
  plGlobalGenerator* GetGlobalGenerator() { return this->GlobalGenerator.get(); }
  void AddExtraGenerator(const char* name,
                         CreateExtraGeneratorFunctionType newFunction);

  // Documentation getters (plimo.cxx) ---------------------------------------

  void GetCommandDocumentation(std::vector<plDocumentationEntry>& entries,
                               bool includeCurrent = true,
                               bool includeCompatibility = true) const;
  void GetPolicyDocumentation(std::vector<plDocumentationEntry>& entries);
  void GetPropertiesDocumentation(
    plPropertyDefinitionMap::SectionMap& sections);
  void GetGeneratorDocumentation(std::vector<plDocumentationEntry>& entries);

  // Run sequence (plimoConfigure.cxx) ---------------------------------------

  // One whole run of the program; 0 on success, negative on failure.  A
  // run that may configure holds the build tree's lock from loading the
  // cache to its end.
  int Run(const std::vector<std::string>& args, bool noconfigure = false);
  // 0, -1 after errors, -2 for a bad source tree or generator mismatch.
  // Takes the build tree's lock when it is not held yet.
  int Configure();
  int ActualConfigure();
  // -2 for a bad source tree or a build directory that cannot be written,
  // 0 when the cache names no source tree, 1 when it names this one.
  int DoPreConfigureChecks();
  int HandleDeleteCacheVariables(const char* var);
  void PreLoadPlimoFiles();
  // 0 or -1.  Lets the build tree's lock go at the end.
  int Generate();
  // 0, -1 when the cache cannot be read, -3 when the paths are not found.
  // First takes the build tree's lock, waiting for another run that holds
  // it; the lock is held until Generate ends or the driver goes.
  int LoadCache();
  // Keeps other runs out of the build tree (see LoadCache) by locking the
  // build directory.  Trial builds, scripts and a directory that cannot be
  // locked go without; one that does not exist is tried only with
  // startTree, once the checks before configuring should have made it.
  // False, after an error, when the holder is a process that started this
  // one: waiting would never end.
  bool LockBuildTree(bool startTree);
  // Lets the lock go, so that an editor waiting for its user keeps nobody
  // out.
  void UnlockBuildTree();
  void UpdateConversionPathTable();
  void TruncateOutputLog(const char* fname);
  void GenerateGraphViz(const char* fileName) const;

  // Build-system check (plimoCheckBuildSystem.cxx) --------------------------

  // 0 when the outputs of the check file are at least as new as its
  // dependencies; 1 for every reason to configure again, no check file
  // included.
  int CheckBuildSystem();

  // Build mode (plimoBuildMode.cxx) -----------------------------------------

  // "plimo --build": av[1] is "--build".  Returns the exit status; 1 after
  // the usage text for a command line without a build directory.
  static int BuildMode(int ac, char const* const* av);
  // Builds a generated tree with the generator its cache names.  Returns
  // the native tool's result, or 1 after a message on standard error.
  int Build(const std::string& dir, const std::string& target,
            const std::string& config,
            const std::vector<std::string>& nativeOptions, bool clean);

  // System information (plimoSystemInformation.cxx) -------------------------

  // "--system-information": args holds the program path, then the words
  // after it.  0 on success; 1 when the scratch project cannot be set up;
  // -1 when "-G" names no generator; else the failed run's result.
  int GetSystemInformation(std::vector<std::string> const& args);

  // Command line (plimoCommandLine.cxx) -------------------------------------

  // Problems are reported through the error flag.
  void SetArgs(const std::vector<std::string>& args,
               bool directoriesSetBefore = false);
  // False at the first bad argument; earlier ones keep their effect.
  bool SetCacheArgs(const std::vector<std::string>& args);
  // Runs one script in a temporary directory state; failures are reported.
  void ReadListFile(const char* path);
  void SetDirectoriesFromFile(const char* arg);

  // Messages and progress (plimoMessages.cxx) -------------------------------

  // Prints one message with its position and call stack; the error kinds
  // set the error flag.  A suppressed developer warning prints nothing.
  void IssueMessage(MessageType t, std::string const& text,
                    plListFileBacktrace const& backtrace);
  void IssueMessage(MessageType t, std::string const& text);

  void SetProgressCallback(ProgressCallbackType f, void* clientData = nullptr);
  // Does nothing without a callback or inside a trial compilation.
  void UpdateProgress(const char* msg, float prog);

  // Upper-case names; "DEBUG" unless DEBUG_CONFIGURATIONS says otherwise.
  std::vector<std::string> const& GetDebugConfigs();

  // Warns after generation about command-line variables never used.
  void WatchUnusedCli(const char* var);
  void UnwatchUnusedCli(const char* var);
  void MarkCliAsUsed(const std::string& var);
  void RunCheckForUnusedVariables(const std::string& reason) const;
  // Names given on the command line and whether they have been used.
  const std::map<std::string, bool>& GetUsedCliVariables() const
  {
    return this->UsedCliVariables;
  }

  // Program paths (plimoPaths.cxx) ------------------------------------------

  // 1 when PLIMO_ROOT was recorded; 0 after reporting that the program or
  // the module directory was not found.
  int AddPlimoPaths();
  // The companion program beside PLIMO_COMMAND; empty for an empty name.
  std::string FindPlimoProgram(const char* name) const;
  // Found once, then remembered; a placeholder text when not found.
  const char* GetVardoCommand();
  const char* GetKestoCommand();

  // Global properties (plimoProperties.cxx) ---------------------------------

  void InitializeProperties();
  static void DefineProperties(plimo* cm);
  // The first definition of a name in a scope wins.
  void DefineProperty(const char* name, plProperty::ScopeType scope,
                      const char* ShortDescription,
                      const char* FullDescription, bool chain = false,
                      const char* variableGroup = nullptr);
  // Null when not defined.
  plPropertyDefinition* GetPropertyDefinition(const char* name,
                                              plProperty::ScopeType scope);
  bool IsPropertyDefined(const char* name, plProperty::ScopeType scope);
  bool IsPropertyChained(const char* name, plProperty::ScopeType scope);
  void RecordPropertyAccess(const char* name, plProperty::ScopeType scope);
  // Writes nothing when the file cannot be opened.
  void ReportUndefinedPropertyAccesses(const char* filename);
  // A null name does nothing; a null value removes the property.
  void SetProperty(const char* prop, const char* value);
  void AppendProperty(const char* prop, const char* value);
  // Null when the property is not set.
  const char* GetProperty(const char* prop);
  const char* GetProperty(const char* prop, plProperty::ScopeType scope);
  bool GetPropertyAsBool(const char* prop);

  // Cache access ------------------------------------------------------------

  plCacheManager* GetCacheManager() { return this->CacheManager.get(); }
  void AddCacheEntry(const char* key, const char* value,
                     const char* helpString, int type);
  // Null when there is no initialized entry.
  const char* GetCacheDefinition(const char* name) const;

  // Owned services ----------------------------------------------------------

  plPolicies* GetPolicies() { return this->Policies.get(); }
  plVariableWatch* GetVariableWatch() { return this->VariableWatch.get(); }
  plFileTimeComparison* GetFileComparison()
  {
    return this->FileComparison.get();
  }

  // Directories -------------------------------------------------------------

  // The top source and binary directories, and the directories being
  // configured; each setter converts the slashes.
  void SetHomeDirectory(const char* dir);
  const char* GetHomeDirectory() const { return this->HomeDirectory.c_str(); }
  void SetHomeOutputDirectory(const char* dir);
  const char* GetHomeOutputDirectory() const
  {
    return this->HomeOutputDirectory.c_str();
  }
  void SetStartDirectory(const char* dir);
  const char* GetStartDirectory() const { return this->StartDirectory.c_str(); }
  void SetStartOutputDirectory(const char* dir);
  const char* GetStartOutputDirectory() const
  {
    return this->StartOutputDirectory.c_str();
  }

  // Switches ----------------------------------------------------------------

  void SetDebugOutputOn(bool b) { this->DebugOutput = b; }
  bool GetDebugOutput() const { return this->DebugOutput; }
  void SetWarnUninitialized(bool b) { this->WarnUninitialized = b; }
  bool GetWarnUninitialized() const { return this->WarnUninitialized; }
  void SetWarnUnused(bool b) { this->WarnUnused = b; }
  bool GetWarnUnused() const { return this->WarnUnused; }
  void SetWarnUnusedCli(bool b) { this->WarnUnusedCli = b; }
  bool GetWarnUnusedCli() const { return this->WarnUnusedCli; }
  void SetCheckSystemVars(bool b) { this->CheckSystemVars = b; }
  bool GetCheckSystemVars() const { return this->CheckSystemVars; }
  void SetScriptMode(bool b) { this->ScriptMode = b; }
  bool GetScriptMode() const { return this->ScriptMode; }
  void SetTrace(bool b) { this->Trace = b; }
  bool GetTrace() const { return this->Trace; }
  void SetIsInTryCompile(bool b) { this->InTryCompile = b; }
  bool GetIsInTryCompile() const { return this->InTryCompile; }
  void SetDebugTryCompile(bool b) { this->DebugTryCompile = b; }
  bool GetDebugTryCompile() const { return this->DebugTryCompile; }
  void SetSuppressDevWarnings(bool b)
  {
    this->SuppressDevWarnings = b;
    this->DoSuppressDevWarnings = true;
  }
  bool GetSuppressDevWarnings() const { return this->SuppressDevWarnings; }
  bool GetDoSuppressDevWarnings() const { return this->DoSuppressDevWarnings; }
  void SetClearBuildSystem(bool b) { this->ClearBuildSystem = b; }
  bool GetClearBuildSystem() const { return this->ClearBuildSystem; }

  // Texts of one run --------------------------------------------------------

  // The program path the run was started with.
  const std::string& GetPlimoCommand() const { return this->PlimoCommand; }
  void SetPlimoCommand(const std::string& c) { this->PlimoCommand = c; }
  // Set by a cache editor to its own program name.
  void SetPlimoEditCommand(const char* s) { this->PlimoEditCommand = s; }
  const std::string& GetPlimoEditCommand() const
  {
    return this->PlimoEditCommand;
  }
  const std::string& GetCheckBuildSystemArgument() const
  {
    return this->CheckBuildSystemArgument;
  }
  const std::string& GetCheckStampFile() const { return this->CheckStampFile; }
  const std::string& GetCheckStampList() const { return this->CheckStampList; }
  const std::string& GetGraphVizFile() const { return this->GraphVizFile; }

private:
  void AddDefaultCommands();
  void AddDefaultGenerators();
  void AddDefaultExtraGenerators();
  plGlobalGenerator* CreateDefaultGlobalGenerator();
  int ChooseGlobalGenerator();
  // Creates a missing build directory; false, after an error, when that
  // fails or the directory cannot be written.
  bool CheckBinaryDirectory() const;
  void RecordConfigureEntries();
  void RestoreCompilerEnvironment();
  // True when a stamp check says there is nothing to do.
  bool CheckStamps();
  int RunSteps(const std::vector<std::string>& args, bool noconfigure);
  // Generate without letting the lock go.
  int GenerateBuildSystem();
  // LoadCache without the lock.
  int LoadCacheEntries();
  // Resets the dependency files listed in the check file, through the
  // generator it names; nothing when that generator cannot be made.
  void ClearDependencyFiles(plMakefile* mf, bool verbose);
  void SetGeneratorFromArgs(std::string const& name);
  bool SetCacheDefinition(const std::string& arg, const std::string& entry);
  // Runs the script of -C; false, reported, when it gave a cache entry a
  // line break, which the cache file cannot keep.
  bool ReadInitialCacheFile(std::string const& file);
  bool RemoveCacheEntries(const std::string& pattern);
  std::string FindPlimoRoot(std::string const& exeDir,
                            std::string const& programPath) const;

  // Part of the global properties; PropertyDefinitions holds one map per
  // scope, created on first use.
  plPropertyMap Properties;
  std::set<std::pair<std::string, plProperty::ScopeType>> AccessedProperties;
  std::map<plProperty::ScopeType, plPropertyDefinitionMap> PropertyDefinitions;
  // The built-in definitions are made on the first use of any: most runs
  // of the tool modes use none.
  bool BuiltinPropertiesDefined = false;
  void DefineBuiltinProperties();
  // Computed from DEBUG_CONFIGURATIONS on first use; empty means not yet.
  std::vector<std::string> DebugConfigs;

  // Keyed by lower-cased name; a prototype's own name may differ after a
  // rename.
  std::map<std::string, std::unique_ptr<plCommand>> Commands;
  // Built-ins displaced by a second rename onto their "_" name; entered
  // again under their own names when scripts' commands are cleaned up.
  std::vector<std::unique_ptr<plCommand>> ShadowedCommands;
  std::map<std::string, CreateGeneratorFunctionType> Generators;
  std::map<std::string, CreateExtraGeneratorFunctionType> ExtraGenerators;

  std::unique_ptr<plFileTimeComparison> FileComparison;
  std::unique_ptr<plPolicies> Policies;
  std::unique_ptr<plCacheManager> CacheManager;
  std::unique_ptr<plVariableWatch> VariableWatch;
  std::unique_ptr<plGlobalGenerator> GlobalGenerator;
  // Held from loading the cache to the end of generate; null otherwise.
  std::unique_ptr<plsys::FileLock> BuildTreeLock;
  std::map<std::string, bool> UsedCliVariables;

  ProgressCallbackType ProgressCallback;
  void* ProgressCallbackClientData;

  std::string HomeDirectory;
  std::string HomeOutputDirectory;
  std::string StartDirectory;
  std::string StartOutputDirectory;

  std::string PlimoCommand;
  std::string PlimoEditCommand;
  std::string VardoCommand;
  std::string KestoCommand;
  std::string CheckBuildSystemArgument;
  std::string CheckStampFile;
  std::string CheckStampList;
  std::string GraphVizFile;

  // The compiler environment when the generator was installed; a value
  // that was unset is put back as unset.
  std::string SavedCC;
  std::string SavedCXX;
  bool SavedCCSet;
  bool SavedCXXSet;

  bool SuppressDevWarnings;
  bool DoSuppressDevWarnings; // whether -Wno-dev or -Wdev was given
  bool DebugOutput;
  bool Trace;
  bool WarnUninitialized;
  bool WarnUnused;
  bool WarnUnusedCli;
  bool CheckSystemVars;
  bool ScriptMode;
  bool InTryCompile;
  bool DebugTryCompile;
  bool ClearBuildSystem;

public:
  // The tool mode "plimo -E": args holds the program path, the command word
  // and its arguments.  Returns the exit status; unknown words and wrong
  // argument counts print the usage and give 1.
  static int ExecutePlimoCommand(const std::vector<std::string>& args);

  // Links soname -> real and name -> soname where the names differ.  Returns
  // 1 when either link could not be made (both are tried), else 0.
  static int SymlinkLibrary(const std::vector<std::string>& args);
  // Links name -> real where they differ; 1 when that failed, else 0.
  static int SymlinkExecutable(const std::vector<std::string>& args);
  // Replaces whatever is at link by a link to file's name; false when the
  // link could not be created.
  static bool SymlinkInternal(std::string const& file,
                              std::string const& link);

  // Runs each line of the script as a command.  Returns 0 when all exited
  // with 0, else the first failing line's exit value (2 when it could not
  // run, 1 for a signal or an unreadable script).
  static int ExecuteLinkScript(const std::vector<std::string>& args);
  // Prints the texts with the colour options before them; always 0.
  static int ExecuteEchoColor(const std::vector<std::string>& args);

  // Runs a Microsoft link command and embeds its manifest; type 1 for a
  // program, 2 for a DLL.  Returns 0, -1 on failure, or the manifest tool's
  // own exit code.
  static int VisualStudioLink(const std::vector<std::string>& args, int type);

private:
  // -1 when args hold no link command or no /Fe or /out: target name.
  static int ParseVisualStudioLinkCommand(
    const std::vector<std::string>& args, std::vector<std::string>& command,
    std::string& targetName);
  // Runs the command and prints its output.  With retCodeOut the exit code
  // (-1 when the command did not run to an exit) is stored and the answer is
  // true; without it the answer is false, after a failure line, unless the
  // command exited with 0.
  static bool RunCommand(const char* comment,
                         std::vector<std::string>& command, bool verbose,
                         int* retCodeOut = nullptr);
  static int VisualStudioLinkIncremental(const std::vector<std::string>& args,
                                         int type, bool verbose);
  static int VisualStudioLinkNonIncremental(
    const std::vector<std::string>& args, int type, bool hasManifest,
    bool verbose);
};

// True when the stamp's ".depend" list is at least as new as every file it
// names; the stamp is then rewritten.  False, with a message on standard
// output, when the stamp must be regenerated.
bool plimoCheckStampFile(const char* stamp);
// True when every stamp named in the list, one a line, passes
// plimoCheckStampFile; false at the first that does not.
bool plimoCheckStampList(const char* list);

#endif
