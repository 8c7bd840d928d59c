#ifndef plLocalGenerator_h
#define plLocalGenerator_h

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class plCustomCommand;
class plCustomCommandLines;
class plGlobalGenerator;
class plMakefile;
class plSourceFile;
class plTarget;

// The generator of one directory: owns its directory state, knows its
// parent and children in the directory tree, writes the directory's install
// script and test list, and converts and escapes what the build files say.
class plLocalGenerator
{
public:
  // ORDER ROOTS: the values are fixed.
  enum RelativeRoot
  {
    RootNone,          // the path as given
    RootFull,          // the collapsed full path
    RootSourceTop,
    RootCurrentSource,
    RootBinaryTop,
    RootCurrentBinary
  };
  enum OutputFormat
  {
    FormatUnchanged,
    FormatMakefile,
    FormatShell,
    FormatResponse
  };

  plLocalGenerator();
  virtual ~plLocalGenerator();

  virtual void Generate() {}
  // Reads the directory's list file, then configures the children that are
  // not configured yet.
  virtual void Configure();
  virtual void TraceDependencies();
  virtual void AddHelperCommands() {}
  virtual void ConfigureFinalPass();
  // Writes plimo_install.plimo, also when nothing is installed.
  virtual void GenerateInstallRules();
  // Writes VardoTestfile.plimo, or removes a stale one when testing is off.
  virtual void GenerateTestFiles();
  virtual void GenerateTargetManifest();
  virtual void ClearDependencies(plMakefile*, bool) {}
  // True when nothing had to be done.
  virtual bool UpdateDependencies(const char*, bool, bool) { return true; }
  // The base reports that it must be overridden.
  virtual void GetTargetObjectFileDirectories(plTarget* target,
                                              std::vector<std::string>& dirs);
  virtual std::string GetTargetDirectory(plTarget const& target) const;
  // False, after a message, for a definition no command line can carry.
  virtual bool CheckDefinition(std::string const& define) const;

  // Creates the bound directory state with the driver's top directories.
  void SetGlobalGenerator(plGlobalGenerator* gg);
  plGlobalGenerator* GetGlobalGenerator() const
  {
    return this->GlobalGenerator;
  }
  plMakefile* GetMakefile() const { return this->Makefile.get(); }

  void ReadInputFile();
  void ComputeObjectMaxPath();
  unsigned int GetObjectPathLimit() const { return this->ObjectPathLimit; }
  bool GetConfigured() const { return this->Configured; }
  void SetupPathConversions();

  plLocalGenerator* GetParent() const { return this->Parent; }
  void SetParent(plLocalGenerator* lg) { this->Parent = lg; }
  // No duplicate check.
  void AddChild(plLocalGenerator* g) { this->Children.push_back(g); }
  const std::vector<plLocalGenerator*>& GetChildren() const
  {
    return this->Children;
  }
  // The files generation wrote for the build of this directory, full paths
  // in the order they were written: the Makefile generator lists them for
  // the build-system check, which writes a lost one again.
  void AddGeneratedFile(std::string const& path)
  {
    this->GeneratedFiles.push_back(path);
  }
  std::vector<std::string> const& GetGeneratedFiles() const
  {
    return this->GeneratedFiles;
  }

  // Writes the old-style per-target rules into an open install script.
  void GenerateTargetInstallRules(std::ostream& os, const char* config,
                                  std::vector<std::string> const& types);

  // Escaping (plLocalGeneratorEscapes.cxx) ----------------------------------

  // One shell argument; shell operators are returned unchanged.
  std::string EscapeForShell(const char* str, bool makeVars = false,
                             bool forEcho = false);
  // The word for make, the shell reading it unquoted: a backslash before
  // every blank, "$" left to make; line breaks and carriage returns kept
  // through the shell.
  static std::string EscapeForShellOldStyle(const char* str);
  // One double-quoted argument of the script language.
  static std::string EscapeForPlimo(const char* str);
  // Make text: "$" doubled unless it opens a $(NAME) reference, "#" as
  // "\#".
  static std::string EscapeForMakefile(std::string const& text);
  // The file name as make reads it as one target of a rule line (target
  // true) or one prerequisite; $(NAME) references stay.  A name that
  // FindRuleNameProblem refuses has no such form.  A pattern prerequisite
  // keeps "*", "?" and "[" for make to expand.
  static std::string EscapeForMakeRule(std::string const& name, bool target,
                                       bool pattern = false);
  // The same with every "$" a "$" of the name.
  static std::string EscapeForMakeRuleLiterally(std::string const& name,
                                                bool target);
  // The first $(NAME) reference in text, which the escapes above keep for
  // make to expand; empty when there is none.
  static std::string FindMakeVariableReference(std::string const& text);
  // Why make cannot read the file name in a rule line ("holds a line
  // break"), or null when it can.
  static const char* FindRuleNameProblem(std::string const& name);

  // Path conversion (plLocalGeneratorPaths.cxx) -----------------------------

