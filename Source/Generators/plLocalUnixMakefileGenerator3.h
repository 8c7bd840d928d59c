#ifndef plLocalUnixMakefileGenerator3_h
#define plLocalUnixMakefileGenerator3_h

#include "Generators/plLocalGenerator.h"

#include "ostra/FileContents.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class plCustomCommand;
class plGlobalUnixMakefileGenerator3;
class plMakefile;
class plSourceFile;
class plTarget;

// The local generator of "Unix Makefiles": drives the rule-file writer of
// every target of its directory, writes the directory's Makefile and
// information file, and at build time updates and clears the targets'
// implicit dependencies.
class plLocalUnixMakefileGenerator3 : public plLocalGenerator
{
public:
  plLocalUnixMakefileGenerator3();
  ~plLocalUnixMakefileGenerator3() override;

  void Configure() override;
  void Generate() override;
  void AppendFlags(std::string& flags, const char* newFlags) override;
  void ClearDependencies(plMakefile* mf, bool verbose) override;
  // False when the target's information file cannot be read or an output
  // file cannot be opened.
  bool UpdateDependencies(const char* tgtInfo, bool verbose,
                          bool color) override;
  void GetTargetObjectFileDirectories(plTarget* target,
                                      std::vector<std::string>& dirs) override;
  // "PlimoFiles/<name>.dir", relative to the current build directory.
  std::string GetTargetDirectory(plTarget const& target) const override;

  plGlobalUnixMakefileGenerator3* GetUnixGlobalGenerator() const;
  // Executables, libraries and utilities: the kinds with rule files.
  static bool IsBuiltTarget(plTarget const& target);

  // The directory Makefile (plLocalUnixMakefileGenerator3.cxx) --------------

  void WriteLocalMakefile();
  void WriteLocalMakefileTargets(std::ostream& os,
                                 std::set<std::string>& emitted);
  // Complete only after Generate.
  void GetIndividualFileTargets(std::vector<std::string>& targets);
  void WriteDirectoryInformationFile();

  // The objects of the directory, filled by the target writers.
  struct LocalObjectEntry
  {
    LocalObjectEntry(plTarget* t, std::string const& lang)
      : Target(t)
      , Language(lang)
    {
    }
    plTarget* Target; // not owned
    std::string Language;
  };
  struct LocalObjectInfo
  {
    std::vector<LocalObjectEntry> Entries;
    bool HasSourceExtension = false;
    bool HasPreprocessRule = false;
    bool HasAssembleRule = false;
  };
  // Keyed by object name without the target directory.
  std::map<std::string, LocalObjectInfo>& GetLocalObjectFiles()
  {
    return this->LocalObjectFiles;
  }
  // The command lines of the build-system check, run in the top build
  // directory.
  std::vector<std::string> CheckBuildSystemCommands();

  // Rule primitives (plLocalUnixMakefileGenerator3Rules.cxx) -----------------

  // Reports an empty target and writes nothing then.
  void WriteMakeRule(std::ostream& os, const char* comment,
                     std::string const& target,
                     std::vector<std::string> const& depends,
                     std::vector<std::string> const& commands, bool symbolic,
                     bool in_help = false);
  // All dependencies on the target's one line: make appends each further
  // line of a target's dependencies by walking the list it has, so a long
  // list written one line per dependency costs its square.
  void WriteMakeRuleOneLine(std::ostream& os, std::string const& target,
                            std::vector<std::string> const& depends,
                            std::vector<std::string> const& commands,
                            bool symbolic);
  void WriteMakeVariables(std::ostream& os);
  void WriteSpecialTargetsTop(std::ostream& os);
  void WriteSpecialTargetsBottom(std::ostream& os);
  void WriteConvenienceRule(std::ostream& os, std::string const& realTarget,
                            std::string const& helpTarget);
  void WriteDisclaimer(std::ostream& os);
  static void WriteDivider(std::ostream& os);
  // One quoted script argument: backslash and double quote escaped.
  static void WritePlimoArgument(std::ostream& os, std::string const& s);
  // The path in double quotes, empty components dropped, in makefile form.
  static std::string ConvertToQuotedOutputPath(const char* p);
  void WriteLocalAllRules(std::ostream& os);

