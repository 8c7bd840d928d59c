/*
 * Generates makefiles for a tree of directories and keeps track of build progress. EnableLanguage
 * resolves compilers to paths and notes a change against the cache. Generate clears the records of
 * the last run, settles the rule message setting and lets the base class generate.
 * RecordTargetProgress collects the action counts of targets; WriteProjectFiles turns them into
 * numbered marks, writes these to the progress files and sums them per directory. ProgressTable
 * carries this data between the steps, so recording must come before writing.
 */
#include "Generators/plGlobalUnixMakefileGenerator3.h"

#include "Documentation/plDocumentationEntry.h"
#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Generators/plMakefileTargetGenerator.h"
#include "Generators/plUnixMakefileNames.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <cstring>
#include <memory>
#include <set>

plGlobalUnixMakefileGenerator3::plGlobalUnixMakefileGenerator3()
  : RuleMessagesOff(false)
{
  this->FindMakeProgramFile = "PlimoUnixFindMake.plimo";
  this->UseLinkScript = true;
  this->ForceUnixPaths = true;
  this->ToolSupportsColor = true;
}

plGlobalUnixMakefileGenerator3::~plGlobalUnixMakefileGenerator3()
{
}

plGlobalGenerator* plGlobalUnixMakefileGenerator3::New()
{
  return new plGlobalUnixMakefileGenerator3;
}

// Returns a new object that the caller must own, already linked to this generator.
// WriteProgressMarks casts to this concrete type without a check.
plLocalGenerator* plGlobalUnixMakefileGenerator3::CreateLocalGenerator()
{
  plLocalGenerator* lg = new plLocalUnixMakefileGenerator3;
  lg->SetGlobalGenerator(this);
  return lg;
}

void plGlobalUnixMakefileGenerator3::GetDocumentation(
  plDocumentationEntry& entry) const
{
  entry.Name = this->GetName();
  entry.Brief = "Generates standard UNIX makefiles.";
  entry.Full = "A hierarchy of UNIX makefiles is generated into the build "
               "tree.  Any standard UNIX-style make program can build the "
               "project through the default make target.  A \"make "
               "install\" target is also provided.";
}

// Languages -------------------------------------------------------------------

namespace {

// The compiler as a path: the name itself when full, else found on PATH.
std::string FindCompiler(std::string const& name)
{
  // A full path is returned without a look at the disk, so the caller still has to test that the
  // file exists.
  if (plsys::SystemTools::FileIsFullPath(name.c_str())) {
    return name;
  }
  return plsys::SystemTools::FindProgram(name.c_str());
}

} // namespace

// Turns each compiler variable, such as PLIMO_C_COMPILER, into a path and stores it in the cache.
// The base class runs first because the loop expects these variables to be set by then. With
// optional, a missing variable or compiler raises no error; otherwise the error is reported and
// the loop goes on with the next language.
void plGlobalUnixMakefileGenerator3::EnableLanguage(
  std::vector<std::string> const& languages, plMakefile* mf, bool optional)
{
  this->plGlobalGenerator::EnableLanguage(languages, mf, optional);
  for (std::string const& lang : languages) {
    if (lang == "NONE") {
      continue;
    }
    std::string langComp = "PLIMO_" + lang + "_COMPILER";
    if (!mf->GetDefinition(langComp.c_str())) {
      if (!optional) {
        std::string e = langComp + " not set, after EnableLanguage";
        plSystemTools::Error(e.c_str());
      }
      continue;
    }
    std::string name = mf->GetRequiredDefinition(langComp.c_str());
    std::string path = FindCompiler(name);
    if ((path.empty() || !plsys::SystemTools::FileExists(path.c_str())) &&
        !optional) {
      std::string e = "your " + lang + " compiler: \"" + name +
        "\" was not found.   Please set " + langComp +
        " to a valid compiler path or name.";
      plSystemTools::Error(e.c_str());
      path = name;
    }
    // Has to precede AddCacheDefinition, as it compares with the value the cache still holds.
    this->RecordCompilerChange(langComp, path, optional);
    std::string doc = lang + " compiler.";
    mf->AddCacheDefinition(langComp.c_str(), path.c_str(), doc.c_str(),
                           plCacheManager::FILEPATH);
  }
}

