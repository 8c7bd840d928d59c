/*
 * Holds the state of one source directory (variables, policies, targets, open blocks, paths) and
 * runs the commands of its list files against it. ReadListFile parses a file and hands its calls
 * to ExecuteCommand, which first offers each call to the open function blockers, then looks the
 * command up in the driver, clones it and runs it. Commands that need a later step wait until
 * ConfigureFinalPass. The call stack, the list file stack and the fatal error flag tie these steps
 * together: messages take their position from the stacks, and the loops stop on the flag. Scope
 * objects push and pop policies and blockers in pairs, so their order of declaration matters.
 * Subdirectories get a makefile of their own, which copies its parent's state just before it is
 * configured.
 */
#include "Language/plMakefile.h"

#include "Driver/plCacheManager.h"
#include "Language/plCommand.h"
#include "Language/plExecutionStatus.h"
#include "Language/plFunctionBlocker.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plInstallGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Model/plSourceFile.h"
#include "System/plSystemTools.h"
#include "Model/plTest.h"
#include "Generators/plTestGenerator.h"
#include "System/plVersion.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>

namespace {

// Calls nest at most this deep; no real project comes near it.  A level
// takes up to about 1.5 KB of stack (5.5 KB in the sanitizer build, for a
// find module that finds itself), so the deepest nesting stays well inside
// the usual 8 MB.
const unsigned int MaxCallDepth = 800;

// Counts one level of call nesting for its lifetime.
class CallDepthCount
{
public:
  explicit CallDepthCount(unsigned int& depth)
    : Depth(depth)
  {
    ++this->Depth;
  }
  ~CallDepthCount() { --this->Depth; }
  // A copy would decrement the counter a second time for a single increment.
  CallDepthCount(const CallDepthCount&) = delete;
  CallDepthCount& operator=(const CallDepthCount&) = delete;

private:
  unsigned int& Depth;
};

} // namespace

// Construction and destruction ------------------------------------------------

plMakefile::plMakefile()
  : Internal(new Internals)
  , LocalGenerator(nullptr)
  , PreOrder(false)
  , WarnUnused(false)
  , CheckSystemVars(false)
  , CheckPLP0000(false)
  , CallDepth(0)
{
  // Each of the three stacks needs a bottom entry: the copy constructor and InitializeFromParent
  // call back() on them without checking for an empty stack.
  this->Internal->VarStack.push_back(plDefinitions());
  this->Internal->VarInitStack.push_back(std::set<std::string>());
  this->Internal->VarUsageStack.push_back(std::set<std::string>());

  this->IncludeFileRegularExpression = "^.*$";
  // Matches just the empty string, whereas the include pattern above accepts any name.
  this->ComplainFileRegularExpression = "^$";
  this->SourceFileExtensions = { "c",   "C",   "c++", "cc", "cpp",
                                 "cxx", "m",   "M",   "mm" };
  this->HeaderFileExtensions = { "h",   "hh",  "h++", "hm",
                                 "hpp", "hxx", "in",  "txx" };
  this->DefineFlags = " ";

  this->AddDefaultDefinitions();
  this->Initialize();
  this->PreOrder = false;
}

// Copies settings and targets but not the install and test generators, source files, tests,
// pending final-pass commands or open blockers, which start out empty here. CallDepth restarts at
// 0 because the copy is not inside any call of its own.
plMakefile::plMakefile(const plMakefile& mf)
  : Internal(new Internals)
  , AuxSourceDirectories(mf.AuxSourceDirectories)
  , plStartDirectory(mf.plStartDirectory)
  , StartOutputDirectory(mf.StartOutputDirectory)
  , plHomeDirectory(mf.plHomeDirectory)
  , HomeOutputDirectory(mf.HomeOutputDirectory)
  , CurrentListFile(mf.CurrentListFile)
  , ProjectName(mf.ProjectName)
  , Targets(mf.Targets)
  , IncludeDirectories(mf.IncludeDirectories)
  , LinkDirectories(mf.LinkDirectories)
  , SystemIncludeDirectories(mf.SystemIncludeDirectories)
  , ListFiles(mf.ListFiles)
  , OutputFiles(mf.OutputFiles)
  , LinkLibraries(mf.LinkLibraries)
  , IncludeFileRegularExpression(mf.IncludeFileRegularExpression)
  , ComplainFileRegularExpression(mf.ComplainFileRegularExpression)
  , SourceFileExtensions(mf.SourceFileExtensions)
  , HeaderFileExtensions(mf.HeaderFileExtensions)
  , DefineFlags(mf.DefineFlags)
  , DefineFlagsOrig(mf.DefineFlagsOrig)
  , SourceGroups(mf.SourceGroups)
  , LocalGenerator(mf.LocalGenerator)
  , MacrosMap(mf.MacrosMap)
  , Properties(mf.Properties)
  , PreOrder(mf.PreOrder)
  , WarnUnused(mf.WarnUnused)
  , CheckSystemVars(false)
  , CheckPLP0000(false)
  , CallDepth(0)
{
  // Just the top entry of each stack is taken, so the copy has one scope however deeply mf was
  // nested. Closure() is used so that variables visible from outer scopes are not lost with those
  // scopes.
  this->Internal->VarStack.push_back(mf.Internal->VarStack.back().Closure());
  this->Internal->VarInitStack.push_back(mf.Internal->VarInitStack.back());
  this->Internal->VarUsageStack.push_back(mf.Internal->VarUsageStack.back());

  // The policy stack of mf is not copied. The copy begins with the one scope and the barrier
  // pushed by Initialize.
  this->Initialize();

  this->CheckSystemVars = mf.CheckSystemVars;
  // The call stack is not copied, so IssueMessage on the copy falls back to the top of this stack
  // to name a file.
  this->ListFileStack = mf.ListFileStack;
}

