#ifndef plMakefileTargetGenerator_h
#define plMakefileTargetGenerator_h

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class plCustomCommand;
class plGeneratedFileStream;
class plGlobalUnixMakefileGenerator3;
class plLocalUnixMakefileGenerator3;
class plMakefile;
class plSourceFile;
class plTarget;

// The writer of one target's rule files under PlimoFiles/<name>.dir:
// build.make, flags.make, the first depend.make, DependInfo.plimo and the
// clean script.  One writer per target and generate run; the kinds of
// target derive from it and call its steps in a fixed order.
class plMakefileTargetGenerator
{
public:
  explicit plMakefileTargetGenerator(plTarget* target);
  virtual ~plMakefileTargetGenerator();
  plMakefileTargetGenerator(const plMakefileTargetGenerator&) = delete;
  plMakefileTargetGenerator& operator=(const plMakefileTargetGenerator&) =
    delete;

  // The writer of the target's kind, owned by the caller; null for a kind
  // that gets no rule files.
  static plMakefileTargetGenerator* New(plTarget* target);

  virtual void WriteRuleFiles() = 0;
  // The number of rules that report progress; final after WriteRuleFiles.
  virtual unsigned long GetNumberOfProgressActions()
  {
    return this->ProgressActionCount;
  }
  std::string const& GetProgressFilePath() const
  {
    return this->ProgressFilePath;
  }
  plTarget* GetTarget() const { return this->Target; }

protected:
  // Which rule brings the outputs of the target's custom commands up to
  // date.
  enum CustomCommandDriveType
  {
    DriveFromBuild,
    DriveFromDepend,
    DriveFromUtility
  };

  // Creates the target directory and build.make with its header.
  void CreateRuleFile();
  // The include lines of build.make, the first depend.make, flags.make.
  void WriteCommonCodeRules();
  // The include of progress.make, unless rule messages are off.
  void WriteProgressInclude();
  std::string IncludeLine(std::string const& file);
  // The rules of every source of the target.
  void WriteTargetBuildRules();
  void WriteTargetRequiresRules();
  void WriteTargetCleanRules();
  // DependInfo.plimo and the depend rule; call after every other rule.
  void WriteTargetDependRules();
  // Commits build.make, DependInfo.plimo and flags.make.
  virtual void CloseFileStreams();
  void WriteLinkedInfoFiles(std::ostream& info);
  std::string DependCommand();

  // Custom commands and progress (plMakefileTargetGeneratorCustom.cxx).
  void GenerateCustomRuleFile(plCustomCommand const& cc);
  void GenerateExtraOutput(const char* out, const char* in,
                           bool symbolic = false);
  void AppendProgress(std::vector<std::string>& commands);
  void DriveCustomCommands(std::vector<std::string>& depends);

  // The driver rule and link dependencies.
  void WriteTargetDriverRule(const char* main_output, bool relink);
  void AppendLinkDepends(std::vector<std::string>& depends);
  void AppendTargetDepends(std::vector<std::string>& depends);
  std::string GetFrameworkFlags();
  void RemoveForbiddenFlags(const char* flagVar, const char* linkLang,
                            std::string& linkFlags);
  void AddMultipleOutputPair(const char* depender, const char* dependee);

  // The object and bundle rules of the compiling kinds
  // (plMakefileTargetGeneratorObjects.cxx).
  void WriteObjectRuleFiles(plSourceFile& source);
  void WriteMacOSXContentRules(plSourceFile& source, const char* pkgloc);
  // Null when the target has no Fortran module directory.
  const char* GetFortranModuleDirectory();

  plTarget* Target;                               // not owned
  plLocalUnixMakefileGenerator3* LocalGenerator;   // not owned
  plGlobalUnixMakefileGenerator3* GlobalGenerator; // not owned
  plMakefile* Makefile;                            // not owned
  std::string ConfigName; // the local generator's configuration name
  CustomCommandDriveType CustomCommandMode;

  std::string RuleFileName; // relative to the current build directory
  std::string RuleFilePath;
  std::string ProgressFilePath;
  unsigned long ProgressActionCount;
  bool SuppressRuleMessages;
  std::string TargetDirectory; // relative to the current build directory
  std::string TargetDirectoryPath;
  // Committed by CloseFileStreams.
  std::unique_ptr<plGeneratedFileStream> RuleFileStream;
  std::string FlagFilePath;
  std::unique_ptr<plGeneratedFileStream> FlagFileStream;
  std::string InfoFilePath;
  std::unique_ptr<plGeneratedFileStream> InfoFileStream;

  std::vector<std::string> CleanFiles; // in order, duplicates kept
  std::vector<std::string> Objects;
  std::vector<std::string> ExternalObjects;
  std::string ModuleDefinitionFile;
  std::set<std::string> ObjectNames;
  std::set<std::string> ExtraFiles;
  // Extra output to the primary output of its rule.
  std::map<std::string, std::string> MultipleOutputPairs;

  // The file names of the linking kinds.
  std::string NameOut;
  std::string NameSO;
  std::string NameReal;
  std::string NameImport;
  std::string NamePDB;
  std::string BundleContentDirectory;
  std::set<std::string> BundleContentFolders;

  bool FortranModuleDirectoryKnown;
  std::string FortranModuleDirectory;
};

#endif
