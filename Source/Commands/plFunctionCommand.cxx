#include "Commands/plFunctionCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plExecutionStatus.h"
#include "Language/plMakefile.h"
#include "Driver/plimo.h"

#include <memory>

namespace {

// The texts joined with ";", empty ones kept except at the start.
std::string JoinList(std::vector<std::string>::const_iterator first,
                     std::vector<std::string>::const_iterator last)
{
  std::string list;
  for (; first != last; ++first) {
    if (!list.empty()) {
      list += ";";
    }
    list += *first;
  }
  return list;
}

} // namespace

// The function command -------------------------------------------------------

bool plFunctionCommand::InitialPass(std::vector<std::string> const& args,
                                    plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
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

bool plFunctionFunctionBlocker::IsFunctionBlocked(
  const plListFileFunction& lff, plMakefile& mf, plExecutionStatus&)
{
  if (!plsys::SystemTools::Strucmp(lff.Name.c_str(), "function")) {
    ++this->NestingDepth;
  } else if (!plsys::SystemTools::Strucmp(lff.Name.c_str(), "endfunction")) {
    if (this->NestingDepth == 0) {
      this->Define(lff, mf);
      return true;
    }
    --this->NestingDepth;
  }
  this->RecordedCalls.push_back(lff);
  return true;
}

void plFunctionFunctionBlocker::Define(const plListFileFunction& lff,
                                       plMakefile& mf)
{
  plFunctionHelperCommand::PolicyMap policies;
  mf.RecordPolicies(policies);
  plFunctionHelperCommand* f = new plFunctionHelperCommand(
    this->OpeningArguments, this->RecordedCalls, policies);

  // A command of the same name stays reachable as "_" and its name.
  std::string name = plsys::SystemTools::LowerCase(this->OpeningArguments[0]);
  mf.GetPlimoInstance()->RenameCommand(name.c_str(), ("_" + name).c_str());
  mf.AddCommand(f);

  // Destroys this recorder on the way out.
  std::unique_ptr<plFunctionBlocker> self = mf.RemoveFunctionBlocker(this, lff);
}

bool plFunctionFunctionBlocker::ShouldRemove(const plListFileFunction& lff,
                                             plMakefile& mf)
{
  return ClosesNamedBlock(lff, mf, "endfunction", this->OpeningArguments[0]);
}

// The defined command -----------------------------------------------------------

plFunctionHelperCommand::plFunctionHelperCommand(
  std::vector<std::string> const& nameAndParameters,
  std::vector<plListFileFunction> const& calls, PolicyMap const& policies)
  : NameAndParameters(nameAndParameters)
  , RecordedCalls(calls)
  , RecordedPolicies(policies)
  , Documentation("Function named: " + nameAndParameters[0])
{
  // Messages about an argument name the file of the definition.
  for (plListFileFunction& call : this->RecordedCalls) {
    for (plListFileArgument& arg : call.Arguments) {
      arg.FilePath = call.FilePath;
    }
  }
}

plCommand* plFunctionHelperCommand::Clone()
{
  return new plFunctionHelperCommand(this->NameAndParameters,
                                     this->RecordedCalls,
                                     this->RecordedPolicies);
}

bool plFunctionHelperCommand::InvokeInitialPass(
  const std::vector<plListFileArgument>& args, plExecutionStatus& status)
{
  std::vector<std::string> expanded;
  this->Makefile->ExpandArguments(args, expanded);
  if (expanded.size() < this->NameAndParameters.size() - 1) {
    this->SetError(
      "Function invoked with incorrect arguments for function named: " +
      this->NameAndParameters[0]);
    return false;
  }

  // Closed in reverse order: policies, variables, then blocks.
  plMakefile::LexicalPushPop lexScope(this->Makefile);
  plMakefile::ScopePushPop varScope(this->Makefile);
  plMakefile::PolicyPushPop polScope(this->Makefile, true,
                                     this->RecordedPolicies);
  this->DefineArguments(expanded);
  if (!this->RunBody(status)) {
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
  std::string argc = std::to_string(expanded.size());
  mf->AddDefinition("ARGC", argc.c_str());
  mf->MarkVariableAsUsed("ARGC");
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    std::string name = "ARGV" + std::to_string(i);
    mf->AddDefinition(name.c_str(), expanded[i].c_str());
    mf->MarkVariableAsUsed(name.c_str());
  }
  for (std::size_t k = 1; k < this->NameAndParameters.size(); ++k) {
    mf->AddDefinition(this->NameAndParameters[k].c_str(),
                      expanded[k - 1].c_str());
  }
  std::size_t params = this->NameAndParameters.size() - 1;
  std::string argv = JoinList(expanded.begin(), expanded.end());
  std::string argn = JoinList(expanded.begin() + params, expanded.end());
  mf->AddDefinition("ARGV", argv.c_str());
  mf->MarkVariableAsUsed("ARGV");
  mf->AddDefinition("ARGN", argn.c_str());
  mf->MarkVariableAsUsed("ARGN");
}

bool plFunctionHelperCommand::RunBody(plExecutionStatus& status)
{
  for (plListFileFunction const& call : this->RecordedCalls) {
    plExecutionStatus local;
    if (!this->Makefile->ExecuteCommand(call, local) ||
        local.GetNestedError()) {
      status.SetNestedError(true);
      return false;
    }
    if (local.GetReturnInvoked()) {
      return true;
    }
  }
  return true;
}
