// The Makefile generator of one directory: its generate step, the directory
// Makefile, the directory information file and make variable names.
#include "Generators/plLocalUnixMakefileGenerator3.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalUnixMakefileGenerator3.h"
#include "Generators/plMakefileTargetGenerator.h"
#include "Generators/plScriptGenerator.h"
#include "Generators/plUnixMakefileNames.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

typedef plUnixMakefileNames Names;

// The last extension with its dot; base gets the rest.  No dot: "" and the
// whole name.
std::string plSplitExtension(std::string const& s, std::string& base)
{
  // Only the last dot counts: hello.c.o gives ".o" and leaves hello.c in base.
  std::string::size_type dot = s.rfind('.');
  if (dot == std::string::npos) {
    base = s;
    return "";
  }
  base = s.substr(0, dot);
  return s.substr(dot);
}

} // namespace

plLocalUnixMakefileGenerator3::plLocalUnixMakefileGenerator3()
  : IncludeDirective("include")
  , NativeEchoCommand("@echo ")
  , ColorMakefile(false)
  , SkipPreprocessedSourceRules(false)
  , SkipAssemblySourceRules(false)
{
  // Lets code that holds only the base class tell that this is a Makefile generator.
  this->IsMakefileGenerator = true;
}

plLocalUnixMakefileGenerator3::~plLocalUnixMakefileGenerator3()
{
}

bool plLocalUnixMakefileGenerator3::IsBuiltTarget(plTarget const& target)
{
  // Relies on the order of the TargetType enumerators: everything up to and including UTILITY
  // counts as built. A new enumerator placed before UTILITY would therefore get convenience rules
  // as well.
  return target.GetType() <= plTarget::UTILITY;
}

plGlobalUnixMakefileGenerator3*
plLocalUnixMakefileGenerator3::GetUnixGlobalGenerator() const
{
  // Only the Makefile generator creates local generators of this kind.
  return static_cast<plGlobalUnixMakefileGenerator3*>(this->GlobalGenerator);
}

// Works out the prefix that turns a file name of this directory into one relative to the top of
// the build tree. The top directory gives "." and so an empty prefix; a directory sub gives
// "sub/". It is set before the base class runs its own step.
void plLocalUnixMakefileGenerator3::Configure()
{
  std::string path = this->Convert(this->Makefile->GetStartOutputDirectory(),
                                   RootBinaryTop);
  if (path == ".") {
    path = "";
  }
  if (!path.empty()) {
    path += "/";
  }
  this->HomeRelativeOutputPath = path;
  this->plLocalGenerator::Configure();
}

// Reads the settings first, because the writers called below use them, then writes the rule files
// of each target, and last the directory's Makefile and information file.
void plLocalUnixMakefileGenerator3::Generate()
{
  this->ConfigurationName =
    this->Makefile->GetSafeDefinition("PLIMO_BUILD_TYPE");
  plimo* cm = this->Makefile->GetPlimoInstance();
  // In a try-compile the value from the constructor stays, so the output has no color whatever the
  // project asks for.
  if (!cm || !cm->GetIsInTryCompile()) {
    this->ColorMakefile = this->Makefile->IsOn("PLIMO_COLOR_MAKEFILE");
  }
  this->SkipPreprocessedSourceRules =
    this->Makefile->IsOn("PLIMO_SKIP_PREPROCESSED_SOURCE_RULES");
  this->SkipAssemblySourceRules =
    this->Makefile->IsOn("PLIMO_SKIP_ASSEMBLY_SOURCE_RULES");

  plGlobalUnixMakefileGenerator3* gg = this->GetUnixGlobalGenerator();
  for (auto& entry : this->Makefile->GetTargets()) {
    std::unique_ptr<plMakefileTargetGenerator> tg(
      plMakefileTargetGenerator::New(&entry.second));
    // New may return null for a target that has no rule files; such a target also records no
    // progress. The generator lives for one turn of the loop only, so nothing may keep the pointer
    // beyond it.
    if (tg) {
      tg->WriteRuleFiles();
      gg->RecordTargetProgress(tg.get());
    }
  }
  // This reads LocalObjectFiles, so whatever fills that map has to be done by now.
  this->WriteLocalMakefile();
  this->WriteDirectoryInformationFile();
}

std::string plLocalUnixMakefileGenerator3::GetTargetDirectory(
  plTarget const& target) const
{
  return Names::TargetFolder(target.GetName());
}