plMakefile::~plMakefile()
{
  // Emptying the containers here fixes the order in which their contents die. Left to the member
  // destructors, it would be the reverse of the declaration order.
  this->InstallGenerators.clear();
  this->TestGenerators.clear();
  this->SourceFiles.clear();
  this->Tests.clear();
  this->ImportedTargetsOwned.clear();
  this->FinalPassCommands.clear();
  this->FunctionBlockers.clear();
  // Initialize pushes one policy scope that stays for the life of the object, so any other size
  // means that some push and pop did not pair up.
  if (this->PolicyStack.size() != 1) {
    plSystemTools::Error("Internal Plimo Error, Policy Stack has not been"
                         " popped properly");
  }
}

// Shared by both constructors. Compiles the patterns and sets up the bottom policy scope, which
// must exist before a policy status can be asked for.
void plMakefile::Initialize()
{
  // Group 1 is the variable name. A blank or tab must follow the keyword directly, so
  // "#plimodefine01 FOO" does not match here and has its own pattern below.
  this->DefineRegex.compile("#plimodefine[ \t]+([A-Za-z_0-9]*)");
  this->Define01Regex.compile("#plimodefine01[ \t]+([A-Za-z_0-9]*)");
  // Matches a reference with its delimiters, such as "@FOO@". A blank is not in the character set,
  // so "@a b@" is left alone.
  this->AtVarRegex.compile("(@[A-Za-z_0-9/.+-]+@)");

  this->PushPolicy();
  this->PushPolicyBarrier();

  this->CheckPLP0000 = false;
}

// Reading list files -----------------------------------------------------------

// Guards the policy settings of one file that is being read.
class plMakefile::IncludeScope
{
public:
  IncludeScope(plMakefile* mf, const char* fname, bool noPolicyScope);
  ~IncludeScope();
  IncludeScope(const IncludeScope&) = delete;
  IncludeScope& operator=(const IncludeScope&) = delete;
  // Called once a fatal error is known, so that closing the scope does not add complaints about
  // policy scopes the aborted file left open.
  void Quiet() { this->ReportError = false; }

private:
  void EnforcePLP0011();

  plMakefile* Makefile;
  // Not owned. The string must outlive the scope, since the destructor may still print it.
  const char* File;
  // True when no policy scope was pushed, either by request or because PLP0011 is OLD. The
  // destructor relies on it to skip the matching pop.
  bool NoPolicyScope;
  // Set when the user has to be told if the file turns out to change policies.
  bool CheckPLP0011;
  bool ReportError;
};

plMakefile::IncludeScope::IncludeScope(plMakefile* mf, const char* fname,
                                       bool noPolicyScope)
  : Makefile(mf)
  , File(fname)
  , NoPolicyScope(noPolicyScope)
  , CheckPLP0011(false)
  , ReportError(true)
{
  if (!this->NoPolicyScope) {
    switch (this->Makefile->GetPolicyStatus(plPolicies::PLP0011)) {
      case plPolicies::WARN:
        // Weak, so that settings still reach the includer as OLD does.
        this->CheckPLP0011 = true;
        this->Makefile->PushPolicy(true);
        break;
      case plPolicies::OLD:
        // OLD means that the file works directly on the includer's policies. Recording this as "no
        // scope" keeps the destructor from popping a scope that belongs to someone else.
        this->NoPolicyScope = true;
        break;
      case plPolicies::REQUIRED_IF_USED:
      case plPolicies::REQUIRED_ALWAYS:
        this->CheckPLP0011 = true;
        this->Makefile->PushPolicy();
        break;
      case plPolicies::NEW:
        this->Makefile->PushPolicy();
        break;
    }
  }
  // Pushed last and popped first, so the file can't pop the policy scope pushed above, nor one of
  // its includer.
  this->Makefile->PushPolicyBarrier();
}

plMakefile::IncludeScope::~IncludeScope()
{
  this->Makefile->PopPolicyBarrier(this->ReportError);
  if (!this->NoPolicyScope) {
    // An empty top entry means the file changed no policy, so there is nothing to report. This has
    // to be read before PopPolicy discards the entry.
    if (this->CheckPLP0011 && this->Makefile->PolicyStack.back().empty()) {
      this->CheckPLP0011 = false;
    }
    this->Makefile->PopPolicy();
    // Runs after PopPolicy so that the status it asks for is the includer's. If a file read under
    // WARN sets PLP0011 to NEW, the weak scope carries that outwards and no warning is given.
    if (this->CheckPLP0011) {
      this->EnforcePLP0011();
    }
  }
}

void plMakefile::IncludeScope::EnforcePLP0011()
{
  // The file may have set PLP0011 for its includer, so ask again.
  plPolicies* policies = this->Makefile->GetPolicies();
  switch (this->Makefile->GetPolicyStatus(plPolicies::PLP0011)) {
    case plPolicies::WARN: {
      std::ostringstream w;
      w << policies->GetPolicyWarning(plPolicies::PLP0011) << "\n"
        << "The included script\n  " << this->File << "\n"
        << "affects policy settings.  "
        << "Plimo is implying the NO_POLICY_SCOPE option for compatibility, "
        << "so the effects are applied to the including context.";
      this->Makefile->IssueMessage(plimo::AUTHOR_WARNING, w.str());
      break;
    }
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS: {
      std::ostringstream e;
      e << policies->GetRequiredPolicyError(plPolicies::PLP0011) << "\n"
        << "The included script\n  " << this->File << "\n"
        << "affects policy settings, so it requires this policy to be set.";
      this->Makefile->IssueMessage(plimo::FATAL_ERROR, e.str());
      break;
    }
    case plPolicies::OLD:
    case plPolicies::NEW:
      break;
  }
}

