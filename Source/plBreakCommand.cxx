/*
 * Raises the break flag in the caller's status and reports success, whatever the arguments.
 */
#include "plBreakCommand.h"

#include "plExecutionStatus.h"

bool plBreakCommand::InitialPass(std::vector<std::string> const&,
                                 plExecutionStatus& status)
{
  status.SetBreakInvoked(true);
  return true;
}