// Appends to dirs without clearing it, so a caller can gather the directories of several targets
// in one list.
void plLocalUnixMakefileGenerator3::GetTargetObjectFileDirectories(
  plTarget* target, std::vector<std::string>& dirs)
{
  std::string dir = this->Makefile->GetCurrentOutputDirectory();
  dir += "/";
  dir += this->GetTargetDirectory(*target);
  dirs.push_back(dir);
}

// The directory Makefile ------------------------------------------------------

void plLocalUnixMakefileGenerator3::WriteLocalMakefile()
{
  std::string path = this->ConvertToFullPath(Names::Makefile);
  plGeneratedFileStream ruleFileStream(path.c_str());
  // If the Makefile cannot be opened, the object and help rule files are not written either.
  if (!ruleFileStream) {
    return;
  }
  // The top Makefile holds the project's target names: always rewrite it.
  // The check compares its time; the others are products of generation.
  if (this->Parent) {
    ruleFileStream.SetCopyIfDifferent(true);
    this->AddGeneratedFile(path);
  }
  plGlobalUnixMakefileGenerator3* gg = this->GetUnixGlobalGenerator();
  // Opens the collection of phony names for this stream. WritePhonyNames closes it at the end,
  // after the last rule, so that names from all the rules between are included.
  gg->BeginPhonyNames(ruleFileStream);
  this->WriteLocalAllRules(ruleFileStream);

  // Collects the names that already have a rule here, so that the help rule below is not written a
  // second time under the same name.
  std::set<std::string> emitted;
  if (!this->Parent) {
    gg->WriteConvenienceRules(ruleFileStream, emitted);
  } else {
    this->WriteLocalMakefileTargets(ruleFileStream, emitted);
  }
  this->WriteObjectRulesFile(ruleFileStream);
  // A target named help keeps its own rule.
  if (emitted.insert("help").second) {
    this->WriteGoalRulesFile(
      ruleFileStream, Names::HelpRules,
      "# The help rule, read only for the goal that names it.\n",
      [this, gg](std::ostream& os) {
        // The returned word is the goal for which the Makefile includes the help file.
        gg->WriteHelpRule(os, this);
        return std::string("help");
      });
  }
  this->WriteSpecialTargetsBottom(ruleFileStream);
  gg->WritePhonyNames(ruleFileStream);
}

// Gives each built target up to four names in a subdirectory's Makefile: the rule that starts the
// full build, the plain target name that depends on it, name/fast, and name/preinstall where a
// relink is needed. Each of the calls to make runs from the top of the build tree.
void plLocalUnixMakefileGenerator3::WriteLocalMakefileTargets(
  std::ostream& os, std::set<std::string>& emitted)
{
  const char* top = this->Makefile->GetHomeOutputDirectory();
  for (auto& entry : this->Makefile->GetTargets()) {
    plTarget& target = entry.second;
    if (!IsBuiltTarget(target)) {
      continue;
    }
    emitted.insert(target.GetName());
    std::string tdir = this->GetRelativeTargetDirectory(target);
    std::string rule = tdir + "/rule";
    std::vector<std::string> depends;
    std::vector<std::string> commands;
    commands.push_back(
      this->GetRecursiveMakeCall(Names::Makefile2, rule));
    // The makefile names and goals in the commands are relative to the top of the build tree, so
    // the command has to change there first.
    this->CreateCDCommand(commands, top, RootCurrentBinary);
    this->WriteMakeRule(os, "Convenience name for target.", rule, depends,
                        commands, true);

    // If both names were equal, the target would depend on itself.
    if (rule != target.GetName()) {
      std::vector<std::string> ruleDepend(1, rule);
      this->WriteMakeRule(os, "Convenience name for target.",
                          target.GetName(), ruleDepend,
                          std::vector<std::string>(), true);
    }

    commands.clear();
    // Calls the target's build.make directly and not through Makefile2, so the dependencies
    // between targets that are handled there are not brought up to date first.
    commands.push_back(
      this->GetRecursiveMakeCall((tdir + "/build.make").c_str(),
                                 tdir + "/build"));
    this->CreateCDCommand(commands, top, RootCurrentBinary);
    this->WriteMakeRule(os, "fast build rule for target.",
                        std::string(target.GetName()) + "/fast", depends,
                        commands, true);

    // The answer depends on the configuration, so ConfigurationName must be set before; Generate
    // does that first.
    if (target.NeedRelinkBeforeInstall(this->ConfigurationName.c_str())) {
      commands.clear();
      commands.push_back(this->GetRecursiveMakeCall(Names::Makefile2,
                                                    tdir + "/preinstall"));
      this->CreateCDCommand(commands, top, RootCurrentBinary);
      this->WriteMakeRule(os, "Manual pre-install relink rule for target.",
                          std::string(target.GetName()) + "/preinstall",
                          depends, commands, true);
    }
  }
}

