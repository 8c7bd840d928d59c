#include "Commands/plMacroCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plExecutionStatus.h"
#include "Language/plMakefile.h"

namespace {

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
  if (!this->Recorder.Record(lff, mf)) {
    this->Define(lff, mf);
  }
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

  plRecordedDefinition definition("Macro", this->OpeningArguments,
                                  this->Recorder.GetCalls(), mf);
  definition.Install(mf, new plMacroHelperCommand(definition), this, lff);
}

bool plMacroFunctionBlocker::ShouldRemove(const plListFileFunction& lff,
                                          plMakefile& mf)
{
  return ClosesNamedBlock(lff, mf, "endmacro", this->OpeningArguments[0]);
}

// The defined command -----------------------------------------------------------

plMacroHelperCommand::plMacroHelperCommand(
  plRecordedDefinition const& definition)
  : Definition(definition)
{
}

plCommand* plMacroHelperCommand::Clone()
{
  plMacroHelperCommand* m = new plMacroHelperCommand(this->Definition);
  m->DefinitionFile = this->DefinitionFile;
  return m;
}

bool plMacroHelperCommand::InvokeInitialPass(
  const std::vector<plListFileArgument>& args, plExecutionStatus& status)
{
  std::vector<std::string> values;
  this->Makefile->ExpandArguments(args, values);
  if (!this->Definition.CheckArguments(*this, values)) {
    return false;
  }

  // Closed in reverse order: policies, then blocks.
  plMakefile::LexicalPushPop lexScope(this->Makefile);
  plMakefile::PolicyPushPop polScope(this->Makefile, true,
                                     this->Definition.GetPolicies());
  if (!this->Definition.GetCalls().Empty()) {
    this->DefinitionFile = this->Definition.GetCalls().Front().FilePath;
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
  plExecutionStatus local;
  bool failed = false;
  this->Definition.GetCalls().ForEach(
    *this->Makefile, [&](plListFileFunction const& recorded) {
      plListFileFunction call = this->Substitute(recorded, values);
      if (!plRecordedDefinition::RunCall(*this->Makefile, call, local,
                                         status)) {
        failed = true;
        return false;
      }
      if (local.GetReturnInvoked()) {
        status.SetReturnInvoked(true);
        return false;
      }
      if (local.GetBreakInvoked()) {
        status.SetBreakInvoked(true);
        return false;
      }
      return true;
    });
  return !failed;
}
plListFileFunction plMacroHelperCommand::Substitute(
  const plListFileFunction& recorded,
  std::vector<std::string> const& values) const
{
  std::size_t params = this->Definition.GetParameterCount();
  std::string count = std::to_string(values.size());
  std::string argn = plRecordedDefinition::JoinValues(values, params);
  std::string argv = plRecordedDefinition::JoinValues(values, 0);

  plListFileFunction call;
  call.Name = recorded.Name;
  call.FilePath = recorded.FilePath;
  call.Line = recorded.Line;
  for (plListFileArgument const& arg : recorded.Arguments) {
    std::string text = arg.Value;
    // Each step scans what the previous ones left, in this order.
    for (std::size_t k = 1; k <= params; ++k) {
      Replace(text, "${" + this->Definition.GetParameter(k) + "}",
              values[k - 1]);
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
