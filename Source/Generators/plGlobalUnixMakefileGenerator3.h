#ifndef plGlobalUnixMakefileGenerator3_h
#define plGlobalUnixMakefileGenerator3_h

#include "Generators/plGlobalGenerator.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

class plLocalUnixMakefileGenerator3;
class plMakefileTargetGenerator;
class plTarget;

// The generator "Unix Makefiles": a Makefile in every build directory, the
// recursive rule file PlimoFiles/Makefile2, the build-system check file
// PlimoFiles/Makefile.plimo and the progress files.
class plGlobalUnixMakefileGenerator3 : public plGlobalGenerator
{
public:
  plGlobalUnixMakefileGenerator3();
  ~plGlobalUnixMakefileGenerator3() override;
  // The caller owns the result.
  static plGlobalGenerator* New();

  plLocalGenerator* CreateLocalGenerator() override;
  const char* GetName() const override { return "Unix Makefiles"; }
  void GetDocumentation(plDocumentationEntry& entry) const override;
  // Checks the compiler of each language after the modules ran; problems
  // are reported and configuring goes on.
  void EnableLanguage(std::vector<std::string> const& languages,
                      plMakefile* mf, bool optional) override;
  // After a failed generate the check file is removed, so that the next
  // build runs configure and generate again.
  void Generate() override;
  std::string GenerateBuildCommand(const char* makeProgram,
                                   const char* projectName,
                                   const char* additionalOptions,
                                   const char* targetName, const char* config,
                                   bool ignoreErrors, bool fast) override;

  const char* GetAllTargetName() const override { return "all"; }
  const char* GetInstallTargetName() const override { return "install"; }
  const char* GetInstallLocalTargetName() const override
  {
    return "install/local";
  }
  const char* GetInstallStripTargetName() const override
  {
    return "install/strip";
  }
  const char* GetPreinstallTargetName() const override { return "preinstall"; }
  const char* GetTestTargetName() const override { return "test"; }
  const char* GetPackageTargetName() const override { return "package"; }
  const char* GetPackageSourceTargetName() const override
  {
    return "package_source";
  }
  const char* GetEditCacheTargetName() const override { return "edit_cache"; }
  const char* GetRebuildCacheTargetName() const override
  {
    return "rebuild_cache";
  }
  const char* GetCleanTargetName() const override { return "clean"; }
  std::string FindTakenName(plTarget const& target) const override;
  // Makefiles write targets of the same name in different directories.
  bool CheckALLOW_DUPLICATE_CUSTOM_TARGETS() override { return true; }

  // True when a language of the target asks for a requires step.
  bool NeedRequiresStep(plTarget& target);

  // Rules of the directory Makefiles (plGlobalUnixMakefileGenerator3Rules)

  // The top Makefile's rules for every target name of the project.
  void WriteConvenienceRules(std::ostream& os,
                             std::set<std::string>& emitted);
  void WriteHelpRule(std::ostream& os, plLocalUnixMakefileGenerator3* lg);

  // make takes time linear in the phony names it knows to add one more, so
  // a file declares them in one rule at its end: from BeginPhonyNames on,
  // the rule writers hand the names of their symbolic rules to
  // AddPhonyName, and WritePhonyNames writes that rule.
  void BeginPhonyNames(std::ostream& os);
  // False, gathering nothing, when os was not begun.
  bool AddPhonyName(std::ostream& os, std::string const& name);
  // Writes nothing when no name was gathered; os is then no longer begun.
  void WritePhonyNames(std::ostream& os);

  // Progress ------------------------------------------------------------------

