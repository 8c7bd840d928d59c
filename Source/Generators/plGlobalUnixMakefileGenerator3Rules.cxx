// The project-wide rule files: the recursive rule file Makefile2, the
// build-system check file Makefile.plimo, and the target-name and help
// rules of the directory Makefiles.
#include "Generators/plGlobalUnixMakefileGenerator3.h"

#include "Driver/plimo.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Generators/plScriptGenerator.h"
#include "Generators/plUnixMakefileNames.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <algorithm>
#include <ostream>

namespace {

// The cast is not checked at run time, so a generator of another kind would be used as if it were
// this one.
plLocalUnixMakefileGenerator3* UnixGenerator(plLocalGenerator* lg)
{
  // Every local generator of this generator is of its own kind.
  return static_cast<plLocalUnixMakefileGenerator3*>(lg);
}

// Goes through the target's own makefile, so the result belongs to the directory that defines the
// target, which need not be the directory whose rules are being written.
plLocalUnixMakefileGenerator3* TargetGenerator(plTarget const& target)
{
  return UnixGenerator(target.GetMakefile()->GetLocalGenerator());
}

typedef plUnixMakefileNames Names;

// Callers pass the bare path; quoting happens here, once for each item, so that a path stays one
// argument of the surrounding SET.
void WriteListItem(std::ostream& os, std::string const& item)
{
  os << "  " << plScriptGenerator::QuoteListItem(item) << "\n";
}

} // namespace

// Makefile.plimo --------------------------------------------------------------

void plGlobalUnixMakefileGenerator3::WriteMainPlimofile()
{
  std::string top = this->PlimoInstance->GetHomeOutputDirectory();
  std::string plimofileName = top + "/" + Names::CheckFile;
  plGeneratedFileStream os(plimofileName.c_str());
  if (!os) {
    return;
  }
  // The first local generator stands for the top directory throughout these files, so
  // LocalGenerators must hold at least one entry.
  plLocalUnixMakefileGenerator3* lg =
    UnixGenerator(this->LocalGenerators[0].get());
  lg->WriteDisclaimer(os);
  os << "# The generator used is:\n"
     << "SET(PLIMO_DEPENDS_GENERATOR "
     << plLocalGenerator::EscapeForPlimo(this->GetName()) << ")\n\n";

  // Script text: every item is one quoted argument.
  std::vector<std::string> lfiles;
  for (auto const& gen : this->LocalGenerators) {
    std::vector<std::string> const& files = gen->GetMakefile()->GetListFiles();
    lfiles.insert(lfiles.end(), files.begin(), files.end());
  }
  // A file read by several directories must appear once, and unique only drops equal neighbours,
  // so the sort has to come first. Directories that read c, a and a, b give a, b, c, whatever
  // order the directories come in.
  std::sort(lfiles.begin(), lfiles.end());
  lfiles.erase(std::unique(lfiles.begin(), lfiles.end()), lfiles.end());
  os << "# The top level Makefile was generated from the following files:\n"
     << "SET(PLIMO_MAKEFILE_DEPENDS\n";
  std::string cache = top + "/PlimoCache.txt";
  WriteListItem(os, lg->Convert(cache.c_str(),
                                plLocalGenerator::RootCurrentBinary));
  for (std::string const& file : lfiles) {
    WriteListItem(
      os, lg->Convert(file.c_str(), plLocalGenerator::RootCurrentBinary));
  }
  os << "  )\n\n";

  std::string makefileName = top + "/" + Names::Makefile;
  std::string check = top + "/" + Names::CheckCacheStamp;
  os << "# The corresponding makefile is:\n"
     << "SET(PLIMO_MAKEFILE_OUTPUTS\n";
  WriteListItem(os, lg->Convert(makefileName.c_str(),
                                plLocalGenerator::RootCurrentBinary));
  WriteListItem(
    os, lg->Convert(check.c_str(), plLocalGenerator::RootCurrentBinary));
  os << "  )\n\n";

  os << "# Byproducts of Plimo generate step:\n"
     << "SET(PLIMO_MAKEFILE_PRODUCTS\n";
  for (std::string const& output : lg->GetMakefile()->GetOutputFiles()) {
    WriteListItem(
      os, lg->Convert(output.c_str(), plLocalGenerator::RootBinaryTop));
  }
  // From here on each directory converts its own paths, and all of them are taken relative to the
  // top of the build tree, unlike the two lists above.
  for (auto const& gen : this->LocalGenerators) {
    std::string info = gen->GetMakefile()->GetStartOutputDirectory();
    info += "/";
    info += Names::DirectoryInformation;
    WriteListItem(
      os, gen->Convert(info.c_str(), plLocalGenerator::RootBinaryTop));
  }
  // Every other file the build reads: a lost one is written again.
  for (auto const& gen : this->LocalGenerators) {
    // This reads what the directories have recorded so far. WriteMainMakefile2 records Makefile2
    // through AddGeneratedFile, so it has to run before this function, or Makefile2 would be
    // absent from the products.
    for (std::string const& file : gen->GetGeneratedFiles()) {
      WriteListItem(
        os, gen->Convert(file.c_str(), plLocalGenerator::RootBinaryTop));
    }
  }
  os << "  )\n\n";
  this->WriteMainPlimofileLanguageRules(os, this->LocalGenerators);
}