// Puts the list file variables back after a nested file. The directory is derived again from the
// file name, so callers need to save just the two file names.
void plMakefile::RestoreListFileVariables(std::string const& parent,
                                          std::string const& current)
{
  this->AddDefinition("PLIMO_PARENT_LIST_FILE", parent.c_str());
  this->AddDefinition("PLIMO_CURRENT_LIST_FILE", current.c_str());
  this->AddDefinition(
    "PLIMO_CURRENT_LIST_DIR",
    plsys::SystemTools::GetFilenamePath(current).c_str());
  // Plimo sets these variables itself, so they count as used even if the project never reads them.
  this->MarkVariableAsUsed("PLIMO_PARENT_LIST_FILE");
  this->MarkVariableAsUsed("PLIMO_CURRENT_LIST_FILE");
  this->MarkVariableAsUsed("PLIMO_CURRENT_LIST_DIR");
}

// Reads external_in if it is given, otherwise filename_in. The result tells whether the file could
// be parsed; commands that fail while it runs do not turn it to false. On a parse failure,
// fullPath is set to the empty string.
bool plMakefile::ReadListFile(const char* filename_in, const char* external_in,
                              std::string* fullPath, bool noPolicyScope)
{
  // Saved as strings because the definitions are overwritten just below and have to be restored on
  // both ways out.
  std::string currentParentFile =
    this->GetSafeDefinition("PLIMO_PARENT_LIST_FILE");
  std::string currentFile = this->GetSafeDefinition("PLIMO_CURRENT_LIST_FILE");

  this->AddDefinition("PLIMO_PARENT_LIST_FILE", filename_in);
  this->MarkVariableAsUsed("PLIMO_PARENT_LIST_FILE");

  std::string external;
  std::string filename = filename_in ? filename_in : "";
  // With an external file, filename_in still becomes the parent and the current list file, while
  // the external one is parsed. Relative names are resolved against the start directory in this
  // branch; without an external file the name is used as given.
  if (external_in) {
    external = plsys::SystemTools::CollapseFullPath(
      external_in, this->plStartDirectory.c_str());
    if (filename_in) {
      filename = plsys::SystemTools::CollapseFullPath(
        filename_in, this->plStartDirectory.c_str());
    }
  }
  if (filename_in) {
    this->CurrentListFile = filename;
  }
  std::string filenametoread = external_in ? external : filename;

  this->AddDefinition("PLIMO_CURRENT_LIST_FILE", filenametoread.c_str());
  this->AddDefinition(
    "PLIMO_CURRENT_LIST_DIR",
    plsys::SystemTools::GetFilenamePath(filenametoread).c_str());
  this->MarkVariableAsUsed("PLIMO_CURRENT_LIST_FILE");
  this->MarkVariableAsUsed("PLIMO_CURRENT_LIST_DIR");

  // True just for the project's own list file: no external file, the start directory equal to the
  // home directory, and the right name in any letter case.
  bool topLevel = !external_in &&
    this->plStartDirectory == this->plHomeDirectory &&
    plsys::SystemTools::LowerCase(
      plsys::SystemTools::GetFilenameName(filename)) == "plimolists.txt";

  // Pushed before parsing, so that a message issued outside any call already names this file. Both
  // exits must pop it.
  this->ListFileStack.push_back(filenametoread);
  if (fullPath) {
    *fullPath = filenametoread;
  }

  plListFile cacheFile;
  // The callback belongs to a file without a version requirement: it raises the flag that
  // EnforceDirectoryLevelRules tests after the calls have run, and sets policy version 2.4 for the
  // run itself.
  bool parsed = cacheFile.ParseFile(filenametoread.c_str(), topLevel, [this]() {
    this->SetCheckPLP0000(true);
    this->SetPolicyVersion("2.4");
  });
  if (!parsed) {
    this->ListFileStack.pop_back();
    if (fullPath) {
      *fullPath = "";
    }
    this->RestoreListFileVariables(currentParentFile, currentFile);
    return false;
  }

  // Recorded after a successful parse, so files that could not be parsed do not appear in the
  // list.
  this->ListFiles.push_back(filenametoread);
  this->ReadListFileCalls(cacheFile, filenametoread.c_str(), noPolicyScope);

  // Only the directory's own file is on the stack here.
  if (this->ListFileStack.size() == 1) {
    this->EnforceDirectoryLevelRules();
  }

  this->RestoreListFileVariables(currentParentFile, currentFile);
  this->ListFileStack.pop_back();
  this->CheckForUnusedVariables();
  return true;
}

void plMakefile::ReadListFileCalls(plListFile& cacheFile,
                                   const char* filenametoread,
                                   bool noPolicyScope)
{
  // Declared in this order so the include scope closes first.
  LexicalPushPop lexScope(this);
  // Holds the raw name pointer until this method ends. The caller's string stays alive for that
  // long.
  IncludeScope incScope(this, filenametoread, noPolicyScope);
  // The blocks of the file record their calls by sharing this storage.
  plRecordedCalls::Storage calls =
    std::make_shared<const std::vector<plListFileFunction>>(
      std::move(cacheFile.Functions));
  // Declared after the storage it points to, so it is destroyed first and never refers to a dead
  // list. While it lives, FindSharedCalls can recognise calls of this file.
  SharedCallsScope shared(this, &calls);
  for (plListFileFunction const& function : *calls) {
    // A new status for each call, so a return or an error from one call is not seen by the next.
    plExecutionStatus status;
    // The result is ignored on purpose: a failed command does not end the file. Just the fatal
    // error flag or a return does.
    this->ExecuteCommand(function, status);
    if (plSystemTools::GetFatalErrorFlag()) {
      // The error is reported; do not report unclosed blocks or scopes too.
      incScope.Quiet();
      lexScope.Quiet();
      break;
    }
    if (status.GetReturnInvoked()) {
      // Ends this file alone. The status is local and is not passed on, so an including file
      // carries on with its next call.
      break;
    }
  }
}

