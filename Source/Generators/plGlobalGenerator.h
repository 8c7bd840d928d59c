#ifndef plGlobalGenerator_h
#define plGlobalGenerator_h

#include "Generators/plTargetDepend.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class plCustomCommandLines;
class plExternalMakefileProjectGenerator;
class plInstallFilesGenerator;
class plInstallTargetGenerator;
class plLocalGenerator;
class plMakefile;
class plSourceFile;
class plTarget;
class plTargetExport;
class plimo;
struct plDocumentationEntry;

// Full paths of the files built for one configuration.
typedef std::set<std::string> plTargetSet;
// Keyed by configuration name; the empty name means no configuration.
typedef std::map<std::string, plTargetSet> plTargetManifest;

// The generator of a whole project: configures every directory under its
// own local generator, then generates.  This plain form, named "Generic",
// serves script runs; the native generators derive from it.
class plGlobalGenerator
{
public:
  plGlobalGenerator();
  virtual ~plGlobalGenerator();

  // The caller owns the result, which is already bound to this generator.
  virtual plLocalGenerator* CreateLocalGenerator();
  virtual const char* GetName() const { return "Generic"; }
  virtual void GetDocumentation(plDocumentationEntry& entry) const;

  // Configures every directory from the driver's directories; errors show
  // only in the process-wide flags.
  virtual void Configure();
  // Writes the build system; a failed check stops it before any file.
  // "Generating done" is reported only when no error was reported.
  virtual void Generate();

  // Languages (plGlobalGeneratorLanguages.cxx) ------------------------------

  // Runs the system and language modules for the languages in the
  // directory's scope.  An empty list is a fatal error.
  virtual void EnableLanguage(std::vector<std::string> const& languages,
                              plMakefile* mf, bool optional);
  void SetLanguageEnabled(const char* lang, plMakefile* mf);
  void SetLanguageEnabledFlag(const char* lang, plMakefile* mf);
  void SetLanguageEnabledMaps(const char* lang, plMakefile* mf);
  void FillExtensionToLanguageMap(const char* lang, plMakefile* mf);
  bool GetLanguageEnabled(const char* lang) const;
  void ClearEnabledLanguages();
  // Appends the enabled languages in ascending name order.
  void GetEnabledLanguages(std::vector<std::string>& lang) const;
  // A leading "." is skipped; null for an extension no language claims.
  const char* GetLanguageFromExtension(const char* ext) const;
  // False for an extension a language claims, else whether it is ignored.
  bool IgnoreFile(const char* ext) const;
  // 0 for a language that recorded none.
  int GetLinkerPreference(const char* lang) const;
  // The object extension of the source's language; for a source without
  // one its own extension when that is an object extension; else empty.
  const char* GetLanguageOutputExtension(plSourceFile& source) const;
  // Prepares the generator of a trial project from the outer one.
  virtual void EnableLanguagesFromGenerator(plGlobalGenerator* outer,
                                            plMakefile* mf);

  // The native build tool (plGlobalGeneratorBuild.cxx) ----------------------

  // Makes sure PLIMO_MAKE_PROGRAM names the tool; sets the fatal-error flag
  // when none is found.
  void FindMakeProgram(plMakefile* mf);
  // Builds a trial project; 1 when no build tool is known.
  virtual int TryCompile(const char* srcdir, const char* bindir,
                         const char* projectName, const char* targetName,
                         bool fast, std::string* output, plMakefile* mf);
  virtual std::string GenerateBuildCommand(const char* makeProgram,
                                           const char* projectName,
                                           const char* additionalOptions,
                                           const char* targetName,
                                           const char* config,
                                           bool ignoreErrors, bool fast);
  // Runs the build (after a clean when asked) in bindir, appending the
  // transcript to output (which may be null); 1 when a command could not
  // run, else the tool's status, and 1 for "#error" in this call's output.
  int Build(const char* srcdir, const char* bindir, const char* projectName,
            const char* target, std::string* output, const char* makeProgram,
            const char* config, bool clean, bool fast, double timeout,
            bool verbose = false, const char* extraOptions = nullptr,
            std::vector<std::string> const& nativeOptions =
              std::vector<std::string>());
  void SetTrialBuildTimeLimit(int seconds)
  {
    this->TrialBuildTimeLimit = seconds;
  }