void plGlobalUnixMakefileGenerator3::WriteMainPlimofileLanguageRules(
  std::ostream& os,
  std::vector<std::unique_ptr<plLocalGenerator>> const& lGenerators)
{
  os << "# Dependency information for all targets:\n"
     << "SET(PLIMO_DEPEND_INFO_FILES\n";
  for (auto const& gen : lGenerators) {
    plLocalUnixMakefileGenerator3* lg = UnixGenerator(gen.get());
    for (auto const& entry : lg->GetMakefile()->GetTargets()) {
      // Uses the same test as the rule writers for Makefile2, so a target for which no build rules
      // are written gets no entry here either.
      if (!plLocalUnixMakefileGenerator3::IsBuiltTarget(entry.second)) {
        continue;
      }
      std::string info = lg->GetRelativeTargetDirectory(entry.second);
      info += "/DependInfo.plimo";
      plsys::SystemTools::ConvertToUnixSlashes(info);
      WriteListItem(os, info);
    }
  }
  os << "  )\n";
}

// Phony names -----------------------------------------------------------------

void plGlobalUnixMakefileGenerator3::BeginPhonyNames(std::ostream& os)
{
  // The stream's address is the key. Assigning a new record, rather than keeping one that is
  // there, makes a stream start empty even if an earlier one at the same address never reached
  // WritePhonyNames.
  this->GatheredPhonyNames[&os] = PhonyNames();
}

// The result tells the rule writer whether the name will be declared at the end of the file. It is
// therefore true for a repeated name as well, and false only when the stream was not begun.
bool plGlobalUnixMakefileGenerator3::AddPhonyName(std::ostream& os,
                                                  std::string const& name)
{
  auto gathered = this->GatheredPhonyNames.find(&os);
  if (gathered == this->GatheredPhonyNames.end()) {
    return false;
  }
  // The set decides whether a name is new and the vector keeps the order. Adding all, clean, all
  // gives ".PHONY : all clean".
  if (gathered->second.Seen.insert(name).second) {
    gathered->second.Names.push_back(name);
  }
  return true;
}

void plGlobalUnixMakefileGenerator3::WritePhonyNames(std::ostream& os)
{
  auto gathered = this->GatheredPhonyNames.find(&os);
  if (gathered == this->GatheredPhonyNames.end()) {
    return;
  }
  // This refers into the map entry, so the entry may be erased only after the names are written.
  std::vector<std::string> const& names = gathered->second.Names;
  if (!names.empty()) {
    os << "# Targets that are not files.\n"
       << ".PHONY :";
    for (std::string const& name : names) {
      os << " " << name;
    }
    os << "\n\n";
  }
  // Done for an empty record too: the key is the address of a stream that may soon be gone, and
  // another stream could later get the same address.
  this->GatheredPhonyNames.erase(gathered);
}

// Makefile2 -------------------------------------------------------------------

