/*
 * Supplies the steps that commands defined by a recorded block have in common. The constructor
 * keeps the name, parameters and calls and records the policies; CheckArguments and JoinValues
 * prepare an invocation, and RunCall does one step of the body. Install puts the new command in
 * place and ends the recording.
 */
#include "Commands/plRecordedDefinition.h"

#include "ostra/SystemTools.h"
#include "Language/plCommand.h"
#include "Language/plExecutionStatus.h"
#include "Language/plFunctionBlocker.h"
#include "Language/plMakefile.h"
#include "Driver/plimo.h"

#include <memory>

plRecordedDefinition::plRecordedDefinition(
  const char* kind, std::vector<std::string> const& nameAndParameters,
  plRecordedCalls const& calls, plMakefile& mf)
  : Kind(kind)
  , NameAndParameters(nameAndParameters)
  , Calls(calls)
  , Documentation(std::string(kind) + " named: " + nameAndParameters[0])
{
  mf.RecordPolicies(this->Policies);
}

bool plRecordedDefinition::CheckArguments(
  plCommand& cmd, std::vector<std::string> const& values) const
{
  // Extra values are accepted: with two parameters, two or more values pass and one fails.
  if (values.size() >= this->GetParameterCount()) {
    return true;
  }
  cmd.SetError(std::string(this->Kind) +
               " invoked with incorrect arguments for " +
               plsys::SystemTools::LowerCase(this->Kind) +
               " named: " + this->GetName());
  return false;
}

std::string plRecordedDefinition::JoinValues(
  std::vector<std::string> const& values, std::size_t first)
{
  std::string list;
  for (std::size_t i = first; i < values.size(); ++i) {
    // The test is on the text so far, not on the index, so "", "a", "", "b" gives "a;;b".
    if (!list.empty()) {
      list += ";";
    }
    list += values[i];
  }
  return list;
}

bool plRecordedDefinition::RunCall(plMakefile& mf,
                                   plListFileFunction const& call,
                                   plExecutionStatus& local,
                                   plExecutionStatus& status)
{
  local.Clear();
  // A call can return true and still carry a nested error, so the flag is tested as well.
  if (!mf.ExecuteCommand(call, local) || local.GetNestedError()) {
    status.SetNestedError(true);
    return false;
  }
  return true;
}

void plRecordedDefinition::Install(plMakefile& mf, plCommand* command,
                                   plFunctionBlocker* recorder,
                                   plListFileFunction const& closing) const
{
  std::string name = plsys::SystemTools::LowerCase(this->GetName());
  // Renaming comes first, while the name still refers to the earlier command; after AddCommand it
  // would move the new one.
  mf.GetPlimoInstance()->RenameCommand(name.c_str(), ("_" + name).c_str());
  mf.AddCommand(command);

  // Destroys the recorder on the way out.
  std::unique_ptr<plFunctionBlocker> self =
    mf.RemoveFunctionBlocker(recorder, closing);
}
