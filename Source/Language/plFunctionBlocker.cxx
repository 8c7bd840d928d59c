/*
 * Gives block recorders two shared steps: recognizing the call that closes a named block, and
 * replaying one recorded call while watching for return and break.
 */
#include "Language/plFunctionBlocker.h"

#include "ostra/SystemTools.h"
#include "Language/plExecutionStatus.h"
#include "Language/plMakefile.h"

#include <vector>

bool plFunctionBlocker::ClosesNamedBlock(const plListFileFunction& lff,
                                         plMakefile& mf,
                                         const char* closingName,
                                         std::string const& name)
{
  // The name is tested first, so the arguments of other calls are not expanded here.
  if (plsys::SystemTools::Strucmp(lff.Name.c_str(), closingName) != 0) {
    return false;
  }
  std::vector<std::string> expandedArguments;
  mf.ExpandArguments(lff.Arguments, expandedArguments);
  return expandedArguments.empty() || expandedArguments[0] == name;
}

bool plFunctionBlocker::ReplayCall(const plListFileFunction& call,
                                   plMakefile& mf, plExecutionStatus& local,
                                   plExecutionStatus& status)
{
  local.Clear();
  mf.ExecuteCommand(call, local);
  if (local.GetReturnInvoked()) {
    status.SetReturnInvoked(true);
    return false;
  }
  // A break stops the replay but stays in local, where the caller can read it; it is not copied to
  // status.
  return !local.GetBreakInvoked();
}