void plGlobalUnixMakefileGenerator3::WriteMainMakefile2()
{
  std::string makefileName = this->PlimoInstance->GetHomeOutputDirectory();
  makefileName += "/";
  makefileName += Names::Makefile2;
  plGeneratedFileStream makefileStream(makefileName.c_str());
  if (!makefileStream) {
    return;
  }
  plLocalUnixMakefileGenerator3* lg =
    UnixGenerator(this->LocalGenerators[0].get());
  // Recorded only once the stream has opened; WriteMainPlimofile later lists it among the
  // products.
  lg->AddGeneratedFile(makefileName);
  // Has to precede the first rule, because AddPhonyName refuses names for a stream that was not
  // begun.
  this->BeginPhonyNames(makefileStream);
  lg->WriteDisclaimer(makefileStream);
  std::vector<std::string> none;
  std::vector<std::string> depends(1, Names::AllRule);
  // make takes the first ordinary target of a file as its default goal, so this rule goes ahead of
  // the others.
  lg->WriteMakeRule(makefileStream,
                    "Default target executed when no arguments are given "
                    "to make.",
                    Names::DefaultRule, depends, none, true);
  lg->WriteMakeRule(makefileStream, "The main recursive all target",
                    Names::AllRule, none, none, true);
  lg->WriteMakeRule(makefileStream, "The main recursive preinstall target",
                    Names::PreinstallRule, none, none, true);
  lg->WriteSpecialTargetsTop(makefileStream);
  // Set before any target's rules are written, since AppendMakeProgress reads it for each target
  // and may use plimo_built only if this file defines it. It is cleared after the loop so that it
  // holds for this one file.
  this->MakeReportsProgress = this->WriteMakeProgress(makefileStream);
  for (auto const& gen : this->LocalGenerators) {
    this->WriteConvenienceRules2(makefileStream, UnixGenerator(gen.get()));
  }
  this->MakeReportsProgress = false;
  lg->WriteSpecialTargetsBottom(makefileStream);
  // Comes last because every rule above may still add a name.
  this->WritePhonyNames(makefileStream);
}

void plGlobalUnixMakefileGenerator3::WriteConvenienceRules2(
  std::ostream& os, plLocalUnixMakefileGenerator3* lg)
{
  this->WriteDirectoryRules2(os, lg);
  for (auto& entry : lg->GetMakefile()->GetTargets()) {
    plTarget& target = entry.second;
    if (*target.GetName() && plLocalUnixMakefileGenerator3::IsBuiltTarget(target)) {
      this->WriteTargetRules2(os, lg, target);
    }
  }
}

