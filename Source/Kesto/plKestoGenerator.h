#ifndef plKestoGenerator_h
#define plKestoGenerator_h

#include "Kesto/plKestoComponent.h"
#include "Kesto/plKestoComponentGroup.h"
#include "Kesto/plKestoInstallationType.h"
#include "Kesto/plKestoLog.h"
#include "Language/plObject.h"

#include <map>
#include <string>
#include <vector>

class plKestoBackgroundRemoval;
class plMakefile;
namespace plsys {
class RegularExpression;
}

// Logs one line through the generator's log.
#define plKestoLogger(level, msg)                                             \
  plKesto_Log(this->LogSink, plKestoLog::level, msg)

// The base of every package generator: holds the generator's options (the
// variables of its own option store), names the work tree of a run, stages
// the project and copies the finished packages out.  Operations returning
// int give 1 for success and 0 for failure.
class plKestoGenerator : public plObject
{
public:
  plKestoGenerator();
  ~plKestoGenerator() override;
  plKestoGenerator(const plKestoGenerator&) = delete;
  plKestoGenerator& operator=(const plKestoGenerator&) = delete;

  // ORDER VIRTUALS: the slots of every generator follow this order.
  const char* GetNameOfClass() override { return "plKestoGenerator"; }
  bool IsA(const char* type) override;

  // The package sequence: names, staging, listing, PackageFiles, copying.
  virtual int DoPackage();
  // Null means no extension is known.
  virtual const char* GetOutputExtension() { return ".kesto"; }
  virtual const char* GetOutputPostfix() { return nullptr; }
  // Reads the grouping options into the three flags; always 1.
  virtual int PrepareGroupingKind();
  // Writes the package; the base has none to write.
  virtual int PackageFiles() { return 0; }
  // Always "/usr/local/".
  virtual const char* GetInstallPath();
  virtual const char* GetPackagingInstallPrefix();
  // Empty when the module path holds no such file.
  virtual std::string FindTemplate(const char* name);
  // Replaces only @VAR@ references, quotes unescaped.
  virtual bool ConfigureFile(const char* inName, const char* outName,
                             bool copyOnly = false);
  virtual bool ConfigureString(const std::string& input, std::string& output);
  // The text with every @VAR@ reference replaced by the option's value
  // (empty when undefined) passed through quote.
  std::string ConfigureQuoted(std::string const& text,
                              std::string (*quote)(const char*)) const;
  // The defaults and tool checks of a concrete generator.
  virtual int InitializeInternal() { return 1; }
  virtual int InstallProjectViaInstallCommands(bool destDirMode,
                                               const std::string& dir);
  virtual int InstallProjectViaInstallScript(bool destDirMode,
                                             const std::string& dir);
  virtual int InstallProjectViaInstalledDirectories(bool destDirMode,
                                                    const std::string& dir);
  virtual int InstallProjectViaInstallPlimoProjects(bool destDirMode,
                                                    const std::string& root);
  virtual bool SupportsComponentInstallation() { return false; }
  // Each finds or creates the record (never null), filling a new one from
  // the options once.
  virtual plKestoInstallationType* GetInstallationType(const char* project,
                                                       const char* name);
  virtual plKestoComponent* GetComponent(const char* project,
                                         const char* name);
  virtual plKestoComponentGroup* GetComponentGroup(const char* project,
                                                   const char* name);

  // Binds the store (not owned) and name, then initialises.
  int Initialize(const char* name, plMakefile* optionStore);

  // A null value removes the option.
  void SetOption(const char* op, const char* value);
  // SetOption only when the option is undefined or empty.
  void SetOptionIfNotSet(const char* op, const char* value);
  // Null, with a debug line, when undefined.
  const char* GetOption(const char* op);
  // Defined, not empty and not NOTFOUND, whatever its truth.
  bool IsSet(const char* name) const;
  bool IsOn(const char* name) const;
  // Runs a module script in the option store; false when the module path
  // has none of that name.
  bool ReadListFile(const char* moduleName);

  int SetPlimoRoot();
  void DisplayVerboseOutput(const char* msg, float progress);

  // The work-tree names of the run; 0 on a missing required option.
  int PrepareNames();
  // Fixes each work directory option to the name the system resolves it
  // to now; 0 after the error when a symbolic link lies on the way from
  // the package directory to one, or one is or holds a tree of the project.
  int CheckWorkDirectories();
  // 1 when the staging directory is gone or was absent.
  int CleanTemporaryDirectory();
  // Runs the four staging methods in order; 0 at the first failure.
  int InstallProject();

  void SetLogger(plKestoLog* log) { this->LogSink = log; }