void plMakefile::EnforceDirectoryLevelRules()
{
  // The flag is raised while parsing, through the callback in ReadListFile. Without it there is
  // nothing to enforce.
  if (!this->CheckPLP0000) {
    return;
  }
  std::ostringstream msg;
  msg << "No plimo_minimum_required command is present.  "
      << "A line of code such as\n"
      << "  plimo_minimum_required(VERSION " << plVersion::GetMajorVersion()
      << "." << plVersion::GetMinorVersion() << ")\n"
      << "should be added at the top of the file.  "
      << "The version specified may be lower if you wish to "
      << "support older Plimo versions for this project.  "
      << "For more information run "
      << "\"plimo --help-policy PLP0000\".";
  // The policy chooses the severity: WARN gives an author warning, OLD stays silent, and NEW or a
  // required status makes the missing command fatal.
  switch (this->GetPolicyStatus(plPolicies::PLP0000)) {
    case plPolicies::WARN:
      this->IssueMessage(plimo::AUTHOR_WARNING, msg.str());
      break;
    case plPolicies::OLD:
      break;
    case plPolicies::NEW:
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS:
      this->IssueMessage(plimo::FATAL_ERROR, msg.str());
      plSystemTools::SetFatalErrorFlag();
      break;
  }
}

// Dispatch ----------------------------------------------------------------------

bool plMakefile::ExecuteCommand(const plListFileFunction& lff,
                                plExecutionStatus& status)
{
  // A block that closes replays its calls from here, so they count too.
  CallDepthCount depth(this->CallDepth);
  // A call swallowed by an open block never enters the call stack.
  if (this->IsFunctionBlocked(lff, status)) {
    return true;
  }

  // Must exist before the first IssueMessage below, which takes the position from the call stack
  // and marks this call's status as failed.
  plMakefileCall stack_manager(this, lff, status);
  // CallDepth already includes this call, so call level 800 still runs and level 801 is refused.
  if (this->CallDepth > MaxCallDepth) {
    // The flag is set by the first level that goes too deep, so further calls made while the outer
    // levels unwind do not repeat the message.
    if (!plSystemTools::GetFatalErrorFlag()) {
      this->IssueMessage(plimo::FATAL_ERROR,
                         "Calls nest deeper than " +
                           std::to_string(MaxCallDepth) +
                           " levels; a function, a macro or an included "
                           "file probably calls itself without end.");
      plSystemTools::SetFatalErrorFlag();
    }
    return false;
  }

  plimo* cm = this->GetPlimoInstance();
  // Without a driver the command counts as unknown, so cm is not null anywhere past the check
  // below.
  plCommand* proto = cm ? cm->GetCommand(lff.Name.c_str()) : nullptr;
  if (!proto) {
    // After a fatal error an unknown name is often just a consequence, for example of a function
    // that was never defined, so it is passed over in silence.
    if (plSystemTools::GetFatalErrorFlag()) {
      return true;
    }
    this->IssueMessage(plimo::FATAL_ERROR,
                       "Unknown Plimo command \"" + lff.Name + "\".");
    plSystemTools::SetFatalErrorFlag();
    return false;
  }

  // Each call works on its own clone. The prototype keeps no state from it, and the clone can be
  // stored for the final pass.
  std::unique_ptr<plCommand> pcmd(proto->Clone());
  pcmd->SetMakefile(this);

  bool scriptMode = cm->GetScriptMode();
  // Disabled commands, and all commands after a fatal error, are skipped and reported as success.
  // A command that is not scriptable is an error in script mode instead.
  if (!pcmd->GetEnabled() || plSystemTools::GetFatalErrorFlag() ||
      (scriptMode && !pcmd->IsScriptable())) {
    if (scriptMode && !pcmd->IsScriptable()) {
      std::string error = "Command ";
      error += pcmd->GetName();
      error += "() is not scriptable";
      this->IssueMessage(plimo::FATAL_ERROR, error);
      plSystemTools::SetFatalErrorFlag();
      return false;
    }
    return true;
  }

  // Placed after the checks, so the trace shows calls that are about to run and not those
  // swallowed or skipped.
  if (cm->GetTrace()) {
    this->TraceCall(lff);
  }

  // IssueMessage sets the nested error through the status. A command that returns true after
  // issuing an error therefore still counts as failed.
  if (!pcmd->InvokeInitialPass(lff.Arguments, status) ||
      status.GetNestedError()) {
    // If an error was already issued during the call, the command's own text would only repeat it.
    if (!status.GetNestedError()) {
      this->IssueMessage(plimo::FATAL_ERROR, pcmd->GetError());
    }
    // In script mode any failure ends the run. Otherwise false is returned and ReadListFileCalls
    // goes on to the next call.
    if (scriptMode) {
      plSystemTools::SetFatalErrorFlag();
    }
    return false;
  }
  // Ownership moves to the list, where the clone keeps its arguments until FinalPass. A command
  // without a final pass dies at the end of this call.
  if (pcmd->HasFinalPass()) {
    this->FinalPassCommands.push_back(std::move(pcmd));
  }
  return true;
}

void plMakefile::TraceCall(const plListFileFunction& lff) const
{
  std::ostringstream msg;
  msg << lff.FilePath << "(" << lff.Line << "):  ";
  msg << lff.Name << "(";
  for (plListFileArgument const& arg : lff.Arguments) {
    msg << arg.Value << " ";
  }
  msg << ")";
  plSystemTools::Message(msg.str().c_str());
}

// Messages ----------------------------------------------------------------------

std::string plMakefile::ConvertForMessage(std::string const& path) const
{
  // Messages can be issued before a generator is attached; the path is then shown unchanged.
  if (!this->LocalGenerator) {
    return path;
  }
  return this->LocalGenerator->Convert(path.c_str(),
                                       plLocalGenerator::RootSourceTop);
}