// Writes all Makefile2 rules of one target. A request for the target by name goes to tdir/rule,
// which sets the progress total and runs make again on Makefile2 for tdir/all; that rule first
// brings the targets it depends on up to date and then runs the steps of build.make. The
// preinstall and clean rules stand beside this chain.
void plGlobalUnixMakefileGenerator3::WriteTargetRules2(
  std::ostream& os, plLocalUnixMakefileGenerator3* lg, plTarget& target)
{
  std::string tdir = lg->GetRelativeTargetDirectory(target);
  std::string makefileName = tdir + "/build.make";
  std::string progressDir = this->PlimoInstance->GetHomeOutputDirectory();
  progressDir += "/PlimoFiles";
  progressDir = lg->Convert(progressDir.c_str(), plLocalGenerator::RootFull,
                            plLocalGenerator::FormatShell);
  // Asked of the top directory's generator, not of lg: what counts is whether the target belongs
  // to the "all" of the whole project. WriteDirectoryRule2 looks at the target's own property
  // instead.
  bool inAll = !this->IsExcluded(this->LocalGenerators[0].get(), target);
  std::vector<std::string> none;

  lg->WriteDivider(os);
  os << "# Target rules for target " << tdir << "\n\n";

  std::vector<std::string> commands;
  // The steps run in the order depend, requires, build. The build step is a make process of its
  // own, so it reads build.make only after the earlier steps have finished.
  auto direct = this->DirectDependCommands.find(&target);
  if (direct != this->DirectDependCommands.end() && !direct->second.empty()) {
    commands.push_back(direct->second);
  } else {
    commands.push_back(
      lg->GetRecursiveMakeCall(makefileName.c_str(), tdir + "/depend"));
  }
  if (this->NeedRequiresStep(target)) {
    commands.push_back(
      lg->GetRecursiveMakeCall(makefileName.c_str(), tdir + "/requires"));
  }
  commands.push_back(
    lg->GetRecursiveMakeCall(makefileName.c_str(), tdir + "/build"));
  // Kept apart from the steps because AppendMakeProgress may rewrite these commands in place and
  // require them to go into a separate rule.
  std::vector<std::string> built;
  if (!this->RuleMessagesOff) {
    this->AppendBuiltTargetCommands(built, lg, target, progressDir);
  }
  std::vector<std::string> depends;
  this->AppendGlobalTargetDepends(depends, target);
  // When true, tdir/steps takes over the dependencies and the steps, and tdir/all depends on it
  // and holds only the report. When false, one rule holds the steps followed by the report. With
  // rule messages off the answer is false, as WriteMakeProgress then defines no functions.
  if (this->AppendMakeProgress(built, lg, target)) {
    // make expands all commands of a rule when it starts the rule: the
    // report is a rule of its own, after the steps.
    lg->WriteMakeRule(os, "The depend and build steps of target.",
                      tdir + "/steps", depends, commands, true);
    depends.assign(1, tdir + "/steps");
    commands.clear();
  }
  commands.insert(commands.end(), built.begin(), built.end());
  lg->WriteMakeRule(os, "All Build rule for target.", tdir + "/all", depends,
                    commands, true);
  if (inAll) {
    // make joins the prerequisites of several rules for one name as long as no more than one has
    // commands. Each target can therefore add itself to "all", and below to "preinstall" and
    // "clean", with a rule that has no commands.
    depends.assign(1, tdir + "/all");
    lg->WriteMakeRule(os, "Include target in all.", "all", depends, none,
                      true);
  }

  commands.clear();
  if (!this->RuleMessagesOff) {
    // The set starts empty for each target, so the total covers this target and everything it
    // depends on: 3 marks of its own and 5 of a dependency give 8. WriteMakeProgress counts the
    // same way to decide which percentage rows to write; for a total without a row, plimo_built
    // leaves the report to the tool.
    std::set<plTarget*> emitted;
    commands.push_back("$(PLIMO_COMMAND) -E plimo_progress_start " +
                       progressDir + " " +
                       std::to_string(
                         this->CountProgressMarksInTarget(&target, emitted)));
  }
  commands.push_back(lg->GetRecursiveMakeCall(Names::Makefile2, tdir + "/all"));
  if (!this->RuleMessagesOff) {
    commands.push_back("$(PLIMO_COMMAND) -E plimo_progress_start " +
                       progressDir + " 0");
  }
  // The check of the build system hangs on this entry rule and not on tdir/all, so it is finished
  // before the inner make reads Makefile2.
  depends.assign(1, "plimo_check_build_system");
  lg->WriteMakeRule(os, "Build rule for subdir invocation for target.",
                    tdir + "/rule", depends, commands, true);
  // The top Makefile's rule for a name calls Makefile2 with that name and arrives here. Targets of
  // the same name in several directories each add their tdir/rule, so the name builds them all.
  depends.assign(1, tdir + "/rule");
  lg->WriteMakeRule(os, "Convenience name for target.", target.GetName(),
                    depends, none, true);

  // The same condition as in WriteDirectoryRule2 with check_relink. If the two differed, a
  // directory's preinstall rule could name a tdir/preinstall that has no rule.
  if (target.NeedRelinkBeforeInstall(lg->GetConfigurationName().c_str())) {
    commands.assign(1, lg->GetRecursiveMakeCall(makefileName.c_str(),
                                                tdir + "/preinstall"));
    lg->WriteMakeRule(os, "Pre-install relink rule for target.",
                      tdir + "/preinstall", none, commands, true);
    if (inAll) {
      depends.assign(1, tdir + "/preinstall");
      lg->WriteMakeRule(os, "Prepare target for install.", "preinstall",
                        depends, none, true);
    }
  }

  commands.assign(
    1, lg->GetRecursiveMakeCall(makefileName.c_str(), tdir + "/clean"));
  lg->WriteMakeRule(os, "clean rule for target.", tdir + "/clean", none,
                    commands, true);
  // Not tied to inAll: cleaning also covers targets that are left out of "all".
  depends.assign(1, tdir + "/clean");
  lg->WriteMakeRule(os, "clean rule for target.", "clean", depends, none,
                    true);
}