  // Configuration directories and reserved target names ---------------------

  virtual const char* GetPlimoCFGInitDirectory() { return "."; }
  // Appends prefix, config and suffix for generators that build each
  // configuration in a directory of its own; the base does nothing.
  virtual void AppendDirectoryForConfig(const char* prefix,
                                        const char* config,
                                        const char* suffix, std::string& dir);
  // A null name: the generator has no such target.
  virtual const char* GetAllTargetName() const { return "ALL_BUILD"; }
  virtual const char* GetInstallTargetName() const { return "INSTALL"; }
  virtual const char* GetInstallLocalTargetName() const { return nullptr; }
  virtual const char* GetInstallStripTargetName() const { return nullptr; }
  virtual const char* GetPreinstallTargetName() const { return nullptr; }
  virtual const char* GetTestTargetName() const { return "RUN_TESTS"; }
  virtual const char* GetPackageTargetName() const { return "PACKAGE"; }
  virtual const char* GetPackageSourceTargetName() const { return nullptr; }
  virtual const char* GetEditCacheTargetName() const { return nullptr; }
  virtual const char* GetRebuildCacheTargetName() const { return nullptr; }
  virtual const char* GetCleanTargetName() const { return nullptr; }
  // What the build files of the target's directory name as the target
  // would, besides the reserved targets: "the rule "all" that ... writes
  // into ...".  Empty when nothing; the target is then refused.
  virtual std::string FindTakenName(plTarget const&) const
  {
    return std::string();
  }
  virtual void CreateGUID(const char*) {}
  virtual bool IsMultiConfig() const { return false; }

  // Project map, lookups and dependency sets (plGlobalGeneratorProjects.cxx)

  // Fills both sets for one project file from the listed directories.
  virtual void GetTargetSets(plTargetDependSet& projectTargets,
                             plTargetDependSet& originalTargets,
                             plLocalGenerator* root,
                             std::vector<plLocalGenerator*> const& gens);
  virtual bool IsRootOnlyTarget(plTarget* target);
  // False after the analysis reported a failure.
  virtual bool ComputeTargetDepends();
  // False, after an error, when the project asks for duplicate custom
  // targets and this generator cannot write them.
  virtual bool CheckALLOW_DUPLICATE_CUSTOM_TARGETS();
  virtual const char* GetPredefinedTargetsFolder();
  virtual bool UseFolderProperty();

  typedef std::map<std::string, std::vector<plLocalGenerator*>> ProjectMapType;
  void FillProjectMap();
  ProjectMapType& GetProjectMap() { return this->ProjectMap; }
  // Exact comparison with each directory's current source directory.
  plLocalGenerator* FindLocalGenerator(const char* dir) const;
  // A null project searches every directory's normal targets; a named one
  // its directories in order, leaving an empty entry for an unknown one.
  plTarget* FindTarget(const char* project, const char* name);
  bool NameResolvesToFramework(const std::string& libname);
  // Records a normal (never an imported) target under its name.
  void AddTarget(std::pair<const std::string, plTarget>& entry);
  std::map<std::string, plTarget*> const& GetTotalTargets() const
  {
    return this->TotalTargets;
  }

  bool IsExcluded(plLocalGenerator* root, plLocalGenerator* gen);
  bool IsExcluded(plLocalGenerator* root, plTarget& target);
  void FillLocalGeneratorToTargetMap();
  std::map<plLocalGenerator*, std::set<plTarget*>> const&
  GetLocalGeneratorToTargetMap() const
  {
    return this->LocalGeneratorToTargetMap;
  }
  // The target's entry, created empty when absent.
  plTargetDependSet& GetTargetDirectDepends(plTarget& target);
  bool IsDependedOn(const char* project, plTarget* target);

