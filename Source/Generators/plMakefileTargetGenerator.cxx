/*
 * Holds the steps that the executable, library and utility writers share to produce one target's
 * make files. CreateRuleFile comes first: it sets the directory paths and opens build.make, which
 * the later steps write to. WriteTargetBuildRules then walks the sources and gathers clean files,
 * external objects and the module definition file, which the link and clean steps read afterwards.
 * The depend step runs last, because DependInfo.plimo records output pairs that earlier rules have
 * added. CloseFileStreams finishes the phony names and commits the streams.
 */
#include "Generators/plMakefileTargetGenerator.h"

#include "Driver/plimo.h"
#include "Generators/plComputeLinkInformation.h"
#include "Generators/plGlobalUnixMakefileGenerator3.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Generators/plMakefileExecutableTargetGenerator.h"
#include "Generators/plMakefileLibraryTargetGenerator.h"
#include "Generators/plMakefileUtilityTargetGenerator.h"
#include "Generators/plScriptGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

// Custom commands are driven from the build rule by default; a derived kind that wants another
// rule to drive them has to change the mode before its rules are written.
plMakefileTargetGenerator::plMakefileTargetGenerator(plTarget* target)
  : Target(target)
  , Makefile(target->GetMakefile())
  , CustomCommandMode(DriveFromBuild)
  , ProgressActionCount(0)
  , SuppressRuleMessages(false)
  , RequiresStep(false)
  , FortranModuleDirectoryKnown(false)
{
  // Only the Makefile generator's directories write rule files.
  this->LocalGenerator = static_cast<plLocalUnixMakefileGenerator3*>(
    this->Makefile->GetLocalGenerator());
  // The configuration name and the global generator are both read through LocalGenerator, so these
  // lines have to follow its assignment.
  this->ConfigName = this->LocalGenerator->GetConfigurationName();
  this->GlobalGenerator = static_cast<plGlobalUnixMakefileGenerator3*>(
    this->LocalGenerator->GetGlobalGenerator());
  plimo* cm = this->GlobalGenerator->GetPlimoInstance();
  // An unset property leaves the messages on; they are suppressed just when the property is
  // present and holds an off value.
  if (const char* ruleStatus = cm->GetProperty("RULE_MESSAGES")) {
    this->SuppressRuleMessages = plSystemTools::IsOff(ruleStatus);
  }
}

// The call is virtual, but inside a destructor it reaches this class's version. A derived class
// that overrides CloseFileStreams must call it before destruction, or its own closing work is
// skipped. A second call does nothing, as the streams are already null.
plMakefileTargetGenerator::~plMakefileTargetGenerator()
{
  // The phony names of the rule file must not outlive its stream.
  this->CloseFileStreams();
}

plMakefileTargetGenerator* plMakefileTargetGenerator::New(plTarget* target)
{
  // The three library kinds share one writer class, so that class has to look at the target type
  // again to tell an archive from a link.
  switch (target->GetType()) {
    case plTarget::EXECUTABLE:
      return new plMakefileExecutableTargetGenerator(target);
    case plTarget::STATIC_LIBRARY:
    case plTarget::SHARED_LIBRARY:
    case plTarget::MODULE_LIBRARY:
      return new plMakefileLibraryTargetGenerator(target);
    case plTarget::UTILITY:
      return new plMakefileUtilityTargetGenerator(target);
    default:
      // The other kinds get no rule files.
      return nullptr;
  }
}