  // A path outside the root's tree, or a relative one, stays as given.
  std::string Convert(const char* source, RelativeRoot relative,
                      OutputFormat output = FormatUnchanged,
                      bool optional = false);
  // The root's directory as seen from local (roots 2 to 5 only).
  std::string Convert(RelativeRoot remote, const char* local,
                      OutputFormat output = FormatUnchanged,
                      bool optional = false);
  std::string ConvertToOutputFormat(const char* source, OutputFormat output);
  // The path relative to the top build directory as one name of a rule
  // line (EscapeForMakeRule).
  std::string ConvertToRuleName(std::string const& path, bool target,
                                bool pattern = false);
  // The same for a file make must read back as that file and nothing
  // else: no "$" opens a reference, and a name of the top build directory
  // that make would take for a rule of its own (".IGNORE", ".PHONY", the
  // suffix rule ".c.o") is written in full.
  std::string ConvertToFileRuleName(std::string const& path, bool target);
  std::string ConvertToOptionallyRelativeOutputPath(const char* remote);
  std::string ConvertToOutputForExisting(const char* remote,
                                         RelativeRoot local = RootCurrentBinary);
  std::string ConvertToOutputForExisting(RelativeRoot remote,
                                         const char* local = nullptr);
  // "." for the directory itself, "./" for it with a trailing slash.
  std::string ConvertToRelativePath(std::vector<std::string> const& local,
                                    const char* remote, bool force = false);
  // Null for RootNone and RootFull.
  const char* GetRelativeRootPath(RelativeRoot relroot);
  std::string FindRelativePathTopSource();
  std::string FindRelativePathTopBinary();
  void ConfigureRelativePaths();
  bool GetRelativePathsEnabled() const { return this->RelativePathsEnabled; }

  // Rule text (plLocalGeneratorRules.cxx) ------------------------------------

  // The values of one rule's placeholders; a null field leaves its
  // placeholder unexpanded.  The texts belong to the caller.
  struct RuleVariables
  {
    plTarget* TargetObject = nullptr;
    const char* TargetPDB = nullptr;
    const char* TargetVersionMajor = nullptr;
    const char* TargetVersionMinor = nullptr;
    const char* Language = nullptr;
    const char* Objects = nullptr;
    const char* Target = nullptr;
    const char* LinkLibraries = nullptr;
    const char* Source = nullptr;
    const char* AssemblySource = nullptr;
    const char* PreprocessedSource = nullptr;
    const char* Output = nullptr;
    const char* Object = nullptr;
    const char* ObjectDir = nullptr;
    const char* Flags = nullptr;
    const char* ObjectsQuoted = nullptr;
    const char* TargetSOName = nullptr;
    const char* TargetInstallNameDir = nullptr;
    const char* LinkFlags = nullptr;
    const char* LanguageCompileFlags = nullptr;
    const char* Defines = nullptr;
    const char* RuleLauncher = nullptr; // a property name, not a placeholder
  };
  // Puts the launcher in front, then replaces each <NAME>; an unknown name
  // becomes the bare word.  Reports nothing.
  void ExpandRuleVariables(std::string& s, RuleVariables const& vars);
  std::string ExpandRuleVariable(std::string const& name,
                                 RuleVariables const& vars);
  // The target's property, else the directory's; null when unset.
  const char* GetRuleLauncher(plTarget* target, const char* prop);
  void InsertRuleLauncher(std::string& s, plTarget* target, const char* prop);
  // False, leaving dep alone, for a name that needs no file (a utility or
  // global target).
  bool GetRealDependency(const char* inName, const char* config,
                         std::string& dep);
  // The command's comment, else "Generating <outputs>", else the default.
  std::string ConstructComment(plCustomCommand const& cc,
                               const char* defaultComment = "");

  // Link lines (plLocalGeneratorLink.cxx) ------------------------------------

  // Writes the libraries, search paths and runtime paths of the target's
  // link line, each followed by a blank; nothing without link information.
  virtual void OutputLinkLibraries(std::ostream& fout, plTarget& target,
                                   bool relink);
  std::string ConvertToLinkReference(std::string const& lib);
  // The link libraries, the compile flags an executable's link needs and
  // the link flags; reports a missing linker language of an executable.
  void GetTargetFlags(std::string& linkLibs, std::string& flags,
                      std::string& linkFlags, plTarget& target);

  // Compile flags (plLocalGeneratorFlags.cxx) --------------------------------

  // Computed once per language; valid as long as this generator.  Empty
  // for a null language.
  const char* GetIncludeFlags(const char* lang);
  // Appends the directory's include directories for the language, in
  // order, each once.
  void GetIncludeDirectories(std::vector<std::string>& dirs,
                             const char* lang = "C");
  void AddArchitectureFlags(std::string& flags, plTarget* target,
                            const char* lang, const char* config);
  void AddLanguageFlags(std::string& flags, const char* lang,
                        const char* config);
  void AddSharedFlags(std::string& flags, const char* lang, bool shared);
  void AddConfigVariableFlags(std::string& flags, const char* var,
                              const char* config);
  // Appends one blank (unless flags is empty) and the new flags; nothing
  // for null or empty.
  virtual void AppendFlags(std::string& flags, const char* newFlags);
  // Appends each definition of the list as -DNAME or -DNAME=VALUE, the
  // value escaped for the shell; rejected ones are left out.
  void AppendDefines(std::string& defines, const char* definitionList,
                     const char* lang);
  void AppendFeatureOptions(std::string& flags, const char* lang,
                            const char* feature);

