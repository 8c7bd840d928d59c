#include "Commands/plMacroCommand.h"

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

void Replace(std::string& text, std::string const& from, std::string const& to)
{
  plsys::SystemTools::ReplaceString(text, from.c_str(), to.c_str());
}

} // namespace

// The macro command ----------------------------------------------------------

bool plMacroCommand::InitialPass(std::vector<std::string> const& args,
                                 plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  this->Makefile->AddFunctionBlocker(new plMacroFunctionBlocker(args));
  return true;
}

const char* plMacroCommand::GetFullDocumentation()
{
  return
    "  macro(<name> [arg1 [arg2 [arg3 ...]]])\n"
    "    COMMAND1(ARGS ...)\n"
    "    COMMAND2(ARGS ...)\n"
    "    ...\n"
    "  endmacro(<name>)\n"
    "Define a macro named <name> that takes arguments named arg1 arg2 arg3 "
    "(...).  Commands listed after macro, but before the matching "
    "endmacro, are not invoked until the macro is invoked.  When it is "
    "invoked, the commands recorded in the macro are first modified by "
    "replacing formal parameters (${arg1}) with the arguments passed, and "
    "then invoked as normal commands. In addition to referencing the "
    "formal parameters you can reference the values ${ARGC} which will be "
    "set to the number of arguments passed into the function as well as "
    "${ARGV0} ${ARGV1} ${ARGV2} ... which will have the actual values of "
    "the arguments passed in. This facilitates creating macros with "
    "optional arguments. Additionally ${ARGV} holds the list of all "
    "arguments given to the macro and ${ARGN} holds the list of argument "
    "past the last expected argument. Note that the parameters to a macro "
    "and values such as ARGN are not variables in the usual Plimo sense. "
    "They are string replacements much like the c preprocessor would do "
    "with a macro. If you want true Plimo variables you should look at the "
    "function command.\n"
    "See the plimo_policy() command documentation for the behavior of "
    "policies inside macros.";
}

// The recorder ------------------------------------------------------------------

bool plMacroFunctionBlocker::IsFunctionBlocked(const plListFileFunction& lff,
                                               plMakefile& mf,
                                               plExecutionStatus&)
{
  if (!plsys::SystemTools::Strucmp(lff.Name.c_str(), "macro")) {
    ++this->NestingDepth;
  } else if (!plsys::SystemTools::Strucmp(lff.Name.c_str(), "endmacro")) {
    if (this->NestingDepth == 0) {
      this->Define(lff, mf);
      return true;
    }
    --this->NestingDepth;
  }
  this->RecordedCalls.push_back(lff);
  return true;
}

void plMacroFunctionBlocker::Define(const plListFileFunction& lff,
                                    plMakefile& mf)
{
  // The signature lists the macro command's words: "m( m a b )".
  std::string signature = this->OpeningArguments[0] + "(";
  for (std::string const& word : this->OpeningArguments) {
    signature += " " + word;
  }
  signature += " )";
  mf.AddMacro(this->OpeningArguments[0].c_str(), signature.c_str());

  plMacroHelperCommand::PolicyMap policies;
  mf.RecordPolicies(policies);
  plMacroHelperCommand* m = new plMacroHelperCommand(
    this->OpeningArguments, this->RecordedCalls, policies);

  // A command of the same name stays reachable as "_" and its name.
  std::string name = plsys::SystemTools::LowerCase(this->OpeningArguments[0]);
  mf.GetPlimoInstance()->RenameCommand(name.c_str(), ("_" + name).c_str());
  mf.AddCommand(m);

  // Destroys this recorder on the way out.
  std::unique_ptr<plFunctionBlocker> self = mf.RemoveFunctionBlocker(this, lff);
}

bool plMacroFunctionBlocker::ShouldRemove(const plListFileFunction& lff,
                                          plMakefile& mf)
{
  return ClosesNamedBlock(lff, mf, "endmacro", this->OpeningArguments[0]);
}

// The defined command -----------------------------------------------------------

plMacroHelperCommand::plMacroHelperCommand(
  std::vector<std::string> const& nameAndParameters,
  std::vector<plListFileFunction> const& calls, PolicyMap const& policies)
  : NameAndParameters(nameAndParameters)
  , RecordedCalls(calls)
  , RecordedPolicies(policies)
  , Documentation("Macro named: " + nameAndParameters[0])
{
}

plCommand* plMacroHelperCommand::Clone()
{
  plMacroHelperCommand* m = new plMacroHelperCommand(
    this->NameAndParameters, this->RecordedCalls, this->RecordedPolicies);
  m->DefinitionFile = this->DefinitionFile;
  return m;
}

bool plMacroHelperCommand::InvokeInitialPass(
  const std::vector<plListFileArgument>& args, plExecutionStatus& status)
{
  std::vector<std::string> values;
  this->Makefile->ExpandArguments(args, values);
  if (values.size() < this->NameAndParameters.size() - 1) {
    this->SetError("Macro invoked with incorrect arguments for macro named: " +
                   this->NameAndParameters[0]);
    return false;
  }

  // Closed in reverse order: policies, then blocks.
  plMakefile::LexicalPushPop lexScope(this->Makefile);
  plMakefile::PolicyPushPop polScope(this->Makefile, true,
                                     this->RecordedPolicies);
  if (!this->RecordedCalls.empty()) {
    this->DefinitionFile = this->RecordedCalls[0].FilePath;
  }
  if (!this->RunBody(values, status)) {
    lexScope.Quiet();
    polScope.Quiet();
    return false;
  }
  return true;
}

bool plMacroHelperCommand::RunBody(std::vector<std::string> const& values,
                                   plExecutionStatus& status)
{
  for (plListFileFunction const& recorded : this->RecordedCalls) {
    plListFileFunction call = this->Substitute(recorded, values);
    plExecutionStatus local;
    if (!this->Makefile->ExecuteCommand(call, local) ||
        local.GetNestedError()) {
      status.SetNestedError(true);
      return false;
    }
    if (local.GetReturnInvoked()) {
      status.SetReturnInvoked(true);
      return true;
    }
    if (local.GetBreakInvoked()) {
      status.SetBreakInvoked(true);
      return true;
    }
  }
  return true;
}

plListFileFunction plMacroHelperCommand::Substitute(
  const plListFileFunction& recorded,
  std::vector<std::string> const& values) const
{
  std::size_t params = this->NameAndParameters.size() - 1;
  std::string count = std::to_string(values.size());
  std::string argn = JoinList(values.begin() + params, values.end());
  std::string argv = JoinList(values.begin(), values.end());

  plListFileFunction call;
  call.Name = recorded.Name;
  call.FilePath = recorded.FilePath;
  call.Line = recorded.Line;
  for (plListFileArgument const& arg : recorded.Arguments) {
    std::string text = arg.Value;
    // Each step scans what the previous ones left, in this order.
    for (std::size_t k = 1; k <= params; ++k) {
      Replace(text, "${" + this->NameAndParameters[k] + "}", values[k - 1]);
    }
    Replace(text, "${ARGC}", count);
    Replace(text, "${ARGN}", argn);
    if (text.find("${ARGV") != std::string::npos) {
      Replace(text, "${ARGV}", argv);
      for (std::size_t i = 0; i < values.size(); ++i) {
        Replace(text, "${ARGV" + std::to_string(i) + "}", values[i]);
      }
    }
    call.Arguments.push_back(
      plListFileArgument(text, arg.Quoted, this->DefinitionFile, arg.Line));
  }
  return call;
}