  // The target directory relative to the top build directory.
  std::string GetRelativeTargetDirectory(plTarget const& target);
  std::string ConvertToFullPath(std::string const& localPath);
  // The object path of a compiled source relative to the current build
  // directory; also its name without the target directory and whether
  // it keeps the source's extension.
  std::string GetObjectFileName(plTarget& target, plSourceFile& source,
                                std::string* nameWithoutTargetDir = nullptr,
                                bool* hasSourceExtension = nullptr);
  std::string const& GetHomeRelativeOutputPath() const
  {
    return this->HomeRelativeOutputPath;
  }
  std::string const& GetConfigurationName() const
  {
    return this->ConfigurationName;
  }
  std::string const& GetIncludeDirective() const
  {
    return this->IncludeDirective;
  }
  // The rules written into this Makefile for its help rule to list.
  std::vector<std::string> const& GetLocalHelp() const
  {
    return this->LocalHelp;
  }
  bool GetColorMakefile() const { return this->ColorMakefile; }
  bool GetSkipPreprocessedSourceRules() const
  {
    return this->SkipPreprocessedSourceRules;
  }
  bool GetSkipAssemblySourceRules() const
  {
    return this->SkipAssemblySourceRules;
  }

  void AppendRuleDepend(std::vector<std::string>& depends,
                        const char* ruleFileName);
  void AppendCustomDepends(std::vector<std::string>& depends,
                           std::vector<plCustomCommand> const& ccs);
  void AppendCustomDepend(std::vector<std::string>& depends,
                          plCustomCommand const& cc);
  void AppendCustomCommands(std::vector<std::string>& commands,
                            std::vector<plCustomCommand> const& ccs,
                            plTarget* target,
                            RelativeRoot relative = RootBinaryTop);

  // "$(MAKE) -f <file> <target>"; ends in a blank without a target.
  std::string GetRecursiveMakeCall(const char* makefile,
                                   std::string const& tgt);
  // The lines of a Makefile or rule file that read the rule file path only
  // for goals matching one of the make patterns, and that have the
  // build-system check write it again when it was lost; comment holds
  // whole comment lines.
  void WriteGoalInclude(std::ostream& os, const char* comment,
                        std::string const& patterns,
                        std::string const& path);
  // Prefixes each command with "cd <tgtDir> && " unless tgtDir is the
  // directory of the return kind.
  void CreateCDCommand(std::vector<std::string>& commands, const char* tgtDir,
                       RelativeRoot returnDir);

  // Command lines and echo (plLocalUnixMakefileGenerator3Commands.cxx) ------

  // ORDER ECHO COLORS: the values are fixed.
  enum EchoColor
  {
    EchoNormal,
    EchoDepend,
    EchoBuild,
    EchoLink,
    EchoGenerate,
    EchoGlobal
  };
  // Whether messages go through the tool mode's colour echo.
  bool ColorEchoes() const;
  // progressMarks, when given, are the rule's progress marks (a make
  // variable, or numbers separated by commas; none still shows the
  // percentage): the colour echo of the first line reports them in the same
  // process, a plain echo gets the report command before it.
  void AppendEcho(std::vector<std::string>& commands, std::string const& text,
                  EchoColor color = EchoNormal,
                  std::string const* progressMarks = nullptr);
  // The line as one word of a command line.  Single quotes where the shell
  // allows them, for make runs such a command itself; double quotes make it
  // start a shell for each message.
  std::string QuoteForEchoTool(std::string const& line);
  // content, when given, receives the working directory and every command
  // line without its launcher.
  void AppendCustomCommand(std::vector<std::string>& commands,
                           plCustomCommand const& cc, plTarget* target,
                           bool echo_comment = false,
                           RelativeRoot relative = RootBinaryTop,
                           std::ostream* content = nullptr);
  // Empty, or the expanded launcher followed by two blanks.
  std::string MakeLauncher(plCustomCommand const& cc, plTarget* target,
                           RelativeRoot relative);
  // Writes the target's clean script; nothing for no files.
  void AppendCleanCommand(std::vector<std::string>& commands,
                          std::vector<std::string> const& files,
                          plTarget& target, const char* filename = nullptr);

  // A make variable name from prefix and suffix, the same each time.
  std::string CreateMakeVariable(const char* prefix, const char* suffix);

