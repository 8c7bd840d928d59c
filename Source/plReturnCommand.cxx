/*
 * Raises the return flag in the caller's status and reports success, whatever the arguments.
 */
#include "plReturnCommand.h"

#include "plExecutionStatus.h"

bool plReturnCommand::InitialPass(std::vector<std::string> const&,
                                  plExecutionStatus& status)
{
  status.SetReturnInvoked(true);
  return true;
}
