/*
 * Sets a flag on the status it was handed and reports success; no loop is unwound here.
 */
#include "Commands/plBreakCommand.h"

#include "Language/plExecutionStatus.h"

bool plBreakCommand::InitialPass(std::vector<std::string> const&,
                                 plExecutionStatus& status)
{
  status.SetBreakInvoked(true);
  return true;
}