// Sets each path in two forms. With the target directory PlimoFiles/foo.dir, RuleFileName is
// PlimoFiles/foo.dir/build.make, relative to the current build directory, and RuleFilePath is the
// same file as a full path. The steps that follow dereference RuleFileStream without a null check,
// so this has to run before them.
void plMakefileTargetGenerator::CreateRuleFile()
{
  this->TargetDirectory =
    this->LocalGenerator->GetTargetDirectory(*this->Target);
  this->TargetDirectoryPath =
    this->LocalGenerator->ConvertToFullPath(this->TargetDirectory);
  // Every stream of this target opens a file in this directory, so it must exist before the first
  // of them is created.
  plsys::SystemTools::MakeDirectory(this->TargetDirectoryPath.c_str());
  this->RuleFileName = this->TargetDirectory + "/build.make";
  this->RuleFilePath = this->TargetDirectoryPath + "/build.make";
  this->ProgressFilePath = this->TargetDirectoryPath + "/progress.make";
  this->ProgressActionCount = 0;
  // RequiresRuleStream reads this to pick a file, so it is settled before any rule is written; a
  // change halfway would split the requires rules over two files.
  this->RequiresStep = this->GlobalGenerator->NeedRequiresStep(*this->Target);
  this->RuleFileStream.reset(
    new plGeneratedFileStream(this->RuleFilePath.c_str()));
  // Unchanged content leaves the existing file and its time stamp alone. AppendLinkDepends names
  // build.make among the link dependencies, so a fresh time on each generate run could cause
  // needless relinking.
  this->RuleFileStream->SetCopyIfDifferent(true);
  this->LocalGenerator->AddGeneratedFile(this->RuleFilePath);
  // The stream object stays set after a failed open, so callers can't detect the failure by a null
  // check; they have to test the stream's state.
  if (!*this->RuleFileStream) {
    return;
  }
  // Starts the collection of phony names for this stream; CloseFileStreams ends it with
  // WritePhonyNames, so the two calls must stay paired.
  this->GlobalGenerator->BeginPhonyNames(*this->RuleFileStream);
  this->LocalGenerator->WriteDisclaimer(*this->RuleFileStream);
  this->LocalGenerator->WriteSpecialTargetsTop(*this->RuleFileStream);
}

std::string plMakefileTargetGenerator::IncludePath(std::string const& file)
{
  // Make resolves a relative include against the directory it runs in. For
  // /b/sub/PlimoFiles/foo.dir/flags.make under the top build directory /b, the result is
  // sub/PlimoFiles/foo.dir/flags.make, or the same with $(PLIMO_BINARY_DIR)/ in front when the
  // variable is on.
  std::string root = this->Makefile->IsOn("PLIMO_MAKE_INCLUDE_FROM_ROOT")
    ? "$(PLIMO_BINARY_DIR)/"
    : "";
  return root +
    this->LocalGenerator->Convert(file.c_str(),
                                  plLocalGenerator::RootBinaryTop,
                                  plLocalGenerator::FormatMakefile);
}

std::string plMakefileTargetGenerator::IncludeLine(std::string const& file)
{
  return this->LocalGenerator->GetIncludeDirective() + " " +
    this->IncludePath(file) + "\n\n";
}

std::ostream& plMakefileTargetGenerator::ExtraRuleStream()
{
  // A target that never asks for this stream gets neither extras.make nor an include of it, since
  // CloseFileStreams tests the same pointer. The target directory path must already be set.
  if (!this->ExtraRuleFileStream) {
    std::string path = this->TargetDirectoryPath + "/extras.make";
    this->ExtraRuleFileStream.reset(new plGeneratedFileStream(path.c_str()));
    this->LocalGenerator->AddGeneratedFile(path);
    this->ExtraRuleFileStream->SetCopyIfDifferent(true);
    this->GlobalGenerator->BeginPhonyNames(*this->ExtraRuleFileStream);
    this->LocalGenerator->WriteDisclaimer(*this->ExtraRuleFileStream);
  }
  return *this->ExtraRuleFileStream;
}

std::ostream& plMakefileTargetGenerator::RequiresRuleStream()
{
  return this->RequiresStep ? *this->RuleFileStream : this->ExtraRuleStream();
}

// Writes into build.make, so it has to run while that stream is open. A goal such as a.c.i matches
// %.i and brings the file in; a goal such as all matches none of the patterns.
void plMakefileTargetGenerator::WriteExtraRulesInclude()
{
  // Most builds name none of these rules, and make would read them all.
  this->LocalGenerator->WriteGoalInclude(
    *this->RuleFileStream,
    "# The rules of preprocessed and assembly files and of the requires\n"
    "# and provides steps, read only for goals that name them.\n",
    "%.i %.s %requires %.provides %.provides.build",
    this->IncludePath(this->TargetDirectoryPath + "/extras.make"));
}

void plMakefileTargetGenerator::WriteProgressInclude()
{
  // With messages off the rules carry no progress marks, so nothing would use the variables of
  // progress.make.
  if (!this->SuppressRuleMessages) {
    *this->RuleFileStream
      << "# Include the progress variables for this target.\n"
      << this->IncludeLine(this->ProgressFilePath);
  }
}

