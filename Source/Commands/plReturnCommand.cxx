/*
 * Records the return request in the status and leaves acting on it to the code that runs the
 * commands.
 */
#include "Commands/plReturnCommand.h"

#include "Language/plExecutionStatus.h"

bool plReturnCommand::InitialPass(std::vector<std::string> const&,
                                  plExecutionStatus& status)
{
  status.SetReturnInvoked(true);
  return true;
}