// The order of the commands matters to AppendMakeProgress, which puts the call of plimo_built into
// the first one and lets the others follow its result.
void plGlobalUnixMakefileGenerator3::AppendBuiltTargetCommands(
  std::vector<std::string>& commands, plLocalUnixMakefileGenerator3* lg,
  plTarget& target, std::string const& progressDir)
{
  std::string built = std::string("Built target ") + target.GetName();
  // A target without a progress record gets an empty one here, so its list of marks is simply
  // empty.
  std::vector<unsigned int> const& marks = this->ProgressTable[&target].Marks;
  if (lg->ColorEchoes()) {
    // One process reports the marks and prints the message.
    std::string list;
    // The colour echo takes the marks joined by commas, the report command below takes them
    // separated by blanks: marks 4 and 5 become "4,5" here and "4 5" there.
    for (unsigned int mark : marks) {
      list += (list.empty() ? "" : ",") + std::to_string(mark);
    }
    lg->AppendEcho(commands, built, plLocalUnixMakefileGenerator3::EchoNormal,
                   &list);
    return;
  }
  std::string report = "$(PLIMO_COMMAND) -E plimo_progress_report ";
  report += progressDir + " ";
  for (unsigned int mark : marks) {
    report += " " + std::to_string(mark);
  }
  commands.push_back(report);
  lg->AppendEcho(commands, built);
}

// Adds the tdir/all of direct dependencies only. Each of those rules names its own dependencies in
// turn, and make follows the chain.
void plGlobalUnixMakefileGenerator3::AppendGlobalTargetDepends(
  std::vector<std::string>& depends, plTarget& target)
{
  // By name and directory, so that the file is the same from run to run.
  std::vector<plTarget*> deps;
  for (plTarget* dep : this->GetTargetDirectDepends(target)) {
    deps.push_back(dep);
  }
  std::sort(deps.begin(), deps.end(), ProgressMapCompare());
  for (plTarget* dep : deps) {
    // A dependency may live in another directory, so its path comes from the generator of that
    // directory.
    std::string tgtName = TargetGenerator(*dep)->GetRelativeTargetDirectory(
      *dep);
    tgtName += "/all";
    depends.push_back(tgtName);
  }
}

void plGlobalUnixMakefileGenerator3::WriteDirectoryRules2(
  std::ostream& os, plLocalUnixMakefileGenerator3* lg)
{
  // The top directory needs no such rules: WriteMainMakefile2 starts its main rules, and
  // WriteTargetRules2 adds the targets to the project-wide names directly.
  if (!lg->GetParent()) {
    return;
  }
  std::string dir = lg->Convert(lg->GetMakefile()->GetStartOutputDirectory(),
                                plLocalGenerator::RootBinaryTop,
                                plLocalGenerator::FormatMakefile);
  lg->WriteDivider(os);
  os << "# Directory level rules for directory " << dir << "\n\n";
  // The flags choose the targets of each pass: "all" leaves out excluded ones, "clean" takes every
  // built target, and "preinstall" takes those that are not excluded and need a relink.
  this->WriteDirectoryRule2(os, lg, "all", true, false);
  this->WriteDirectoryRule2(os, lg, "clean", false, false);
  this->WriteDirectoryRule2(os, lg, "preinstall", true, true);
}

void plGlobalUnixMakefileGenerator3::WriteDirectoryRule2(
  std::ostream& os, plLocalUnixMakefileGenerator3* lg, const char* pass,
  bool check_all, bool check_relink)
{
  // The name is the output directory as stored, without conversion, and the names of the children
  // below are formed the same way; that is how a parent's prerequisite meets the child's rule. For
  // /b/sub with a child /b/sub/x, the rule /b/sub/all depends on /b/sub/x/all.
  std::string makeTarget = lg->GetMakefile()->GetStartOutputDirectory();
  makeTarget += "/";
  makeTarget += pass;
  std::vector<std::string> depends;
  for (auto& entry : lg->GetMakefile()->GetTargets()) {
    plTarget& target = entry.second;
    if (!*target.GetName() || !plLocalUnixMakefileGenerator3::IsBuiltTarget(target)) {
      continue;
    }
    // Only the target's own exclusion counts here.
    if (check_all && target.GetPropertyAsBool("EXCLUDE_FROM_ALL")) {
      continue;
    }
    if (check_relink &&
        !target.NeedRelinkBeforeInstall(
          lg->GetConfigurationName().c_str())) {
      continue;
    }
    depends.push_back(lg->GetRelativeTargetDirectory(target) + "/" + pass);
  }
  for (plLocalGenerator* child : lg->GetChildren()) {
    std::string subdir = child->GetMakefile()->GetStartOutputDirectory();
    subdir += "/";
    subdir += pass;
    depends.push_back(subdir);
  }
  std::string doc = "Convenience name for \"";
  doc += pass;
  doc += "\" pass in the directory.";
  lg->WriteMakeRule(os, doc.c_str(), makeTarget, depends,
                    std::vector<std::string>(), true);
}