void plMakefileTargetGenerator::WriteCommonCodeRules()
{
  std::ostream& os = *this->RuleFileStream;
  std::string dependFile = this->TargetDirectoryPath + "/depend.make";
  os << "# Include any dependencies generated for this target.\n"
     << this->IncludeLine(dependFile);
  this->WriteProgressInclude();
  // Scanned dependencies replace the placeholder at build time; lists
  // recorded without their depend.make are scanned again.
  if (!plsys::SystemTools::FileExists(dependFile.c_str())) {
    // An existing depend.make is kept, because it may hold scanned dependencies that a new
    // generate run would otherwise throw away. The placeholder has to exist since make reads the
    // include line before any scan has run. The local stream commits the file when it goes out of
    // scope at the end of this block.
    plGeneratedFileStream depFileStream(dependFile.c_str());
    depFileStream << "# Empty dependencies file for "
                  << this->Target->GetName() << ".\n"
                  << "# This may be replaced when dependencies are built.\n";
    std::string internal = this->TargetDirectoryPath + "/depend.internal";
    plsys::SystemTools::RemoveFile(internal.c_str());
  }
  this->LocalGenerator->AddGeneratedFile(dependFile);
  this->FlagFilePath = this->TargetDirectoryPath + "/flags.make";
  // Left open after this method so that the flag steps can fill it; CloseFileStreams commits it.
  // The include line below is written even if the open failed.
  this->FlagFileStream.reset(
    new plGeneratedFileStream(this->FlagFilePath.c_str()));
  this->FlagFileStream->SetCopyIfDifferent(true);
  this->LocalGenerator->AddGeneratedFile(this->FlagFilePath);
  if (*this->FlagFileStream) {
    this->LocalGenerator->WriteDisclaimer(*this->FlagFileStream);
  }
  os << "# Include the compile flags for this target's objects.\n"
     << this->IncludeLine(this->FlagFilePath);
}

void plMakefileTargetGenerator::WriteTargetBuildRules()
{
  if (const char* additional =
        this->Makefile->GetProperty("ADDITIONAL_MAKE_CLEAN_FILES")) {
    plSystemTools::ExpandListArgument(additional, this->CleanFiles);
  }
  bool cleanCustom =
    plSystemTools::IsOff(this->Makefile->GetProperty("CLEAN_NO_CUSTOM"));
  // The first matching branch wins. A source with a custom command gets that command's rules and
  // no object rule, whatever its other properties say. A header-only source gets nothing, even
  // when it is also marked as an external object.
  for (plSourceFile* source : this->Target->GetSourceFiles()) {
    plTarget::SourceFileFlags flags =
      this->Target->GetTargetSourceFileFlags(source);
    if (plCustomCommand* cc = source->GetCustomCommand()) {
      this->GenerateCustomRuleFile(*cc);
      if (cleanCustom) {
        for (std::string const& output : cc->GetOutputs()) {
          // Made relative to the current build directory, because the clean commands change into
          // that directory before they remove anything.
          this->CleanFiles.push_back(this->LocalGenerator->Convert(
            output.c_str(), plLocalGenerator::RootCurrentBinary));
        }
      }
    } else if (flags.Type != plTarget::SourceFileTypeNormal) {
      this->WriteMacOSXContentRules(*source, flags.MacFolder);
    } else if (!source->GetPropertyAsBool("HEADER_FILE_ONLY")) {
      std::string const& ext = source->GetExtension();
      if (!this->GlobalGenerator->IgnoreFile(ext.c_str())) {
        // Extensions the global generator does not ignore are compiled. The two branches below
        // therefore see ignored extensions only, and an EXTERNAL_OBJECT mark on a compiled source
        // has no effect here.
        this->WriteObjectRuleFiles(*source);
      } else if (source->GetPropertyAsBool("EXTERNAL_OBJECT")) {
        this->ExternalObjects.push_back(source->GetFullPath());
      } else if (plsys::SystemTools::UpperCase(ext) == "DEF") {
        // The extension is compared in upper case, so .def and .Def both count. One file is kept:
        // with several, the last in source order replaces the others.
        this->ModuleDefinitionFile = source->GetFullPath();
      }
    }
  }
}