void plLocalUnixMakefileGenerator3::WriteObjectRulesFile(
  std::ostream& makefile)
{
  // Without object files there is nothing to name, so neither the rules file nor its include is
  // written.
  if (this->LocalObjectFiles.empty()) {
    return;
  }
  // A build of everything has no use for the rules of single files, and
  // make would read them for every build.
  this->WriteGoalRulesFile(
    makefile, Names::ObjectRules,
    "# The rules of single object, preprocessed and assembly files, read\n"
    "# only for goals that name them.\n",
    [this](std::ostream& os) {
      // A set, so that a hundred objects ending in .o give the pattern "%.o" once. Its sorted
      // order also keeps the text stable: "%.i %.o %.s".
      std::set<std::string> patterns;
      this->WriteObjectConvenienceRules(os, patterns);
      std::string text;
      for (std::string const& pattern : patterns) {
        text += (text.empty() ? "" : " ") + pattern;
      }
      return text;
    });
}

// Writes rules into a file of their own and makes the Makefile include it only for matching goals.
// The callback writes the rules and returns the goal patterns, separated by blanks. It runs once,
// before this method returns, so the callers' lambdas may capture local variables by reference.
void plLocalUnixMakefileGenerator3::WriteGoalRulesFile(
  std::ostream& makefile, const char* name, const char* comment,
  std::function<std::string(std::ostream&)> const& write)
{
  std::string path = this->ConvertToFullPath(name);
  plGeneratedFileStream os(path.c_str());
  if (!os) {
    // Returns before the include is written, so the Makefile does not refer to a file that could
    // not be made.
    return;
  }
  os.SetCopyIfDifferent(true);
  // A lost file is made again by the build-system check, which lists it
  // among the generated files.
  this->AddGeneratedFile(path);
  this->WriteDisclaimer(os);
  plGlobalUnixMakefileGenerator3* gg = this->GetUnixGlobalGenerator();
  // The file gets its own list of phony names, opened and closed while the Makefile's list is
  // still open.
  gg->BeginPhonyNames(os);
  // Has to run before the include is written, because only the finished rules tell which patterns
  // the include needs.
  std::string patterns = write(os);
  gg->WritePhonyNames(os);
  this->WriteGoalInclude(makefile, comment, patterns, name);
}

namespace {

// A make pattern that matches the rule name: its last extension after a
// "%", or the name itself when it has none.
std::string GoalPattern(std::string const& name)
{
  std::string::size_type dot = name.rfind('.');
  // hello.c.o becomes "%.o", so one pattern covers all the objects with that extension.
  return dot == std::string::npos ? name : "%" + name.substr(dot);
}

} // namespace

// Writes the rules for each object and, for C and C++ sources, for its preprocessed and assembly
// forms. It collects a pattern for each kind of rule written; a rule without its pattern would not
// be found, since the file is read only for matching goals.
void plLocalUnixMakefileGenerator3::WriteObjectConvenienceRules(
  std::ostream& os, std::set<std::string>& patterns)
{
  bool doPreprocess = !this->SkipPreprocessedSourceRules;
  bool doAssemble = !this->SkipAssemblySourceRules;
  for (auto& entry : this->LocalObjectFiles) {
    LocalObjectInfo& info = entry.second;
    this->WriteObjectConvenienceRule(os, "target to build an object file",
                                     entry.first, info);
    // Its alias has the same extension.
    patterns.insert(GoalPattern(entry.first));
    // One C or C++ entry is enough, because several targets may compile the same object name from
    // different languages.
    bool cLike = false;
    for (LocalObjectEntry const& e : info.Entries) {
      cLike = cLike || e.Language == "C" || e.Language == "CXX";
    }
    if (!cLike || !(doPreprocess || doAssemble)) {
      continue;
    }
    // Drops only the object extension: hello.c.o leaves hello.c, which gives hello.c.i and
    // hello.c.s.
    std::string base = entry.first.substr(0, entry.first.rfind('.'));
    if (doPreprocess) {
      this->WriteObjectConvenienceRule(
        os, "target to preprocess a source file", base + ".i", info);
      // Remembered for GetIndividualFileTargets, which lists the .i name only if its rule was
      // written.
      info.HasPreprocessRule = true;
      patterns.insert("%.i");
    }
    if (doAssemble) {
      this->WriteObjectConvenienceRule(
        os, "target to generate assembly for a file", base + ".s", info);
      info.HasAssembleRule = true;
      patterns.insert("%.s");
    }
  }
}