  // The file name as a message shows it: control bytes, line breaks
  // included, and bytes that are not UTF-8 written as "\x1B".
  static std::string ShownName(const std::string& name);

protected:
  bool VerboseChildOutput;
  std::string GeneratorName;
  std::string InstallLocation;
  // The package files a run produces, each copied out afterwards.
  std::vector<std::string> PackageFilePaths;
  std::string PackagingRoot;
  // Full paths of every file below the staging directory.
  std::vector<std::string> StagedFiles;
  // Full paths of every folder below the staging directory that holds
  // nothing.
  std::vector<std::string> EmptyStagedFolders;
  std::string ModulesRoot;

  // Records point at each other; entries are only added.
  std::map<std::string, plKestoInstallationType> InstallTypesByName;
  std::map<std::string, plKestoComponent> ComponentsByName;
  std::map<std::string, plKestoComponentGroup> GroupsByName;

  bool AllGroupsInOnePackage;
  bool AllComponentsInOnePackage;
  bool IgnoreComponentGroups;

  plKestoLog* LogSink;     // not owned
  plMakefile* OptionStore; // not owned
  // Removes the scratch trees of the staging; set while DoPackage runs,
  // null otherwise (they are removed at once then).  Not owned.
  plKestoBackgroundRemoval* Removals = nullptr;
  // The file-creation mask kesto was started under, kept while the
  // staging runs under its own; builds of the user's tree take it back.
  unsigned long CallerMask = 022;

  // For a package that installs at its own root, which the top-level
  // directory cannot lead: drops KESTO_INCLUDE_TOPLEVEL_DIRECTORY, with a
  // warning naming the kind of package, when it is on.
  void IgnoreIncludeToplevelDirectory(const char* kind);

  // Runs the build tree's install script for one component in a nested
  // driver; appends the absolute destinations it reports.
  int InstallPlimoComponent(const std::string& buildDir,
                            const std::string& component, bool byComponent,
                            bool destDirMode, const std::string& root,
                            const char* config, std::string& absoluteFiles);

private:
  // DoPackage after the names: staging, listing, PackageFiles, copying.
  int StageAndPackage();
  // InstallProject under the staging's file-creation mask.
  int StageProject();
  // Full paths of every entry below dir that is not a directory, at any
  // depth, a link to a directory included and not entered; none when dir
  // cannot be opened.  False, with the folder named in an error, when a
  // folder below it cannot be listed: the package would lack its files.
  // emptyFolders, when given, gets the full paths of the folders below
  // dir that hold nothing.
  bool FindFilesBelow(const std::string& dir,
                      std::vector<std::string>& files,
                      std::vector<std::string>* emptyFolders = nullptr);
  // The same without a message: false with the folder in failed.
  static bool ListFilesBelow(const std::string& dir,
                             std::vector<std::string>& files,
                             std::string& failed,
                             std::vector<std::string>* emptyFolders = nullptr);
  void AssignFilesToComponents();
  int CopyPackagesOut();
  int ReadDescriptionFile(const char* file);
  int InstallDirectoryPair(const std::string& source,
                           const std::string& subdir,
                           const std::string& stagingDirectory,
                           std::vector<plsys::RegularExpression>& ignore);
  int CreateDirectoryLinks(
    const std::string& linkDir,
    const std::vector<std::pair<std::string, std::string>>& links);
  int InstallPlimoProject(const std::vector<std::string>& items,
                          std::size_t first, bool destDirMode,
                          const std::string& root,
                          std::string& absoluteFiles);
  int RunPreinstall(const std::string& buildDir, const std::string& project,
                    const char* config);
  // Warns of each component the build tree's install scripts name that the
  // list leaves out, by its name; nothing of it is installed.
  void WarnOfLeftOutComponents(const std::string& buildDir,
                               const std::string& listOption,
                               const std::vector<std::string>& listed);
  // The install prefix the build tree of the directory was configured
  // with (PLIMO_INSTALL_PREFIX of its cache); empty when unknown.
  static std::string ProjectInstallPrefix(std::string const& dir);
  // The install prefix in DESTDIR mode: KESTO_INSTALL_PREFIX when set, else
  // the one the build tree of the directory was configured with, as a
  // plain "make install DESTDIR=" there would use.
  std::string DestDirInstallPrefix(std::string const& dir);
  // The staging directory as a collapsed full path, a final "/" kept: the
  // scratch tree of the absolute destinations links it.
  static std::string FullStagingDirectory(std::string const& dir);
  // True when the directory, collapsed, lies inside the staging root, and
  // no link on its way leads it out; otherwise false after an error naming
  // both.
  bool IsInsideStagingRoot(const std::string& dir);
  // Takes out of folders those the staging made for an install prefix:
  // left empty, they hold nothing the project installed.
  void DropPrefixFolders(std::vector<std::string>& folders) const;

  // The folders the staging made for the install prefix of a project's
  // install, before the install ran; collapsed full paths.
  std::vector<std::string> PrefixFolders;
};

// The progress callback of the nested drivers of a staging install; the
// client data is the generator.
void plKestoGeneratorProgress(const char* msg, float progress, void* data);

#endif