  // Install components and export sets, recorded while list files run.
  void AddInstallComponent(const char* component);
  std::set<std::string> const* GetInstallComponents() const
  {
    return &this->InstallComponents;
  }
  void EnableInstallTarget() { this->InstallTargetEnabled = true; }
  bool GetInstallTargetEnabled() const { return this->InstallTargetEnabled; }
  typedef std::vector<std::unique_ptr<plTargetExport>> ExportSet;
  // Nothing without a set name or a target.
  void AddTargetToExports(const char* exportSet, plTarget* target,
                          plInstallTargetGenerator* archive,
                          plInstallTargetGenerator* runtime,
                          plInstallTargetGenerator* library,
                          plInstallTargetGenerator* framework,
                          plInstallTargetGenerator* bundle,
                          plInstallFilesGenerator* headers);
  // Null for a set never given; creates nothing.
  ExportSet const* GetExportSet(const char* name) const;
  void ClearExportSets();

  void SetConfiguredFilesPath(plGlobalGenerator* outer);
  std::string const& GetConfiguredFilesDir() const
  {
    return this->ConfiguredFilesDir;
  }
  // The generator owns the extra generator from now on; null for none.
  void SetExternalMakefileProjectGenerator(
    plExternalMakefileProjectGenerator* extra);
  const char* GetExtraGeneratorName() const;

  // Rule hashes, manifest and summaries (plGlobalGeneratorFiles.cxx) --------

  // Hashes content under the first output, relative to the top build
  // directory; nothing for no outputs.
  void AddRuleHash(std::vector<std::string> const& outputs,
                   std::string const& content);
  void AddToManifest(const char* config, std::string const& file);
  plTargetManifest const& GetTargetManifest() const
  {
    return this->TargetManifest;
  }
  // The names known in the directory: those the build will make, and when
  // needDisk, those on disk (read once per configure).
  std::set<std::string> const& GetDirectoryContent(std::string const& dir,
                                                   bool needDisk = true);
  void FileReplacedDuringGenerate(std::string const& filename);
  void GetFilesReplacedDuringGenerate(std::vector<std::string>& filenames);

  // Reserved targets (plGlobalGeneratorTargets.cxx) --------------------------

  typedef std::map<std::string, plTarget> TargetMap;
  void CreateDefaultGlobalTargets(TargetMap* targets);
  plTarget CreateGlobalTarget(const char* name, const char* message,
                              const plCustomCommandLines* commandLines,
                              std::vector<std::string> depends,
                              const char* workingDir);

  // Local generators and the driver -------------------------------------------

  // Takes ownership and reports configuring progress.
  void AddLocalGenerator(plLocalGenerator* lg);
  const std::vector<std::unique_ptr<plLocalGenerator>>& GetLocalGenerators()
    const
  {
    return this->LocalGenerators;
  }
  // The top directory's local generator; null before configure.
  plLocalGenerator* GetRootLocalGenerator() const;

  void SetPlimoInstance(plimo* cm) { this->PlimoInstance = cm; }
  plimo* GetPlimoInstance() const { return this->PlimoInstance; }

  void SetCurrentLocalGenerator(plLocalGenerator* lg)
  {
    this->CurrentLocalGenerator = lg;
  }
  plLocalGenerator* GetCurrentLocalGenerator() const
  {
    return this->CurrentLocalGenerator;
  }

  // True when the binary directory was not recorded yet; records it.
  bool BinaryDirectoryIsNew(const char* dir);