void plLocalUnixMakefileGenerator3::WriteObjectConvenienceRule(
  std::ostream& os, const char* comment, std::string const& output,
  LocalObjectInfo const& info)
{
  bool inHelp = true;
  if (info.HasSourceExtension) {
    // hello.c.o may also be asked for as hello.o.
    std::string base1;
    // For hello.c.o, ext1 is ".o" and base1 is hello.c; the second split leaves hello in base2, so
    // the alias is hello.o. If hello.cxx.o exists too, its alias is also hello.o. Neither alias
    // rule has commands, so make joins them and the short name builds both objects.
    std::string ext1 = plSplitExtension(output, base1);
    std::string base2;
    plSplitExtension(base1, base2);
    std::vector<std::string> depends(1, output);
    this->WriteMakeRule(os, nullptr, base2 + ext1, depends,
                        std::vector<std::string>(), true, true);
    // The help then shows the short alias and not the full name as well.
    inHelp = false;
  }
  std::vector<std::string> commands;
  // One call for each target that compiles this source, so asking for the object builds it in all
  // of them.
  for (LocalObjectEntry const& e : info.Entries) {
    std::string tdir = this->GetRelativeTargetDirectory(*e.Target);
    commands.push_back(this->GetRecursiveMakeCall(
      (tdir + "/build.make").c_str(), tdir + "/" + output));
  }
  this->CreateCDCommand(commands, this->Makefile->GetHomeOutputDirectory(),
                        RootCurrentBinary);
  this->WriteMakeRule(os, comment, output, std::vector<std::string>(),
                      commands, true, inHelp);
}

// Appends the names of the single-file rules to targets. The .i and .s names depend on flags that
// WriteObjectConvenienceRules sets, so it has to run first for them to appear.
void plLocalUnixMakefileGenerator3::GetIndividualFileTargets(
  std::vector<std::string>& targets)
{
  for (auto const& entry : this->LocalObjectFiles) {
    targets.push_back(entry.first);
    std::string base = entry.first.substr(0, entry.first.rfind('.'));
    if (entry.second.HasPreprocessRule) {
      targets.push_back(base + ".i");
    }
    if (entry.second.HasAssembleRule) {
      targets.push_back(base + ".s");
    }
  }
}

// The directory information file ----------------------------------------------