// Appends the variable and its cached compiler to a property when the new path names a different
// compiler. Nothing is recorded for optional languages or without a cached value.
void plGlobalUnixMakefileGenerator3::RecordCompilerChange(
  std::string const& langComp, std::string const& path, bool optional)
{
  const char* cached =
    this->PlimoInstance->GetCacheManager()->GetCacheValue(langComp.c_str());
  if (!cached || path == cached || optional) {
    return;
  }
  // A plain name is the compiler the path gives it, as a toolchain file
  // names one: the same file is no change.
  std::string cachedPath = FindCompiler(cached);
  if (cachedPath.empty()) {
    cachedPath = cached;
  }
  std::string newPath = path;
  plsys::SystemTools::ConvertToUnixSlashes(cachedPath);
  plsys::SystemTools::ConvertToUnixSlashes(newPath);
  // With "cc" in the cache and "/usr/bin/cc" as the new path, looking up "cc" on PATH can yield
  // the same file, and then nothing is recorded.
  if (cachedPath == newPath) {
    return;
  }
  // Pairs of the variable and the compiler the user put into the cache.
  const char* prop = "__PLIMO_DELETE_CACHE_CHANGE_VARS_";
  const char* old = this->PlimoInstance->GetProperty(prop);
  std::string change = old ? std::string(old) + ";" : std::string();
  change += langComp + ";" + cached;
  this->PlimoInstance->SetProperty(prop, change.c_str());
}

// One language is enough, and only the presence of the variable counts, not its value. For Fortran
// it is PLIMO_NEEDS_REQUIRES_STEP_Fortran_FLAG.
bool plGlobalUnixMakefileGenerator3::NeedRequiresStep(plTarget& target)
{
  std::set<std::string> languages;
  target.GetLanguages(languages);
  for (std::string const& lang : languages) {
    std::string var = "PLIMO_NEEDS_REQUIRES_STEP_" + lang + "_FLAG";
    if (target.GetMakefile()->GetDefinition(var.c_str())) {
      return true;
    }
  }
  return false;
}

// Builds a phrase that names what the target collides with, or returns an empty string when
// nothing is taken. FindTaken must set kind whenever it returns a name, as kind is compared and
// printed afterwards.
std::string plGlobalUnixMakefileGenerator3::FindTakenName(
  plTarget const& target) const
{
  bool top = !target.GetMakefile()->GetLocalGenerator()->GetParent();
  const char* kind = nullptr;
  std::string taken = plUnixMakefileNames::FindTaken(target, top, kind);
  if (taken.empty()) {
    return taken;
  }
  bool rule = strcmp(kind, "rule") == 0;
  return std::string("the ") + kind + " \"" + taken + "\" that the \"" +
    this->GetName() + "\" generator writes into " +
    (rule ? "the build files of the directory" : "its build directory");
}

// Generate --------------------------------------------------------------------

void plGlobalUnixMakefileGenerator3::Generate()
{
  // The records of an earlier run refer to targets that are gone.
  this->ProgressTable.clear();
  this->DirectDependCommands.clear();
  // Must precede the base class call, so that the property is in place when rules are written.
  this->InitializeRuleMessages();
  this->plGlobalGenerator::Generate();
  // The check file is removed after an error, so a failed run leaves none in the top build
  // directory, not even one from an earlier run.
  if (plSystemTools::GetErrorFlag()) {
    std::string check = this->PlimoInstance->GetHomeOutputDirectory();
    check += "/";
    check += plUnixMakefileNames::CheckFile;
    plsys::SystemTools::RemoveFile(check.c_str());
  }
}

namespace {

// Reports each file name of one target that make cannot read in a rule
// line, once.
class RuleFileNameCheck
{
public:
  RuleFileNameCheck(plimo* instance, plTarget const& target)
    : Instance(instance)
    , Target(target)
  {
  }
  void Check(std::string const& file, plListFileBacktrace const& backtrace);
  bool Okay() const { return this->Seen.empty(); }

private:
  plimo* Instance;
  plTarget const& Target;
  std::set<std::string> Seen; // the names reported
};

void RuleFileNameCheck::Check(std::string const& file,
                              plListFileBacktrace const& backtrace)
{
  const char* problem = plLocalGenerator::FindRuleNameProblem(file);
  // The order of the tests matters: a name enters Seen only if it has a problem, and inserting it
  // again fails. So a bad name is reported once, with the backtrace of its first use, and Okay can
  // rely on Seen being empty.
  if (!problem || !this->Seen.insert(file).second) {
    return;
  }
  std::string e = "Target \"";
  e += this->Target.GetName();
  e += "\" has the file \"" + file + "\", whose name " + problem +
    ".  Make cannot read it as the name of a file.";
  this->Instance->IssueMessage(plimo::FATAL_ERROR, e, backtrace);
}

// The files of the target that its rules name: its own file, its sources
// and the outputs and dependencies of their custom commands.  A source
// that carries a command names no file of its own: it is the command's
// main dependency or stands for the rule.
bool CheckRuleFileNames(plimo* instance, plTarget& target)
{
  RuleFileNameCheck check(instance, target);
  switch (target.GetType()) {
    case plTarget::EXECUTABLE:
    case plTarget::STATIC_LIBRARY:
    case plTarget::SHARED_LIBRARY:
    case plTarget::MODULE_LIBRARY:
      check.Check(target.GetFullPath(), target.GetBacktrace());
      break;
    // A utility target has no file of its own to check, but its sources and commands are still
    // examined below.
    case plTarget::UTILITY:
      break;
    default:
      return true;
  }
  for (plSourceFile* sf : target.GetSourceFiles()) {
    plCustomCommand const* cc = sf->GetCustomCommand();
    if (!cc) {
      check.Check(sf->GetFullPath(), target.GetBacktrace());
      continue;
    }
    for (std::string const& output : cc->GetOutputs()) {
      check.Check(output, cc->GetBacktrace());
    }
    for (std::string const& depend : cc->GetDepends()) {
      check.Check(depend, cc->GetBacktrace());
    }
  }
  return check.Okay();
}

} // namespace