  // Implicit dependencies (plLocalUnixMakefileGenerator3Depends.cxx) --------

  // Object path to source path.
  typedef std::map<std::string, std::string> ImplicitDependFileMap;
  typedef std::map<std::string, ImplicitDependFileMap>
    ImplicitDependLanguageMap;
  typedef std::map<std::string, ImplicitDependLanguageMap>
    ImplicitDependTargetMap;
  // The entry is created empty when the target recorded nothing.
  ImplicitDependLanguageMap const& GetImplicitDepends(plTarget const& tgt);
  void AddImplicitDepends(plTarget const& tgt, const char* lang,
                          const char* obj, const char* src);
  void WriteDependLanguageInfo(std::ostream& os, plTarget& tgt);
  // Reads an information file for the depend step, keeping what it read;
  // false when it cannot be read.
  bool ReadInformation(std::string const& file);
  // Reads a file whose change the depend step notices and keeps what it
  // read, as above, without taking its text for a script.
  bool ReadInformationText(std::string const& file);
  // Reads the directory information file for the depend step, once; false
  // when it cannot be read.
  bool ReadDirectoryInformation();
  // The time and size an information file had when the depend step read
  // it; false for one not read.
  bool GetInformationRead(std::string const& file, long long& time,
                          long long& size) const;
  // The MD5 of the text the step read of it; empty for one not read, or
  // changed before the script interpreter, which reads it again, was done.
  std::string GetInformationDigest(std::string const& file) const;

private:
  void WriteRule(std::ostream& os, const char* comment,
                 std::string const& target,
                 std::vector<std::string> const& depends,
                 std::vector<std::string> const& commands, bool symbolic,
                 bool in_help, bool oneLine);
  // Whether the dependency dep, resolved from the custom command's entry
  // name, is a pattern make expands: it holds "*", "?" or "[" and names
  // no file, no target and no output of a rule.
  bool IsDependencyPattern(std::string const& name,
                           std::string const& dep) const;
  void CheckMultipleOutputs(bool verbose);
  // One SET of the scanners' include search path of the language.
  void WriteIncludePath(std::ostream& os, const char* lang,
                        std::vector<std::string> const& dirs);
  void WriteObjectConvenienceRule(std::ostream& os, const char* comment,
                                  std::string const& output,
                                  LocalObjectInfo const& info);
  // Adds to patterns one that matches each rule name written.
  void WriteObjectConvenienceRules(std::ostream& os,
                                   std::set<std::string>& patterns);
  // Writes those rules into their own file, which the Makefile reads only
  // for goals that name them; nothing without object files.
  void WriteObjectRulesFile(std::ostream& makefile);
  // Writes the file name of the directory's build directory with write,
  // which returns the patterns of the goals that name its rules, and the
  // lines of the Makefile that read it for those goals.
  void WriteGoalRulesFile(
    std::ostream& makefile, const char* name, const char* comment,
    std::function<std::string(std::ostream&)> const& write);
  void WriteGlobalTargetRules(std::ostream& os, plTarget& target);
  void WriteDirectoryEntryRules(std::ostream& os);

  ImplicitDependTargetMap ImplicitDepends;
  bool DirectoryInformationRead = false;
  // The information files the depend step read, by name.
  struct InformationText
  {
    plsys::FileContents::Identity Identity;
    std::unique_ptr<char[]> Text; // null: not the text the reader read
    std::size_t TextSize = 0;
  };
  std::map<std::string, InformationText> InformationRead;
  std::string IncludeDirective;
  std::string ConfigurationName;
  std::string NativeEchoCommand;
  std::string HomeRelativeOutputPath; // "" or "sub/"
  bool ColorMakefile;
  bool SkipPreprocessedSourceRules;
  bool SkipAssemblySourceRules;
  std::map<std::string, LocalObjectInfo> LocalObjectFiles;
  std::vector<std::string> LocalHelp;
  // Custom-command dependencies written with their wildcards for make to
  // expand (IsDependencyPattern); every other name is quoted.
  std::set<std::string> DependencyPatterns;
  // Requested name to made name; the made names handed out.
  std::map<std::string, std::string> MakeVariableMap;
  std::map<std::string, std::string> ShortMakeVariableMap;
};

#endif