void plLocalUnixMakefileGenerator3::WriteDirectoryInformationFile()
{
  std::string infoFileName = this->Makefile->GetStartOutputDirectory();
  infoFileName += "/";
  infoFileName += Names::DirectoryInformation;
  plGeneratedFileStream infoFileStream(infoFileName.c_str());
  if (!infoFileStream) {
    return;
  }
  infoFileStream.SetCopyIfDifferent(true);
  this->WriteDisclaimer(infoFileStream);
  // The relative tops are worked out once and kept, and the SET lines below need them.
  if (!this->RelativeTopsReady) {
    this->ConfigureRelativePaths();
    this->RelativeTopsReady = true;
  }

  // Script text: each path is one quoted argument.
  infoFileStream << "# Relative path conversion top directories.\n"
                 << "SET(PLIMO_RELATIVE_PATH_TOP_SOURCE "
                 << EscapeForPlimo(this->RelativeTopSource.c_str()) << ")\n"
                 << "SET(PLIMO_RELATIVE_PATH_TOP_BINARY "
                 << EscapeForPlimo(this->RelativeTopBinary.c_str()) << ")\n"
                 << "\n";
  if (plSystemTools::s_ForceUnixPaths) {
    infoFileStream << "# Force unix paths in dependencies.\n"
                   << "SET(PLIMO_FORCE_UNIX_PATHS 1)\n"
                   << "\n";
  }

  infoFileStream << "# The C and CXX include file search paths:\n";
  // Each list leaves out the directories its own compiler searches anyway;
  // a language that is not enabled takes the C list.
  plGlobalGenerator* gg = this->GlobalGenerator;
  std::vector<std::string> includeDirs;
  // When only C++ is enabled, its list is written under the C name. The CXX list then compares
  // equal below and becomes a reference to it.
  this->GetIncludeDirectories(
    includeDirs,
    gg->GetLanguageEnabled("C") || !gg->GetLanguageEnabled("CXX") ? "C"
                                                                   : "CXX");
  this->WriteIncludePath(infoFileStream, "C", includeDirs);
  // The preprocessed assembler sources are scanned as C is.
  for (const char* lang : { "CXX", "Fortran", "ASM" }) {
    // ASM lines are written only if the language is enabled; the CXX and Fortran lines are always
    // written.
    if (strcmp(lang, "ASM") == 0 && !gg->GetLanguageEnabled(lang)) {
      continue;
    }
    std::vector<std::string> langDirs = includeDirs;
    if (gg->GetLanguageEnabled(lang)) {
      langDirs.clear();
      this->GetIncludeDirectories(langDirs, lang);
    }
    // An equal list is written as a reference to the C list, which is why the C list has to be set
    // earlier in the file.
    if (langDirs == includeDirs) {
      infoFileStream << "SET(PLIMO_" << lang
                     << "_INCLUDE_PATH ${PLIMO_C_INCLUDE_PATH})\n";
    } else {
      this->WriteIncludePath(infoFileStream, lang, langDirs);
    }
  }

  infoFileStream
    << "\n"
    << "# The C and CXX include file regular expressions for "
    << "this directory.\n";
  infoFileStream << "SET(PLIMO_C_INCLUDE_REGEX_SCAN ";
  // The expression may hold characters that are special in a script, so it is written as an
  // escaped argument and not streamed directly.
  WritePlimoArgument(infoFileStream,
                     this->Makefile->GetIncludeRegularExpression());
  infoFileStream << ")\n";
  infoFileStream << "SET(PLIMO_C_INCLUDE_REGEX_COMPLAIN ";
  WritePlimoArgument(infoFileStream,
                     this->Makefile->GetComplainRegularExpression());
  infoFileStream << ")\n";
  // These lines refer to the two C variables set just above and must follow them.
  for (const char* lang : { "CXX", "ASM" }) {
    if (strcmp(lang, "ASM") == 0 && !gg->GetLanguageEnabled(lang)) {
      continue;
    }
    infoFileStream << "SET(PLIMO_" << lang
                   << "_INCLUDE_REGEX_SCAN ${PLIMO_C_INCLUDE_REGEX_SCAN})\n"
                   << "SET(PLIMO_" << lang << "_INCLUDE_REGEX_COMPLAIN "
                   << "${PLIMO_C_INCLUDE_REGEX_COMPLAIN})\n";
  }
}

// Writes one directory per line, relative to the top of the build tree and quoted as a list item.
// An empty list still writes the SET command, with no values.
void plLocalUnixMakefileGenerator3::WriteIncludePath(
  std::ostream& os, const char* lang, std::vector<std::string> const& dirs)
{
  os << "SET(PLIMO_" << lang << "_INCLUDE_PATH\n";
  for (std::string const& dir : dirs) {
    os << "  "
       << plScriptGenerator::QuoteListItem(
            this->Convert(dir.c_str(), RootBinaryTop))
       << "\n";
  }
  os << "  )\n";
}

// Make variable names ---------------------------------------------------------

std::string plLocalUnixMakefileGenerator3::CreateMakeVariable(
  const char* prefix, const char* suffix)
{
  std::string requested = prefix;
  requested += suffix;
  // A name without dot, dash or blank is already usable and is returned without being recorded in
  // either map.
  if (requested.find_first_of(".- ") == std::string::npos) {
    return requested;
  }
  // The same request must give the same name each time, or a variable defined in one place could
  // not be used in another.
  auto known = this->MakeVariableMap.find(requested);
  if (known != this->MakeVariableMap.end()) {
    return known->second;
  }
  // A blank would end the name; the numbered names keep "." and "-".
  std::string unblanked = requested;
  plsys::SystemTools::ReplaceString(unblanked, " ", "_");
  // For example, my-lib.x_OBJECTS becomes my__lib_x_OBJECTS.
  std::string made = unblanked;
  plsys::SystemTools::ReplaceString(made, ".", "_");
  plsys::SystemTools::ReplaceString(made, "-", "__");
  int n = 0;
  // Different requests can end in the same name: a.b-c and a_b-c both become a_b__c. The second
  // one finds it taken and gets a_b-c0001, built from the name before its dots and dashes were
  // replaced.
  while (this->ShortMakeVariableMap.count(made) && n < 1000) {
    ++n;
    char number[16];
    snprintf(number, sizeof(number), "%04d", n);
    made = unblanked + number;
  }
  // Only the presence of the key matters here; the loop above tests it with count and does not
  // read the value.
  this->ShortMakeVariableMap[made] = "1";
  this->MakeVariableMap[requested] = made;
  return made;
}