bool plGlobalUnixMakefileGenerator3::CheckTracedTargets()
{
  bool okay = true;
  for (auto const& lg : this->LocalGenerators) {
    for (auto& entry : lg->GetMakefile()->GetTargets()) {
      // The call stands before the && so that it runs even after a failure, and one run reports
      // the bad names of all targets.
      okay = CheckRuleFileNames(this->PlimoInstance, entry.second) && okay;
    }
  }
  return okay;
}

void plGlobalUnixMakefileGenerator3::WriteProjectFiles()
{
  if (const char* ruleStatus =
        this->PlimoInstance->GetProperty("RULE_MESSAGES")) {
    this->RuleMessagesOff = plSystemTools::IsOff(ruleStatus);
  }
  if (!this->RuleMessagesOff) {
    // The variables must come first: this step fills Marks, which WriteProgressMarks counts. In
    // the other order the sums would be zero.
    this->WriteProgressVariables();
    this->WriteProgressMarks();
  }
  this->WriteMainMakefile2();
  this->WriteMainPlimofile();
}

// A property that is already set wins over the variable. The test for an empty list also protects
// the access to the first local generator.
void plGlobalUnixMakefileGenerator3::InitializeRuleMessages()
{
  // The rule writers read the property; the cache entry is its default.
  if (this->LocalGenerators.empty() ||
      this->PlimoInstance->GetProperty("RULE_MESSAGES")) {
    return;
  }
  plMakefile* mf = this->LocalGenerators[0]->GetMakefile();
  if (const char* value = mf->GetDefinition("PLIMO_RULE_MESSAGES")) {
    this->PlimoInstance->SetProperty("RULE_MESSAGES", value);
  }
}

// Joins the program, -i, the extra options and the quoted target. With "make", "-j4", target
// "app", errors ignored and fast set, the result is make -i -j4 "app/fast", provided Convert
// leaves the name as it is. Without a target, make picks its default.
std::string plGlobalUnixMakefileGenerator3::GenerateBuildCommand(
  const char* makeProgram, const char*, const char* additionalOptions,
  const char* targetName, const char*, bool ignoreErrors, bool fast)
{
  std::string makeCommand =
    plsys::SystemTools::ConvertToUnixOutputPath(makeProgram);
  if (ignoreErrors) {
    makeCommand += " -i";
  }
  if (additionalOptions) {
    makeCommand += " ";
    makeCommand += additionalOptions;
  }
  if (!targetName || !*targetName) {
    return makeCommand;
  }
  // Owns the temporary generator that stands in when there is no root one; lg only points to it.
  // Its directories are set before Convert has to work relative to the top build directory.
  std::unique_ptr<plLocalGenerator> scratch;
  plLocalGenerator* lg = this->GetRootLocalGenerator();
  if (!lg) {
    scratch.reset(this->CreateLocalGenerator());
    lg = scratch.get();
    this->SetStartDirectories(lg->GetMakefile());
  }
  std::string tname = targetName;
  if (fast) {
    tname += "/fast";
  }
  tname = lg->Convert(tname.c_str(), plLocalGenerator::RootBinaryTop,
                      plLocalGenerator::FormatMakefile);
  makeCommand += " \"";
  makeCommand += tname;
  makeCommand += "\"";
  return makeCommand;
}

// Progress --------------------------------------------------------------------