// Rules of the directory Makefiles --------------------------------------------

void plGlobalUnixMakefileGenerator3::WriteConvenienceRules(
  std::ostream& os, std::set<std::string>& emitted)
{
  plLocalUnixMakefileGenerator3* top =
    UnixGenerator(this->LocalGenerators[0].get());
  std::vector<std::string> none;
  for (auto const& gen : this->LocalGenerators) {
    plLocalUnixMakefileGenerator3* lg = UnixGenerator(gen.get());
    for (auto& entry : lg->GetMakefile()->GetTargets()) {
      plTarget& target = entry.second;
      std::string name = target.GetName();
      // The caller's set carries names across calls, and a name already in it gets no rules here.
      // These rules have commands, and make would let a second set of commands for one name
      // replace the first.
      if (name.empty() || !emitted.insert(name).second ||
          !plLocalUnixMakefileGenerator3::IsBuiltTarget(target)) {
        continue;
      }
      lg->WriteDivider(os);
      os << "# Target rules for targets named " << name << "\n\n";
      std::vector<std::string> depends(1, "plimo_check_build_system");
      std::vector<std::string> commands(
        1, lg->GetRecursiveMakeCall(Names::Makefile2, name));
      // The top generator writes the rule because the text goes into its Makefile, while lg
      // supplies the paths and calls for the target's own directory.
      top->WriteMakeRule(os, "Build rule for target.", name, depends,
                         commands, true);

      std::string tdir = lg->GetRelativeTargetDirectory(target);
      std::string makefileName = tdir + "/build.make";
      // Fast because it goes straight to build.make: no check of the build system, no depend step,
      // and no building of the targets this one depends on.
      commands.assign(
        1, lg->GetRecursiveMakeCall(makefileName.c_str(), tdir + "/build"));
      top->WriteMakeRule(os, "fast build rule for target.", name + "/fast",
                         none, commands, true);
      if (target.NeedRelinkBeforeInstall(
            lg->GetConfigurationName().c_str())) {
        commands.assign(1, lg->GetRecursiveMakeCall(makefileName.c_str(),
                                                    tdir + "/preinstall"));
        top->WriteMakeRule(os, "Manual pre-install relink rule for target.",
                           name + "/preinstall", none, commands, true);
      }
    }
  }
}

void plGlobalUnixMakefileGenerator3::WriteHelpRule(
  std::ostream& os, plLocalUnixMakefileGenerator3* lg)
{
  std::vector<std::string> commands;
  lg->AppendEcho(commands,
                 "The following are some of the valid targets for this "
                 "Makefile:");
  lg->AppendEcho(commands, "... all (the default if no target is provided)");
  lg->AppendEcho(commands, "... clean");
  lg->AppendEcho(commands, "... depend");
  // The top directory lists the whole project, another only itself.
  std::set<std::string> emitted;
  for (auto const& gen : this->LocalGenerators) {
    // Another directory is skipped only when lg has a parent, so for the top directory nothing is
    // skipped.
    if (gen.get() != lg && lg->GetParent()) {
      continue;
    }
    for (auto const& entry : gen->GetMakefile()->GetTargets()) {
      plTarget const& target = entry.second;
      // Relies on the order of the target types: those declared after GLOBAL_TARGET are not
      // listed. The type is tested first, so an unlisted target does not use up its name for a
      // later one.
      if (target.GetType() <= plTarget::GLOBAL_TARGET &&
          emitted.insert(target.GetName()).second) {
        lg->AppendEcho(commands, std::string("... ") + target.GetName());
      }
    }
  }
  for (std::string const& help : lg->GetLocalHelp()) {
    lg->AppendEcho(commands, "... " + help);
  }
  // Without prerequisites, so asking for help does not start the check of the build system.
  lg->WriteMakeRule(os, "Help Target", "help", std::vector<std::string>(),
                    commands, true);
  os << "\n\n";
}