void plMakefileTargetGenerator::WriteTargetRequiresRules()
{
  std::string target =
    this->LocalGenerator->GetRelativeTargetDirectory(*this->Target) +
    "/requires";
  std::vector<std::string> depends;
  // Rule names are relative to the top build directory, while the objects are listed relative to
  // the current one. In the directory sub, PlimoFiles/foo.dir/a.o becomes
  // sub/PlimoFiles/foo.dir/a.o.requires. Objects must be complete by now, or the missing ones are
  // left out of the step.
  for (std::string const& obj : this->Objects) {
    depends.push_back(this->LocalGenerator->GetHomeRelativeOutputPath() + obj +
                      ".requires");
  }
  this->LocalGenerator->WriteMakeRuleOneLine(this->RequiresRuleStream(),
                                             target, depends,
                                             std::vector<std::string>(), true);
}

void plMakefileTargetGenerator::WriteTargetCleanRules()
{
  std::string target =
    this->LocalGenerator->GetRelativeTargetDirectory(*this->Target) +
    "/clean";
  std::vector<std::string> commands;
  // The lists of the objects go with them: a list kept would excuse the
  // next build from reading their headers again.
  if (!this->Objects.empty()) {
    this->CleanFiles.push_back(
      this->LocalGenerator->GetTargetDirectory(*this->Target) +
      "/depend.internal");
  }
  this->LocalGenerator->AppendCleanCommand(commands, this->CleanFiles,
                                           *this->Target);
  // Comes after the clean commands are in the list, as it works on what the list already holds:
  // make runs from the top build directory, but the files to remove are named relative to the
  // current one.
  this->LocalGenerator->CreateCDCommand(
    commands, this->Makefile->GetStartOutputDirectory(),
    plLocalGenerator::RootBinaryTop);
  this->LocalGenerator->WriteMakeRule(*this->RuleFileStream, nullptr, target,
                                      std::vector<std::string>(), commands,
                                      true);
}

void plMakefileTargetGenerator::WriteTargetDependRules()
{
  this->InfoFilePath = this->LocalGenerator->ConvertToFullPath(
    this->LocalGenerator->GetTargetDirectory(*this->Target) +
    "/DependInfo.plimo");
  this->InfoFileStream.reset(
    new plGeneratedFileStream(this->InfoFilePath.c_str()));
  this->InfoFileStream->SetCopyIfDifferent(true);
  this->LocalGenerator->AddGeneratedFile(this->InfoFilePath);
  // On a failed open the depend rule is left out as well, and DirectDependCommand stays empty.
  if (!*this->InfoFileStream) {
    return;
  }
  std::ostream& info = *this->InfoFileStream;
  this->LocalGenerator->WriteDependLanguageInfo(info, *this->Target);

  if (!this->MultipleOutputPairs.empty()) {
    info << "\n"
         << "# Pairs of files generated by the same build rule.\n"
         << "SET(PLIMO_MULTIPLE_OUTPUT_PAIRS\n";
    for (auto const& pair : this->MultipleOutputPairs) {
      info << "  " << plLocalGenerator::EscapeForPlimo(pair.first.c_str())
           << " " << plLocalGenerator::EscapeForPlimo(pair.second.c_str())
           << "\n";
    }
    info << "  )\n\n";
  }
  this->WriteLinkedInfoFiles(info);
  if (const char* mdir = this->GetFortranModuleDirectory()) {
    info << "\n"
         << "# Fortran module output directory.\n"
         << "SET(PLIMO_Fortran_TARGET_MODULE_DIR "
         << plLocalGenerator::EscapeForPlimo(mdir) << ")\n";
  }

  // DependCommand puts InfoFilePath on the command line, so the path has to be assigned before
  // this call.
  std::vector<std::string> commands(1, this->DependCommand(false));
  std::vector<std::string> depends;
  if (this->CustomCommandMode == DriveFromDepend) {
    this->DriveCustomCommands(depends);
  }
  // Custom command outputs, when driven from here, must be up to date before the scan, and that
  // ordering needs the make rule. With no such outputs the command can be run directly, so it is
  // kept for GetDirectDependCommand.
  if (depends.empty()) {
    this->DirectDependCommand = this->DependCommand(true);
  }
  std::string target =
    this->LocalGenerator->GetRelativeTargetDirectory(*this->Target) +
    "/depend";
  this->LocalGenerator->WriteMakeRule(*this->RuleFileStream, nullptr, target,
                                      depends, commands, true);
}