// Inside a call, the message carries the whole call stack. Outside, it carries one context built
// from the file being read.
void plMakefile::IssueMessage(plimo::MessageType t,
                              std::string const& text) const
{
  plimo* cm = this->GetPlimoInstance();
  plListFileBacktrace backtrace;
  if (!this->CallStack.empty()) {
    if (t == plimo::FATAL_ERROR || t == plimo::INTERNAL_ERROR) {
      // Marks just the innermost call. ExecuteCommand reads this after the command returns and
      // then reports failure without a second message.
      this->CallStack.back().Status->SetNestedError(true);
    }
    this->GetBacktrace(backtrace);
  } else {
    plListFileContext lfc;
    // No file is being read yet, so the directory's own list file is named as the best position
    // available.
    if (this->ListFileStack.empty()) {
      lfc.FilePath = this->plStartDirectory + "/PlimoLists.txt";
    } else {
      lfc.FilePath = this->ListFileStack.back();
    }
    if (!cm || !cm->GetIsInTryCompile()) {
      lfc.FilePath = this->ConvertForMessage(lfc.FilePath);
    }
    // No particular line is known outside a call.
    lfc.Line = 0;
    backtrace.push_back(lfc);
  }

  if (cm) {
    cm->IssueMessage(t, text, backtrace);
  } else if (t == plimo::FATAL_ERROR || t == plimo::INTERNAL_ERROR) {
    // Without a driver there is no one to lay the message out.
    plSystemTools::Error(text.c_str());
  } else {
    plSystemTools::Message(text.c_str(), "Warning");
  }
}

// Appends the innermost call first. With an empty call stack it returns false and leaves backtrace
// untouched.
bool plMakefile::GetBacktrace(plListFileBacktrace& backtrace) const
{
  if (this->CallStack.empty()) {
    return false;
  }
  for (auto i = this->CallStack.rbegin(); i != this->CallStack.rend(); ++i) {
    // A copy, because the path is rewritten for display and the call's own context must keep the
    // original.
    plListFileContext lfc = *i->Context;
    lfc.FilePath = this->ConvertForMessage(lfc.FilePath);
    backtrace.push_back(lfc);
  }
  return true;
}

// Commands and final pass -------------------------------------------------------

void plMakefile::AddCommand(plCommand* wg)
{
  // GetPlimoInstance gives null until a local generator with a global generator is attached. Like
  // CommandExists, this may be called only after that.
  this->GetPlimoInstance()->AddCommand(wg);
}

bool plMakefile::CommandExists(const char* name) const
{
  return this->GetPlimoInstance()->CommandExists(name);
}

bool plMakefile::NeedBackwardsCompatibility(unsigned int major,
                                            unsigned int minor,
                                            unsigned int patch)
{
  // Without a generator there is no one to ask, and no old behaviour is requested.
  if (!this->LocalGenerator) {
    return false;
  }
  return this->LocalGenerator->NeedBackwardsCompatibility(major, minor,
                                                          patch);
}

void plMakefile::FinalPass()
{
  // Comes first, so that the final pass of the commands works on expanded values.
  this->ExpandVariables();
  // Runs in the order in which the first passes finished. A command called from within another one
  // is therefore handled before the outer one.
  for (auto const& command : this->FinalPassCommands) {
    command->FinalPass();
  }
}

void plMakefile::ConfigureFinalPass()
{
  this->FinalPass();
  const char* oldValue = this->GetDefinition("PLIMO_BACKWARDS_COMPATIBILITY");
  // A text that does not start with a number is read by atof as 0 and so is reported too. The
  // error does not return early: the targets below are still finished.
  if (oldValue && atof(oldValue) <= 1.2) {
    plSystemTools::Error(
      "You have requested backwards compatibility with Plimo version 1.2 or "
      "earlier. This version of Plimo only supports backwards compatibility "
      "with Plimo 1.4 or later. For compatibility with 1.2 or earlier please "
      "use Plimo 2.0");
  }
  for (auto& entry : this->Targets) {
    entry.second.FinishConfigure();
  }
}

// Function blockers -------------------------------------------------------------

bool plMakefile::IsFunctionBlocked(const plListFileFunction& lff,
                                   plExecutionStatus& status)
{
  // A blocker may change the list while it runs; re-check the bound.
  for (std::size_t k = this->FunctionBlockers.size(); k > 0; --k) {
    // The list may have shrunk by more than one entry. With three blockers, if the call at k = 3
    // removes all but the first, k becomes 2 and is then lowered to 1. If none is left, the loop
    // ends.
    if (k > this->FunctionBlockers.size()) {
      k = this->FunctionBlockers.size();
      if (k == 0) {
        break;
      }
    }
    // The block opened last is asked first, and the first one to accept the call keeps it from the
    // outer ones. Barriers are not consulted here, so blocks opened by an including file are asked
    // as well.
    if (this->FunctionBlockers[k - 1]->IsFunctionBlocked(lff, *this,
                                                         status)) {
      return true;
    }
  }
  return false;
}

// Tells whether lff is an element of the list now being run, so that a block can share that
// storage instead of copying the call. Returns null for a call stored elsewhere.
plRecordedCalls::Storage const* plMakefile::FindSharedCalls(
  const plListFileFunction& lff) const
{
  if (!this->SharedCalls || !*this->SharedCalls) {
    return nullptr;
  }
  std::vector<plListFileFunction> const& calls = **this->SharedCalls;
  // The plain < operator gives no dependable order for pointers into different arrays; std::less
  // does.
  std::less<const plListFileFunction*> before;
  const plListFileFunction* first = calls.data();
  // A half-open range: with three calls, first to first + 2 are accepted and first + 3 is not. For
  // an empty list the two ends coincide and no address is accepted.
  if (before(&lff, first) || !before(&lff, first + calls.size())) {
    return nullptr;
  }
  return this->SharedCalls;
}