  bool GetForceUnixPaths() const { return this->ForceUnixPaths; }
  bool GetToolSupportsColor() const { return this->ToolSupportsColor; }
  bool GetNeedSymbolicMark() const { return this->NeedSymbolicMark; }
  bool GetUseLinkScript() const { return this->UseLinkScript; }

protected:
  // The files of the whole build tree, written after every directory's;
  // the plain generator has none.
  virtual void WriteProjectFiles() {}
  // Points the directory at the driver's start directories.
  void SetStartDirectories(plMakefile* mf) const;
  bool CheckTargets();
  // Called once the sources of every target are traced; false, after an
  // error, when a target cannot be generated, and nothing is written.
  virtual bool CheckTracedTargets() { return true; }
  void CheckLocalGenerators();
  // Removes the outputs of rules whose hash changed since the last run.
  void CheckRuleHashes();
  void CheckRuleHashes(std::string const& pfile, std::string const& home);
  void WriteRuleHashes(std::string const& pfile);
  void WriteSummary();
  void WriteSummary(plTarget* target);

  int TrialBuildTimeLimit; // seconds; 0 for none
  bool NeedSymbolicMark;
  bool UseLinkScript;
  bool ForceUnixPaths;
  bool ToolSupportsColor;
  std::string FindMakeProgramFile;
  std::string ConfiguredFilesDir;
  plimo* PlimoInstance; // not owned
  // Index 0 is the top directory; the rest in the order they were added.
  std::vector<std::unique_ptr<plLocalGenerator>> LocalGenerators;
  plLocalGenerator* CurrentLocalGenerator; // not owned
  ProjectMapType ProjectMap;
  std::map<plLocalGenerator*, std::set<plTarget*>> LocalGeneratorToTargetMap;
  std::set<std::string> InstallComponents; // never the empty name
  bool InstallTargetEnabled;
  std::map<std::string, ExportSet> ExportSets;
  plTargetManifest TargetManifest;
  // Every normal target by name; the directories own them.
  std::map<std::string, plTarget*> TotalTargets;
  plMakefile* TrialOuterDirectory; // not owned; set in trial projects
  float FirstConfigureProgress;

  // Language tables; LinkerPreferenceByLanguage also marks a language whose
  // maps are filled.
  std::map<std::string, bool> IgnoredExtensions;
  std::map<std::string, bool> LanguageEnabledFlags;
  std::set<std::string> TrialReadyLanguages;
  std::map<std::string, std::string> KnownOutputExtensions;
  std::map<std::string, std::string> OutputExtensionByLanguage;
  std::map<std::string, std::string> LanguageByExtension;
  std::map<std::string, int> LinkerPreferenceByLanguage;

private:
  // The lower-case hexadecimal MD5 of a rule's content.
  struct RuleHash
  {
    char Data[32];
  };
  struct DirectoryContent
  {
    bool LoadedFromDisk = false;
    std::set<std::string> All;
  };

  // Steps of EnableLanguage for one language.
  void DetermineCompiler(std::string const& lang, std::string const& rootBin,
                         plMakefile* mf,
                         std::map<std::string, bool>& needsCompilerTest,
                         std::map<std::string, bool>& needsMaps);
  void LoadLanguageInformation(std::string const& lang,
                               std::string const& rootBin, plMakefile* mf,
                               bool needsCompilerTest, bool needsMaps);

  void ReportConfigureDone() const;
  // A first configure does not know its length: creep towards the cap.
  void AdvanceFirstConfigureProgress();
  // Warns of each project target that a reserved target of its name
  // replaces, and reports each one named like another rule or file of the
  // build files; false then.
  bool CheckProjectTargetNames(TargetMap const& globalTargets);
  void CopyGlobalTargetsIntoDirectories(TargetMap const& globalTargets);
  void AppendNotFoundReport(std::map<std::string, std::string>& notFound,
                            plMakefile* mf, std::string const& value,
                            std::string const& text) const;
  void AddTargetDepends(plTarget* target, plTargetDependSet& projectTargets);

  std::map<std::string, RuleHash> RuleHashes;
  std::unique_ptr<plExternalMakefileProjectGenerator> ExtraGenerator;
  std::vector<std::string> FilesReplacedDuringGenerate;
  std::map<plTarget*, plTargetDependSet> TargetDependencies;
  std::map<std::string, DirectoryContent> DirectoryContentMap;
  std::set<std::string> BinaryDirectories;
};

#endif