  // Also records the target's direct depend command.
  void RecordTargetProgress(plMakefileTargetGenerator* tg);
  // Marks of the target and of what it depends on, each target once.
  unsigned int CountProgressMarksInTarget(plTarget* target,
                                          std::set<plTarget*>& emitted);
  unsigned int CountProgressMarksInAll(plLocalUnixMakefileGenerator3* lg);

protected:
  // Refuses, with one error each, the file names of a target that make
  // cannot read in a rule line.
  bool CheckTracedTargets() override;
  // The progress files, Makefile2 and the check file, in this order.
  void WriteProjectFiles() override;
  void WriteMainPlimofile();
  void WriteMainPlimofileLanguageRules(
    std::ostream& os,
    std::vector<std::unique_ptr<plLocalGenerator>> const& lGenerators);
  void WriteMainMakefile2();
  void WriteConvenienceRules2(std::ostream& os,
                              plLocalUnixMakefileGenerator3* lg);
  void WriteDirectoryRules2(std::ostream& os,
                            plLocalUnixMakefileGenerator3* lg);
  void WriteDirectoryRule2(std::ostream& os, plLocalUnixMakefileGenerator3* lg,
                           const char* pass, bool check_all,
                           bool check_relink);
  void AppendGlobalTargetDepends(std::vector<std::string>& depends,
                                 plTarget& target);
  void WriteProgressVariables();
  void WriteProgressMarks();

  // Progress reported by make (plGlobalUnixMakefileGenerator3Progress.cxx)

  // Writes into Makefile2 the variables and functions with which make
  // itself records a target's marks and prints its "Built target" line;
  // false, writing nothing, when rule messages are off or make cannot
  // name the progress folder there.
  bool WriteMakeProgress(std::ostream& os);
  // Turns the tool's commands that report the target's marks and message
  // into commands that have make report them where it can as the tool
  // would, and run the tool elsewhere: true when they do, and must then
  // run after the target's steps, in a rule of their own.  False for a
  // message make cannot take as written, where they still tell make's
  // later reports of the marks; and when Makefile2 has no functions.
  bool AppendMakeProgress(std::vector<std::string>& commands,
                          plLocalUnixMakefileGenerator3* lg,
                          plTarget& target);

private:
  // The progress actions of one target and the marks they report.
  struct TargetProgress
  {
    unsigned int ActionCount = 0;
    std::string ProgressFile;
    std::vector<unsigned int> Marks;
    void WriteProgressVariables(unsigned int total, unsigned int& current);
  };
  // By target name, then by the build directory of its directory.
  struct ProgressMapCompare
  {
    bool operator()(plTarget* a, plTarget* b) const;
  };
  typedef std::map<plTarget*, TargetProgress, ProgressMapCompare>
    ProgressMapType;

  // Records a changed compiler in __PLIMO_DELETE_CACHE_CHANGE_VARS_.
  void RecordCompilerChange(std::string const& langComp,
                            std::string const& path, bool optional);
  void WriteTargetRules2(std::ostream& os, plLocalUnixMakefileGenerator3* lg,
                         plTarget& target);
  // The tool commands that record the target's marks and print its
  // "Built target" line.
  void AppendBuiltTargetCommands(std::vector<std::string>& commands,
                                 plLocalUnixMakefileGenerator3* lg,
                                 plTarget& target,
                                 std::string const& progressDir);
  // Sets RULE_MESSAGES from PLIMO_RULE_MESSAGES when the project did not.
  void InitializeRuleMessages();

  // The phony names of one file, each once, in the order first given.
  struct PhonyNames
  {
    std::vector<std::string> Names;
    std::set<std::string> Seen;
  };

  // Holds the records of the current generate run only.
  ProgressMapType ProgressTable;
  // The depend command Makefile2 runs itself, without reading the target's
  // build.make a second time; a target without one gets the recursive make.
  std::map<plTarget*, std::string, ProgressMapCompare> DirectDependCommands;
  // The files being written that gather their phony names.
  std::map<std::ostream const*, PhonyNames> GatheredPhonyNames;
  bool RuleMessagesOff;
  // Whether the Makefile2 being written has the functions of
  // WriteMakeProgress.
  bool MakeReportsProgress = false;
};

#endif