// Takes ownership of fb. The call that opens the block is on top of the call stack, and its
// position is kept for messages about mismatched or unclosed blocks.
void plMakefile::AddFunctionBlocker(plFunctionBlocker* fb)
{
  if (!this->CallStack.empty()) {
    fb->SetOpeningContext(*this->CallStack.back().Context);
  }
  this->FunctionBlockers.emplace_back(fb);
}

std::unique_ptr<plFunctionBlocker> plMakefile::RemoveFunctionBlocker(
  plFunctionBlocker* fb, const plListFileFunction& lff)
{
  // Blocks below the barrier were opened outside the current scope and can't be closed from inside
  // it. With a barrier of 2 and three blockers, just the third is considered.
  std::size_t floor =
    this->FunctionBlockerBarriers.empty() ? 0 : this->FunctionBlockerBarriers.back();
  for (std::size_t k = this->FunctionBlockers.size(); k > floor; --k) {
    if (this->FunctionBlockers[k - 1].get() != fb) {
      continue;
    }
    // Mismatched arguments cause a warning at most; the block is closed all the same.
    if (!fb->ShouldRemove(lff, *this)) {
      plListFileContext const& closing = lff;
      std::ostringstream e;
      e << "A logical block opening on the line\n"
        << "  " << fb->GetOpeningContext() << "\n"
        << "closes on the line\n"
        << "  " << closing << "\n"
        << "with mis-matching arguments.";
      this->IssueMessage(plimo::AUTHOR_WARNING, e.str());
    }
    // Ownership goes to the caller. A blocker that removes itself while handling a call stays
    // alive for as long as the caller keeps the result.
    std::unique_ptr<plFunctionBlocker> b = std::move(this->FunctionBlockers[k - 1]);
    this->FunctionBlockers.erase(this->FunctionBlockers.begin() + (k - 1));
    return b;
  }
  return nullptr;
}

void plMakefile::PushFunctionBlockerBarrier()
{
  // A barrier is the number of blockers open at this moment; those added later lie above it.
  this->FunctionBlockerBarriers.push_back(this->FunctionBlockers.size());
}

void plMakefile::PopFunctionBlockerBarrier(bool reportError)
{
  std::size_t barrier =
    this->FunctionBlockerBarriers.empty() ? 0 : this->FunctionBlockerBarriers.back();
  // Discards the blocks opened since the barrier, innermost first. With no barrier at all the
  // limit is 0, so the whole list is emptied.
  while (this->FunctionBlockers.size() > barrier) {
    // Taken out of the list before the pop, since the message below still needs the opening
    // context.
    std::unique_ptr<plFunctionBlocker> fb = std::move(this->FunctionBlockers.back());
    this->FunctionBlockers.pop_back();
    if (reportError) {
      // Only the innermost unclosed block is reported.
      std::ostringstream e;
      e << "A logical block opening on the line\n"
        << "  " << fb->GetOpeningContext() << "\n"
        << "is not closed.";
      this->IssueMessage(plimo::FATAL_ERROR, e.str());
      reportError = false;
    }
  }
  if (!this->FunctionBlockerBarriers.empty()) {
    this->FunctionBlockerBarriers.pop_back();
  }
}

plMakefile::LexicalPushPop::LexicalPushPop(plMakefile* mf)
  : Makefile(mf)
  , ReportError(true)
{
  this->Makefile->PushFunctionBlockerBarrier();
}

plMakefile::LexicalPushPop::~LexicalPushPop()
{
  // Drops blocks that the scope left open. They are reported as errors unless Quiet was called.
  this->Makefile->PopFunctionBlockerBarrier(this->ReportError);
}

bool plMakefile::ExpandArguments(std::vector<plListFileArgument> const& inArgs,
                                 std::vector<std::string>& outArgs)
{
  // Results are appended, so entries already in outArgs are kept and have to be counted here.
  outArgs.reserve(outArgs.size() + inArgs.size());
  for (plListFileArgument const& arg : inArgs) {
    std::string value = arg.Value;
    this->ExpandVariablesInString(value, false, false, false,
                                  arg.FilePath.c_str(), arg.Line, false,
                                  true);
    // A quoted argument gives exactly one entry, even if it is empty. An unquoted one is handed on
    // to be expanded as a list.
    if (arg.Quoted) {
      outArgs.push_back(value);
    } else {
      plSystemTools::ExpandListArgument(value, outArgs);
    }
  }
  // The flag is global, so the result is also false if a fatal error happened before this call.
  return !plSystemTools::GetFatalErrorFlag();
}

// Directories -------------------------------------------------------------------

plMakefile* plMakefile::GetParentMakefile() const
{
  // Null for the top directory and for a makefile with no generator attached.
  if (!this->LocalGenerator || !this->LocalGenerator->GetParent()) {
    return nullptr;
  }
  return this->LocalGenerator->GetParent()->GetMakefile();
}

void plMakefile::InitializeFromParent()
{
  // Not checked for null, so this may be called only on a directory that has a parent.
  plMakefile* parent = this->GetParentMakefile();

  // The child sees the parent's variables as they are now, as its own.
  this->Internal->VarStack.back() =
    parent->Internal->VarStack.back().Closure();

  this->IncludeDirectories = parent->IncludeDirectories;
  this->SystemIncludeDirectories = parent->SystemIncludeDirectories;
  this->DefineFlags = parent->DefineFlags;
  this->DefineFlagsOrig = parent->DefineFlagsOrig;

  this->SetProperty("IMPLICIT_DEPENDS_INCLUDE_TRANSFORM",
                    parent->GetProperty("IMPLICIT_DEPENDS_INCLUDE_TRANSFORM"));
  this->SetProperty("COMPILE_DEFINITIONS",
                    parent->GetProperty("COMPILE_DEFINITIONS"));
  std::vector<std::string> configs;
  // Asked for after the variables were taken over, so the parent's values are already in place.
  this->GetConfigurations(configs);
  for (std::string const& config : configs) {
    // The configuration name is put in upper case, so "Debug" gives COMPILE_DEFINITIONS_DEBUG.
    std::string defPropName = "COMPILE_DEFINITIONS_";
    defPropName += plsys::SystemTools::UpperCase(config);
    this->SetProperty(defPropName.c_str(),
                      parent->GetProperty(defPropName.c_str()));
  }

  this->LinkLibraries = parent->LinkLibraries;
  this->LinkDirectories = parent->LinkDirectories;
  this->ProjectName = parent->ProjectName;
  this->IncludeFileRegularExpression = parent->IncludeFileRegularExpression;
  this->ComplainFileRegularExpression = parent->ComplainFileRegularExpression;
  // The child can find the parent's imported targets, but ImportedTargetsOwned is not handed over
  // with them.
  this->ImportedTargets = parent->ImportedTargets;
}