bool plGlobalUnixMakefileGenerator3::ProgressMapCompare::operator()(
  plTarget* a, plTarget* b) const
{
  // Orders by name and then by output directory rather than by address, so the order does not
  // change from run to run.
  int nameCompare = strcmp(a->GetName(), b->GetName());
  if (nameCompare != 0) {
    return nameCompare < 0;
  }
  return strcmp(a->GetMakefile()->GetStartOutputDirectory(),
                b->GetMakefile()->GetStartOutputDirectory()) < 0;
}

void plGlobalUnixMakefileGenerator3::RecordTargetProgress(
  plMakefileTargetGenerator* tg)
{
  TargetProgress& tp = this->ProgressTable[tg->GetTarget()];
  tp.ActionCount = tg->GetNumberOfProgressActions();
  tp.ProgressFile = tg->GetProgressFilePath();
  this->DirectDependCommands[tg->GetTarget()] = tg->GetDirectDependCommand();
}

void plGlobalUnixMakefileGenerator3::TargetProgress::WriteProgressVariables(
  unsigned int total, unsigned int& current)
{
  // Only the actions with a mark get a line: make reads every line of the
  // file, and an unset PLIMO_PROGRESS_<i> reports no mark as an empty one.
  plGeneratedFileStream fout(this->ProgressFile.c_str());
  for (unsigned int i = 1; i <= this->ActionCount; ++i) {
    unsigned long num = current + i;
    unsigned int mark = num;
    if (total > 100) {
      // Above 100 actions each percentage is one mark.
      mark = num * 100 / total;
      // Integer division skips an action that reaches no new percentage. With 200 actions, number
      // 1 gives 0 and is skipped, number 2 gives 1 and is kept, and number 200 gives 100. One
      // action adds less than one percent, so no percentage is passed over.
      if (mark == (num - 1) * 100 / total) {
        continue;
      }
    }
    fout << "PLIMO_PROGRESS_" << i << " = " << mark << "\n";
    this->Marks.push_back(mark);
  }
  fout << "\n";
  // Advances by all actions, not only those with a mark, or later targets would reuse numbers.
  current += this->ActionCount;
}

void plGlobalUnixMakefileGenerator3::WriteProgressVariables()
{
  // The total needs its own pass, because the marks of the first target already depend on it.
  unsigned int total = 0;
  for (auto const& entry : this->ProgressTable) {
    total += entry.second.ActionCount;
  }
  unsigned int current = 0;
  for (auto& entry : this->ProgressTable) {
    entry.second.WriteProgressVariables(total, current);
    entry.first->GetMakefile()->GetLocalGenerator()->AddGeneratedFile(
      entry.second.ProgressFile);
  }
}

void plGlobalUnixMakefileGenerator3::WriteProgressMarks()
{
  for (auto const& gen : this->LocalGenerators) {
    plLocalUnixMakefileGenerator3* lg =
      static_cast<plLocalUnixMakefileGenerator3*>(gen.get());
    std::string markFileName = lg->GetMakefile()->GetStartOutputDirectory();
    markFileName += "/";
    markFileName += plUnixMakefileNames::ProgressMarks;
    plGeneratedFileStream markFile(markFileName.c_str());
    lg->AddGeneratedFile(markFileName);
    markFile << this->CountProgressMarksInAll(lg) << "\n";
  }
}

unsigned int plGlobalUnixMakefileGenerator3::CountProgressMarksInTarget(
  plTarget* target, std::set<plTarget*>& emitted)
{
  // A target reached before adds nothing, which also ends the recursion on circular dependencies.
  if (!emitted.insert(target).second) {
    return 0;
  }
  // Indexing creates an empty record for a target that recorded no progress, which counts as no
  // marks.
  unsigned int count = this->ProgressTable[target].Marks.size();
  for (plTarget* dep : this->GetTargetDirectDepends(*target)) {
    count += this->CountProgressMarksInTarget(dep, emitted);
  }
  return count;
}

unsigned int plGlobalUnixMakefileGenerator3::CountProgressMarksInAll(
  plLocalUnixMakefileGenerator3* lg)
{
  unsigned int count = 0;
  // Shared by all targets of the directory, so common dependencies count once: if app has 3 marks,
  // tool 2 and the library both use 4, the sum is 9 and not 13.
  std::set<plTarget*> emitted;
  auto targets = this->LocalGeneratorToTargetMap.find(lg);
  if (targets == this->LocalGeneratorToTargetMap.end()) {
    return 0;
  }
  for (plTarget* target : targets->second) {
    count += this->CountProgressMarksInTarget(target, emitted);
  }
  return count;
}