void plMakefileTargetGenerator::WriteLinkedInfoFiles(std::ostream& info)
{
  info << "\n"
       << "# Targets to which this target links.\n"
       << "SET(PLIMO_TARGET_LINKED_INFO_FILES\n";
  if (plComputeLinkInformation* cli =
        this->Target->GetLinkInformation(this->ConfigName.c_str())) {
    // Link items can name the same library more than once, as in a b a; the set lists each
    // target's file at its first appearance and drops the repeats.
    std::set<plTarget const*> emitted;
    for (auto const& item : cli->GetItems()) {
      plTarget const* linkee = item.Target;
      // Items without a target, such as plain library files, have no DependInfo.plimo to point to,
      // and imported targets are not built here. The path below is built from the linkee's own
      // makefile, since it may belong to another directory than this target.
      if (linkee && !linkee->IsImported() && emitted.insert(linkee).second) {
        plMakefile* mf = linkee->GetMakefile();
        std::string file = mf->GetStartOutputDirectory();
        file += "/";
        file += mf->GetLocalGenerator()->GetTargetDirectory(*linkee);
        file += "/DependInfo.plimo";
        info << "  " << plScriptGenerator::QuoteListItem(file) << "\n";
      }
    }
  }
  info << "  )\n";
}

std::string plMakefileTargetGenerator::DependCommand(bool fromTop)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  auto full = [lg](const char* path) {
    return lg->Convert(path, plLocalGenerator::RootFull,
                       plLocalGenerator::FormatShell);
  };
  std::string cmd;
  if (fromTop) {
    // Makefile2 runs in the top build directory, and make starts the
    // command itself when no shell is needed for it.
    cmd = "$(PLIMO_COMMAND) -E plimo_depends '";
    cmd += this->GlobalGenerator->GetName();
    cmd += "' ";
  } else {
    cmd = "cd ";
    cmd += full(this->Makefile->GetHomeOutputDirectory());
    cmd += " && $(PLIMO_COMMAND) -E plimo_depends \"";
    cmd += this->GlobalGenerator->GetName();
    cmd += "\" ";
  }
  // These five paths carry no option names and are told apart by position alone, so their order is
  // part of the command's interface.
  cmd += full(this->Makefile->GetHomeDirectory()) + " ";
  cmd += full(this->Makefile->GetStartDirectory()) + " ";
  cmd += full(this->Makefile->GetHomeOutputDirectory()) + " ";
  cmd += full(this->Makefile->GetStartOutputDirectory()) + " ";
  cmd += full(this->InfoFilePath.c_str());
  if (lg->GetColorMakefile()) {
    cmd += " --color=$(COLOR)";
  }
  return cmd;
}

void plMakefileTargetGenerator::CloseFileStreams()
{
  // The extra file is finished first, because its include line has to go into build.make before
  // that file's phony names are written and its stream is released. Flags and depend information
  // need no closing text.
  if (this->ExtraRuleFileStream) {
    this->GlobalGenerator->WritePhonyNames(*this->ExtraRuleFileStream);
    this->ExtraRuleFileStream.reset();
    if (this->RuleFileStream) {
      this->WriteExtraRulesInclude();
    }
  }
  if (this->RuleFileStream) {
    this->GlobalGenerator->WritePhonyNames(*this->RuleFileStream);
  }
  this->RuleFileStream.reset();
  this->InfoFileStream.reset();
  this->FlagFileStream.reset();
}

// The driver rule and link dependencies ---------------------------------------

void plMakefileTargetGenerator::WriteTargetDriverRule(const char* main_output,
                                                      bool relink)
{
  // For a target foo in the directory sub this names sub/PlimoFiles/foo.dir/build, or
  // .../preinstall when relinking. The rule has no commands and just gathers dependencies.
  std::string dir =
    this->LocalGenerator->GetRelativeTargetDirectory(*this->Target);
  dir += relink ? "/preinstall" : "/build";
  dir = this->LocalGenerator->Convert(dir.c_str(),
                                      plLocalGenerator::RootBinaryTop);
  std::vector<std::string> depends;
  // Null stands for a target without a main file; the rule then depends on the extra files, if
  // there are any.
  if (main_output) {
    depends.push_back(main_output);
  }
  const char* comment = "Rule to relink during preinstall.";
  if (!relink) {
    comment = "Rule to build all files generated by this target.";
    // Extra files belong to the normal build; the relink rule depends on the main output alone.
    depends.insert(depends.end(), this->ExtraFiles.begin(),
                   this->ExtraFiles.end());
  }
  this->LocalGenerator->WriteMakeRule(*this->RuleFileStream, comment, dir,
                                      depends, std::vector<std::string>(),
                                      true);
}