// Taking over CallDepth makes MaxCallDepth limit nesting across directories. If each child started
// from 0, a chain of subdirectories could go deeper than the limit.
void plMakefile::ConfigureSubDirectory(plLocalGenerator* lg)
{
  plMakefile* child = lg->GetMakefile();
  // The child's calls nest inside the one that configures it.
  child->CallDepth = this->CallDepth;
  child->InitializeFromParent();
  // InitializeFromParent has just replaced the child's variables, including the paths set by
  // SetStartDirectory and SetStartOutputDirectory, so both have to be defined again.
  child->AddDefinition("PLIMO_CURRENT_SOURCE_DIR", child->GetStartDirectory());
  child->AddDefinition("PLIMO_CURRENT_BINARY_DIR",
                       child->GetStartOutputDirectory());
  bool debug = this->GetPlimoInstance()->GetDebugOutput();
  if (debug) {
    std::string msg = "   Entering             ";
    msg += child->GetStartDirectory();
    plSystemTools::Message(msg.c_str());
  }
  lg->Configure();
  if (debug) {
    std::string msg = "   Returning to         ";
    msg += this->GetStartDirectory();
    plSystemTools::Message(msg.c_str());
  }
}

// A relative sub is placed under both trees: "lib" with /src and /bld gives /src/lib and /bld/lib.
// A full path serves as source and output directory alike. The child is registered here but not
// configured yet.
void plMakefile::AddSubDirectory(const char* sub, bool excludeFromAll,
                                 bool preorder)
{
  std::string srcPath = sub;
  std::string binPath = sub;
  if (!plsys::SystemTools::FileIsFullPath(sub)) {
    srcPath = this->plStartDirectory + "/" + sub;
    binPath = this->StartOutputDirectory + "/" + sub;
  }
  this->AddSubDirectory(srcPath.c_str(), binPath.c_str(), excludeFromAll,
                        preorder, false);
}

// Reports a source directory that this directory or one of the directories
// configuring it is already configuring: adding it again would nest it
// inside itself without end.
bool plMakefile::EnforceNoCycle(const char* srcPath) const
{
  // SetStartDirectory stores collapsed paths, so the argument must be collapsed too; otherwise
  // "/src/a/../a" would not equal "/src/a".
  std::string src = plsys::SystemTools::CollapseFullPath(srcPath);
  const plMakefile* mf = this;
  // Starts with this directory itself and climbs to the top. Reaching null means that no directory
  // on the way is srcPath.
  while (mf && mf->plStartDirectory != src) {
    mf = mf->GetParentMakefile();
  }
  if (!mf) {
    return true;
  }
  std::ostringstream e;
  e << "The source directory\n  " << src << "\n";
  // AddedBy is filled in when a command adds a subdirectory, so an empty path stands for the top
  // directory.
  if (mf->AddedBy.FilePath.empty()) {
    e << "is the top source directory and is already being configured, so ";
  } else {
    plListFileContext added = mf->AddedBy;
    added.FilePath = this->ConvertForMessage(added.FilePath);
    e << "is already being configured, added by\n  " << added << "\nso ";
  }
  e << "adding it again from inside it would configure it without end.";
  this->IssueMessage(plimo::FATAL_ERROR, e.str());
  return false;
}

void plMakefile::AddSubDirectory(const char* srcPath, const char* binPath,
                                 bool excludeFromAll, bool preorder,
                                 bool immediate)
{
  // The cycle check comes first, so a directory nested in itself gets the message naming the call
  // that added it, and the second check is then not run.
  if (!this->EnforceNoCycle(srcPath) ||
      !this->EnforceUniqueDir(srcPath, binPath)) {
    return;
  }
  plGlobalGenerator* gg = this->LocalGenerator->GetGlobalGenerator();
  plLocalGenerator* lg2 = gg->CreateLocalGenerator();
  // The parent must be set before the child is configured: InitializeFromParent and EnforceNoCycle
  // find the parent makefile through it.
  lg2->SetParent(this->LocalGenerator);
  this->LocalGenerator->AddChild(lg2);
  gg->AddLocalGenerator(lg2);

  plMakefile* child = lg2->GetMakefile();
  // Remembers the call that adds the child, for the message in EnforceNoCycle.
  if (!this->CallStack.empty()) {
    child->AddedBy = *this->CallStack.back().Context;
  }
  child->SetStartDirectory(srcPath);
  child->SetStartOutputDirectory(binPath);
  if (excludeFromAll) {
    child->SetProperty("EXCLUDE_FROM_ALL", "TRUE");
  }
  child->SetPreOrder(preorder);
  // If not immediate, the child is left registered with its paths set, and ConfigureSubDirectory
  // has to be run on it later.
  if (immediate) {
    this->ConfigureSubDirectory(lg2);
  }
}

void plMakefile::SetHomeDirectory(const char* dir)
{
  this->plHomeDirectory = dir ? dir : "";
  plsys::SystemTools::ConvertToUnixSlashes(this->plHomeDirectory);
  this->AddDefinition("PLIMO_SOURCE_DIR", this->plHomeDirectory.c_str());
  // Gives a first value only. A current directory that is already defined is kept, while
  // SetStartDirectory replaces it unconditionally.
  if (!this->GetDefinition("PLIMO_CURRENT_SOURCE_DIR")) {
    this->AddDefinition("PLIMO_CURRENT_SOURCE_DIR",
                        this->plHomeDirectory.c_str());
  }
}

