/*
 * Records the body of a function and registers a command that runs it. The function command opens
 * a blocker, which collects calls until the closing endfunction and then installs a
 * plFunctionHelperCommand holding the recorded definition. Each invocation of that command expands
 * and checks its arguments, opens block, variable and policy scopes, defines the argument
 * variables and runs the recorded calls. The run ends early when a call fails or a return is
 * invoked.
 */
#include "Commands/plFunctionCommand.h"

#include "Language/plExecutionStatus.h"
#include "Language/plMakefile.h"

// The function command -------------------------------------------------------

bool plFunctionCommand::InitialPass(std::vector<std::string> const& args,
                                    plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // The blocker gets the whole list: slot 0 is the name that ShouldRemove compares with
  // endfunction's argument, and the rest are parameter names.
  this->Makefile->AddFunctionBlocker(new plFunctionFunctionBlocker(args));
  return true;
}

const char* plFunctionCommand::GetFullDocumentation()
{
  return
    "  function(<name> [arg1 [arg2 [arg3 ...]]])\n"
    "    COMMAND1(ARGS ...)\n"
    "    COMMAND2(ARGS ...)\n"
    "    ...\n"
    "  endfunction(<name>)\n"
    "Define a function named <name> that takes arguments named arg1 arg2 "
    "arg3 (...).  Commands listed after function, but before the matching "
    "endfunction, are not invoked until the function is invoked.  When it "
    "is invoked, the commands recorded in the function are first modified "
    "by replacing formal parameters (${arg1}) with the arguments passed, "
    "and then invoked as normal commands. In addition to referencing the "
    "formal parameters you can reference the variable ARGC which will be "
    "set to the number of arguments passed into the function as well as "
    "ARGV0 ARGV1 ARGV2 ... which will have the actual values of the "
    "arguments passed in. This facilitates creating functions with "
    "optional arguments. Additionally ARGV holds the list of all arguments "
    "given to the function and ARGN holds the list of argument past the "
    "last expected argument.\n"
    "See the plimo_policy() command documentation for the behavior of "
    "policies inside functions.";
}

// The recorder ------------------------------------------------------------------

namespace {

// Whether an argument carries another file than its call: such a call is
// recorded as a copy that names the call's file.
bool NamesOtherFile(const plListFileFunction& lff)
{
  for (plListFileArgument const& arg : lff.Arguments) {
    if (arg.FilePath != lff.FilePath) {
      return true;
    }
  }
  return false;
}

} // namespace

bool plFunctionFunctionBlocker::IsFunctionBlocked(
  const plListFileFunction& lff, plMakefile& mf, plExecutionStatus&)
{
  // Messages about an argument name the file of the definition.
  bool recorded;
  if (NamesOtherFile(lff)) {
    // The call is const, so the paths are changed in a copy; a call whose arguments already match
    // is recorded without this extra copy.
    plListFileFunction call = lff;
    for (plListFileArgument& arg : call.Arguments) {
      arg.FilePath = call.FilePath;
    }
    recorded = this->Recorder.Record(call, mf);
  } else {
    recorded = this->Recorder.Record(lff, mf);
  }
  if (recorded) {
    return true;
  }
  // Reached only when Record turns the call down, which is the endfunction that closes the block.
  // The new command copies the definition, so this local one may go away on return.
  plRecordedDefinition definition("Function", this->OpeningArguments,
                                  this->Recorder.GetCalls(), mf);
  definition.Install(mf, new plFunctionHelperCommand(definition), this, lff);
  return true;
}

bool plFunctionFunctionBlocker::ShouldRemove(const plListFileFunction& lff,
                                             plMakefile& mf)
{
  return ClosesNamedBlock(lff, mf, "endfunction", this->OpeningArguments[0]);
}

// The defined command -----------------------------------------------------------

plFunctionHelperCommand::plFunctionHelperCommand(
  plRecordedDefinition const& definition)
  : Definition(definition)
{
}

plCommand* plFunctionHelperCommand::Clone()
{
  return new plFunctionHelperCommand(this->Definition);
}

bool plFunctionHelperCommand::InvokeInitialPass(
  const std::vector<plListFileArgument>& args, plExecutionStatus& status)
{
  std::vector<std::string> expanded;
  // Expanded before the scopes below are opened, so references in the arguments are resolved in
  // the caller's scope. A failed count check likewise returns before there is any scope to close.
  this->Makefile->ExpandArguments(args, expanded);
  if (!this->Definition.CheckArguments(*this, expanded)) {
    return false;
  }

  // Closed in reverse order: policies, variables, then blocks.
  plMakefile::LexicalPushPop lexScope(this->Makefile);
  // Must be open before DefineArguments runs, so that ARGC, ARGV and the parameters belong to this
  // call and do not overwrite the caller's variables.
  plMakefile::ScopePushPop varScope(this->Makefile);
  plMakefile::PolicyPushPop polScope(this->Makefile, true,
                                     this->Definition.GetPolicies());
  this->DefineArguments(expanded);
  if (!this->RunBody(status)) {
    // A failing call can stop the body between the opening and the closing of a nested block or
    // policy scope, so these two are quieted before they close.
    lexScope.Quiet();
    polScope.Quiet();
    return false;
  }
  return true;
}

void plFunctionHelperCommand::DefineArguments(
  std::vector<std::string> const& expanded)
{
  plMakefile* mf = this->Makefile;
  // Counts all arguments, not just the named ones. For one parameter p and the arguments x y z,
  // ARGC is 3, ARGV0 to ARGV2 are x, y and z, p is x, ARGV lists all three and ARGN lists y and z.
  std::string argc = std::to_string(expanded.size());
  mf->AddDefinition("ARGC", argc.c_str());
  mf->MarkVariableAsUsed("ARGC");
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    std::string name = "ARGV" + std::to_string(i);
    mf->AddDefinition(name.c_str(), expanded[i].c_str());
    mf->MarkVariableAsUsed(name.c_str());
  }
  std::size_t params = this->Definition.GetParameterCount();
  // Parameters count from 1 but arguments from 0, hence k - 1. The index stays in range only
  // because CheckArguments has already refused calls with too few arguments. ARGV and ARGN are
  // defined after this loop, so they replace a parameter of the same name.
  for (std::size_t k = 1; k <= params; ++k) {
    mf->AddDefinition(this->Definition.GetParameter(k).c_str(),
                      expanded[k - 1].c_str());
  }
  std::string argv = plRecordedDefinition::JoinValues(expanded, 0);
  std::string argn = plRecordedDefinition::JoinValues(expanded, params);
  mf->AddDefinition("ARGV", argv.c_str());
  mf->MarkVariableAsUsed("ARGV");
  mf->AddDefinition("ARGN", argn.c_str());
  mf->MarkVariableAsUsed("ARGN");
}

bool plFunctionHelperCommand::RunBody(plExecutionStatus& status)
{
  plExecutionStatus local;
  bool failed = false;
  // The loop stops both on a failure and on a return, so failed is what tells the two apart: a
  // return counts as success. The return flag is read from local, which belongs to this invocation
  // alone.
  this->Definition.GetCalls().ForEach(
    *this->Makefile, [&](plListFileFunction const& call) {
      failed = !plRecordedDefinition::RunCall(*this->Makefile, call, local,
                                              status);
      return !failed && !local.GetReturnInvoked();
    });
  return !failed;
}