void plMakefileTargetGenerator::AppendLinkDepends(
  std::vector<std::string>& depends)
{
  // Objects are prefixed to be relative to the top build directory, whereas the module definition
  // file and the external objects were stored as full paths and are appended unchanged.
  for (std::string const& obj : this->Objects) {
    depends.push_back(this->LocalGenerator->GetHomeRelativeOutputPath() + obj);
  }
  this->AppendTargetDepends(depends);
  // Lets a changed link rule bring the target up to date again even when no object has changed.
  this->LocalGenerator->AppendRuleDepend(depends, this->RuleFilePath.c_str());
  if (!this->ModuleDefinitionFile.empty()) {
    depends.push_back(this->ModuleDefinitionFile);
  }
  depends.insert(depends.end(), this->ExternalObjects.begin(),
                 this->ExternalObjects.end());
  if (const char* linkDepends = this->Target->GetProperty("LINK_DEPENDS")) {
    plSystemTools::ExpandListArgument(linkDepends, depends);
  }
}

void plMakefileTargetGenerator::AppendTargetDepends(
  std::vector<std::string>& depends)
{
  // A static library is archived, not linked.
  if (this->Target->GetType() == plTarget::STATIC_LIBRARY) {
    return;
  }
  // Without link information nothing is added and no error is raised.
  if (plComputeLinkInformation* cli =
        this->Target->GetLinkInformation(this->ConfigName.c_str())) {
    std::vector<std::string> const& deps = cli->GetDepends();
    depends.insert(depends.end(), deps.begin(), deps.end());
  }
}

std::string plMakefileTargetGenerator::GetFrameworkFlags()
{
  if (!this->Makefile->IsOn("APPLE")) {
    return "";
  }
  // Starts with the parent directories of frameworks found among the C include directories, so
  // these get no second -F flag here. The include /L/Foo.framework becomes /L/Foo.framework/../
  // and collapses to /L, and a framework directory /L is then skipped below. The comparison is by
  // text, so a different spelling of the same directory would still be emitted.
  std::set<std::string> emitted;
  std::vector<std::string> includes;
  this->LocalGenerator->GetIncludeDirectories(includes, "C");
  for (std::string const& dir : includes) {
    if (this->Target->NameResolvesToFramework(dir)) {
      std::string frameworkDir = dir + "/../";
      emitted.insert(
        plsys::SystemTools::CollapseFullPath(frameworkDir.c_str()));
    }
  }
  std::string flags;
  for (std::string const& fw : this->Target->GetFrameworks()) {
    if (emitted.insert(fw).second) {
      flags += "-F";
      flags += this->LocalGenerator->Convert(
        fw.c_str(), plLocalGenerator::RootCurrentBinary,
        plLocalGenerator::FormatShell, true);
      flags += " ";
    }
  }
  return flags;
}

void plMakefileTargetGenerator::RemoveForbiddenFlags(const char* flagVar,
                                                     const char* linkLang,
                                                     std::string& linkFlags)
{
  // The suffix must bring its own underscore: the language C with _BAD_FLAGS reads
  // PLIMO_C_BAD_FLAGS. An undefined variable gives an empty list and leaves the flags untouched.
  std::string var = "PLIMO_";
  var += linkLang;
  var += flagVar;
  std::vector<std::string> forbidden;
  plSystemTools::ExpandListArgument(
    this->Makefile->GetSafeDefinition(var.c_str()), forbidden);
  for (std::string const& flag : forbidden) {
    // Removes each occurrence as text and keeps the spaces around it, so taking -b out of "-a -b
    // -c" leaves two spaces between -a and -c.
    plsys::SystemTools::ReplaceString(linkFlags, flag.c_str(), "");
  }
}

void plMakefileTargetGenerator::AddMultipleOutputPair(const char* depender,
                                                      const char* dependee)
{
  // Inserting into a map keeps the first pair: a second call with the same depender and another
  // dependee changes nothing. Pairs added after WriteTargetDependRules no longer reach
  // DependInfo.plimo.
  this->MultipleOutputPairs.insert(std::make_pair(depender, dependee));
}