void plMakefile::SetHomeOutputDirectory(const char* lib)
{
  this->HomeOutputDirectory = lib ? lib : "";
  plsys::SystemTools::ConvertToUnixSlashes(this->HomeOutputDirectory);
  this->AddDefinition("PLIMO_BINARY_DIR", this->HomeOutputDirectory.c_str());
  // As with the source directory, an existing value is kept.
  if (!this->GetDefinition("PLIMO_CURRENT_BINARY_DIR")) {
    this->AddDefinition("PLIMO_CURRENT_BINARY_DIR",
                        this->HomeOutputDirectory.c_str());
  }
}

void plMakefile::SetStartDirectory(const char* dir)
{
  this->plStartDirectory = dir ? dir : "";
  plsys::SystemTools::ConvertToUnixSlashes(this->plStartDirectory);
  // The collapsed form is what EnforceNoCycle compares against, so it has to be stored here.
  this->plStartDirectory =
    plsys::SystemTools::CollapseFullPath(this->plStartDirectory.c_str());
  this->AddDefinition("PLIMO_CURRENT_SOURCE_DIR",
                      this->plStartDirectory.c_str());
}

void plMakefile::SetStartOutputDirectory(const char* lib)
{
  this->StartOutputDirectory = lib ? lib : "";
  plsys::SystemTools::ConvertToUnixSlashes(this->StartOutputDirectory);
  this->StartOutputDirectory =
    plsys::SystemTools::CollapseFullPath(this->StartOutputDirectory.c_str());
  // Setting the path also creates the directory on disk.
  plsys::SystemTools::MakeDirectory(this->StartOutputDirectory.c_str());
  this->AddDefinition("PLIMO_CURRENT_BINARY_DIR",
                      this->StartOutputDirectory.c_str());
}

void plMakefile::AddInstallGenerator(plInstallGenerator* g)
{
  // A null generator is ignored, so callers need not test for it.
  if (g) {
    this->InstallGenerators.emplace_back(g);
  }
}

void plMakefile::AddTestGenerator(plTestGenerator* g)
{
  if (g) {
    this->TestGenerators.emplace_back(g);
  }
}

int plMakefile::GetCacheMajorVersion() const
{
  return static_cast<int>(this->GetCacheManager()->GetCacheMajorVersion());
}

int plMakefile::GetCacheMinorVersion() const
{
  return static_cast<int>(this->GetCacheManager()->GetCacheMinorVersion());
}

bool plMakefile::NeedCacheCompatibility(int major, int minor) const
{
  return this->GetCacheManager()->NeedCacheCompatibility(major, minor);
}

void plMakefile::Print() const
{
  std::cout << "classes:\n";
  std::cout << " this->Targets: ";
  for (auto const& entry : this->Targets) {
    std::cout << entry.first << std::endl;
  }
  std::cout << " this->StartOutputDirectory; " << this->StartOutputDirectory
            << std::endl;
  std::cout << " this->HomeOutputDirectory; " << this->HomeOutputDirectory
            << std::endl;
  std::cout << " this->plStartDirectory; " << this->plStartDirectory
            << std::endl;
  std::cout << " this->plHomeDirectory; " << this->plHomeDirectory
            << std::endl;
  std::cout << " this->ProjectName; " << this->ProjectName << std::endl;
  PrintStringVector("this->IncludeDirectories;", this->IncludeDirectories);
  PrintStringVector("this->LinkDirectories", this->LinkDirectories);
  for (plSourceGroup const& group : this->SourceGroups) {
    std::cout << "Source Group: " << group.GetName() << std::endl;
  }
}

void plMakefile::PrintStringVector(const char* s,
                                   const std::vector<std::string>& v)
{
  std::cout << s << ": ( \n";
  for (std::string const& i : v) {
    std::cout << i << " ";
  }
  std::cout << " )\n";
}

void plMakefile::PrintStringVector(
  const char* s, const std::vector<std::pair<std::string, bool>>& v)
{
  std::cout << s << ": ( \n";
  for (auto const& i : v) {
    std::cout << i.first << " " << i.second;
  }
  std::cout << " )\n";
}

// Driver access and macros -------------------------------------------------------

plimo* plMakefile::GetPlimoInstance() const
{
  // The driver is reached through the generators, so the result is null until both are in place.
  if (this->LocalGenerator && this->LocalGenerator->GetGlobalGenerator()) {
    return this->LocalGenerator->GetGlobalGenerator()->GetPlimoInstance();
  }
  return nullptr;
}

plVariableWatch* plMakefile::GetVariableWatch() const
{
  plimo* cm = this->GetPlimoInstance();
  return cm ? cm->GetVariableWatch() : nullptr;
}

plCacheManager* plMakefile::GetCacheManager() const
{
  // Needs an attached driver, as do the cache queries above that go through it.
  return this->GetPlimoInstance()->GetCacheManager();
}

void plMakefile::DisplayStatus(const char* message, float progress) const
{
  this->GetPlimoInstance()->UpdateProgress(message, progress);
}

void plMakefile::AddMacro(const char* name, const char* signature)
{
  if (!name || !signature) {
    return;
  }
  // Adding a name again replaces its earlier signature.
  this->MacrosMap[name] = signature;
}

void plMakefile::GetListOfMacros(std::string& macros) const
{
  macros.clear();
  // The separator is empty for the first name, so two macros a and b give "a;b" and no macros give
  // an empty string.
  const char* sep = "";
  for (auto const& entry : this->MacrosMap) {
    macros += sep;
    macros += entry.first;
    sep = ";";
  }
}
