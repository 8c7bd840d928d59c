#ifndef plMakefileTargetGenerator_h
#define plMakefileTargetGenerator_h

#include "Generators/plLocalGenerator.h"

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
  // The command of the target's depend rule when that rule has nothing to
  // bring up to date first; empty otherwise.  Final after WriteRuleFiles.
  std::string const& GetDirectDependCommand() const
  {
    return this->DirectDependCommand;
  }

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
  std::string IncludePath(std::string const& file);
  // extras.make, created on first use: the rules that build.make reads
  // only for goals that name them.
  std::ostream& ExtraRuleStream();
  // Where the requires and provides rules go: build.make when the target
  // takes the requires step, else extras.make.
  std::ostream& RequiresRuleStream();
  void WriteExtraRulesInclude();
  // The rules of every source of the target.
  void WriteTargetBuildRules();
  void WriteTargetRequiresRules();
  void WriteTargetCleanRules();
  // DependInfo.plimo and the depend rule; call after every other rule.
  void WriteTargetDependRules();
  // Commits build.make, DependInfo.plimo and flags.make.
  virtual void CloseFileStreams();
  void WriteLinkedInfoFiles(std::ostream& info);
  // fromTop: the command as Makefile2 runs it in the top build directory.
  std::string DependCommand(bool fromTop);

  // Custom commands and progress (plMakefileTargetGeneratorCustom.cxx).
  void GenerateCustomRuleFile(plCustomCommand const& cc);
  void GenerateExtraOutput(const char* out, const char* in,
                           bool symbolic = false);
  // Counts one more progress action; the make variable of its mark, or
  // nothing when the target's rules print no messages.
  std::string NextProgressMark();
  void DriveCustomCommands(std::vector<std::string>& depends);

  // The driver rule and link dependencies.
  void WriteTargetDriverRule(const char* main_output, bool relink);
  void AppendLinkDepends(std::vector<std::string>& depends);
  void AppendTargetDepends(std::vector<std::string>& depends);
  std::string GetFrameworkFlags();
  void RemoveForbiddenFlags(const char* flagVar, const char* linkLang,
                            std::string& linkFlags);
  void AddMultipleOutputPair(const char* depender, const char* dependee);

  // The compile flags (plMakefileTargetGeneratorFlags.cxx).
  void WriteTargetLanguageFlags();
  std::string LanguageFlags(const char* lang);
  std::string LanguageDefines(const char* lang);
  // Null when the target has no Fortran module directory.
  const char* GetFortranModuleDirectory();
  void AddFortranFlags(std::string& flags);
  void AddModuleDefinitionFlag(std::string& flags);
  // The configuration's value, else the target's, else the directory's.
  const char* GetFeature(const char* feature);
  bool GetFeatureAsBool(const char* feature);
  void AddFeatureFlags(std::string& flags, const char* lang);

  // The object and bundle rules of the compiling kinds
  // (plMakefileTargetGeneratorObjects.cxx).
  void WriteObjectRuleFiles(plSourceFile& source);
  void WriteObjectBuildFile(std::string const& obj, const char* lang,
                            plSourceFile& source,
                            std::vector<std::string>& depends);
  void WriteObjectDependRules(plSourceFile& source,
                              std::vector<std::string>& depends);
  void WriteMacOSXContentRules(plSourceFile& source, const char* pkgloc);
  void AppendTargetCompileFlags(std::string& flags, const char* lang);
  void AppendSourceDefines(std::string& defines, plSourceFile& source,
                           const char* lang, std::string const& relativeObj);
  // Empty for the kinds without a program database.
  std::string CompilePDBPath();
  // Expands each rule of the list, to run in the current build directory.
  void ExpandRuleCommands(const char* ruleText,
                          plLocalGenerator::RuleVariables const& vars,
                          std::vector<std::string>& commands);
  // The .i and .s rules of a C or C++ object.
  void WriteSourceFormRules(std::string const& obj,
                            std::string const& relativeObj,
                            plSourceFile& source,
                            plLocalGenerator::RuleVariables vars);
  void WriteSourceFormRule(std::string const& ruleName,
                           std::string const& echo, const char* kind,
                           std::vector<std::string> const& depends,
                           plLocalGenerator::RuleVariables const& vars);
  void WriteObjectProvidesRules(std::string const& relativeObj);

  // The objects of link rules and the link scripts
  // (plMakefileTargetGeneratorLink.cxx).
  void WriteObjectsVariable(std::string& variableName,
                            std::string& variableNameExternal);
  // At least one string; npos means no limit.
  void WriteObjectsStrings(std::vector<std::string>& objStrings,
                           std::string::size_type limit = std::string::npos);
  void WriteObjectsString(std::string& buildObjs);
  void CreateObjectLists(bool useArchiveRules, bool useResponseFile,
                         std::string& buildObjs,
                         std::vector<std::string>& makefile_depends);
  // The file's name relative to the current build directory.
  std::string CreateResponseFile(const char* name, std::string const& options,
                                 std::vector<std::string>& makefile_depends);
  void CreateLinkScript(const char* name,
                        std::vector<std::string> const& link_commands,
                        std::vector<std::string>& makefile_commands,
                        std::vector<std::string>& makefile_depends);

  // The parts of a link rule that every linking kind shares.
  struct LinkNames
  {
    // Full paths.
    std::string Full;
    std::string Real;
    std::string SO;
    std::string PDB;
    std::string Import;
    // Their command-line forms.
    std::string FullOut;
    std::string RealOut;
    std::string SOOut;
    std::string PDBOut;
    std::string ImportOut;
  };
  struct LinkRuleValues
  {
    std::string LinkLanguage;
    std::string LinkFlags;
    // <FLAGS> of an executable, <LANGUAGE_COMPILE_FLAGS> of a library.
    std::string Flags;
    std::string SOName;
    bool UseInstallNameDir = false;
    std::string InstallNameDir;
    bool Relink = false;
  };
  struct ArchiveRules
  {
    bool Use = false;
    std::vector<std::string> Create;
    std::vector<std::string> Append;
    std::vector<std::string> Finish;
  };
  // Empty when the target has no link language.
  std::string LinkLanguage();
  void ReportNoLinkLanguage();
  void ConvertLinkNames(LinkNames& names);
  std::string CurrentBinaryRelative(std::string const& path);
  // PlimoFiles/PlimoRelink.dir/ of the current build directory, created.
  std::string RelinkDirectory();
  // The directory of the import library, created and ending in "/"; empty
  // without an import library.
  std::string ImportLibraryDirectory(bool relink,
                                     std::string const& targetNameImport);
  void AppendPreLinkCommands(std::vector<std::string>& commands);
  void GetArchiveRules(std::string const& linkLanguage,
                       std::string const& staticRuleVar,
                       ArchiveRules& archive);
  // Expands the rules in link-script mode; with archive rules the create,
  // append and finish rules take the objects in parts.
  void ExpandLinkRules(std::vector<std::string> const& rules,
                       LinkNames const& names, LinkRuleValues const& values,
                       ArchiveRules const* archive,
                       std::vector<std::string>& depends,
                       std::vector<std::string>& linkCommands);
  // Writes link.txt (relink.txt) and appends the command that runs it.
  void AppendLinkScript(bool relink,
                        std::vector<std::string> const& linkCommands,
                        std::vector<std::string>& commands,
                        std::vector<std::string>& depends);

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
  std::unique_ptr<plGeneratedFileStream> ExtraRuleFileStream;
  bool RequiresStep;
  std::string FlagFilePath;
  std::unique_ptr<plGeneratedFileStream> FlagFileStream;
  std::string InfoFilePath;
  std::unique_ptr<plGeneratedFileStream> InfoFileStream;
  std::string DirectDependCommand;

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