  // Object files (plLocalGeneratorObjects.cxx) -------------------------------

  // The object name of a compiled source, relative to the object
  // directory; the same source always gets the same name.
  std::string GetObjectFileNameWithoutTarget(plSourceFile& source,
                                             std::string const& dir_max,
                                             bool* hasSourceExtension =
                                               nullptr);
  // Never two requested names to one safe name.
  std::string const& CreateSafeUniqueObjectFileName(const char* sin,
                                                    std::string const&
                                                      dir_max);
  const char* GetSourceFileLanguage(plSourceFile& source);
  // Turns the compile and link steps of the targets whose linker language
  // is not native into custom commands; stops at a target without one.
  void CreateCustomTargetsAndCommands(std::set<std::string> const& langs);
  void AddBuildTargetRule(const char* llang, plTarget& target);
  void AddCustomCommandToCreateObject(const char* ofname, const char* lang,
                                      plSourceFile& source, plTarget& target);

  // Compatibility and bundle lists (plLocalGeneratorCompatibility.cxx) -------

  // The encoded PLIMO_BACKWARDS_COMPATIBILITY; 0 when none is set.
  unsigned int GetBackwardsCompatibility();
  // False under PLP0001 NEW and when no compatibility was asked for.
  bool NeedBackwardsCompatibility(unsigned int major, unsigned int minor,
                                  unsigned int patch = 0xFFu);
  // A missing template is reported and no file written.
  void GenerateAppleInfoPList(plTarget* target, const char* targetName,
                              const char* fname);
  void GenerateFrameworkInfoPList(plTarget* target, const char* targetName,
                                  const char* fname);

  // Set while link-script commands are written: they run without a
  // makefile's shell line.
  void SetCommandsInLinkScript(bool b) { this->CommandsInLinkScript = b; }
  void SetTargetImplib(std::string const& implib)
  {
    this->TargetImplib = implib;
  }

protected:
  void GetLibraryLinkFlags(std::string& linkFlags, plTarget& target,
                           std::string const& buildType);
  // LINK_FLAGS, and LINK_FLAGS_<BUILD> only beside it.
  void AppendTargetLinkFlags(std::string& linkFlags, plTarget& target,
                             std::string const& buildType);
  std::string LinkLibrariesText(plTarget& target);
  // A safe name not handed out yet: _<n> before the file name's last ".".
  std::string UniqueObjectName(std::string const& name) const;
  // The command lines of a rule variable's templates, expanded.
  void ExpandRuleLines(const char* ruleVar, RuleVariables const& vars,
                       plCustomCommandLines& lines);

  std::string ConvertToOutputForExistingCommon(const char* remote,
                                               std::string const& result);

  std::unique_ptr<plMakefile> Makefile;
  plGlobalGenerator* GlobalGenerator; // not owned
  // Components of the four directories, for the path conversion.
  std::vector<std::string> SourceTopParts;
  std::vector<std::string> CurrentSourceParts;
  std::vector<std::string> BinaryTopParts;
  std::vector<std::string> CurrentBinaryParts;
  plLocalGenerator* Parent;                // not owned; null for the top
  std::vector<plLocalGenerator*> Children; // owned by the global generator
  std::vector<std::string> GeneratedFiles;
  std::map<std::string, std::string> IncludeFlagsByLanguage;
  std::map<std::string, std::string> ObjectNameMap;
  std::set<std::string> ObjectNamesGiven; // the values of ObjectNameMap
  unsigned int ObjectPathLimit; // set by ComputeObjectMaxPath
  std::set<std::string> OverlongObjectDirs;

  // Shell and make-program kinds, set by the concrete generator.
  bool ShellIsWindows;
  bool IdeBuildSteps;
  bool MakeIsWatcom;
  bool MakeIsMinGW;
  bool MakeIsNMake;
  bool ShellIsMSYS;
  bool CommandsInLinkScript;
  bool RelativePathsEnabled;
  bool Configured;
  bool IsMakefileGenerator;
  std::string TargetImplib;

  // The tops under which paths may be written relative; an empty binary
  // top keeps every binary-tree path full.
  std::string RelativeTopSource;
  std::string RelativeTopBinary;
  bool RelativeTopsReady;
  bool PathConversionsReady;

  unsigned int BackwardsCompatibility; // encoded
  bool BackwardsCompatibilityFinal;
};

// Makes a local generator the global generator's current one for its
// lifetime and restores the previous one.
class plLocalGeneratorCurrent
{
public:
  explicit plLocalGeneratorCurrent(plLocalGenerator* lg);
  ~plLocalGeneratorCurrent();
  plLocalGeneratorCurrent(const plLocalGeneratorCurrent&) = delete;
  plLocalGeneratorCurrent& operator=(const plLocalGeneratorCurrent&) = delete;

private:
  plGlobalGenerator* GG;
  plLocalGenerator* LG; // the one current before
};

#endif
