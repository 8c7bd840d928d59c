/*
 * Succeeds whatever the arguments are and changes nothing, so an old list file that calls the
 * command is read on without an error.
 */
#include "Commands/plSubdirDependsCommand.h"

bool plSubdirDependsCommand::InitialPass(std::vector<std::string> const&,
                                         plExecutionStatus&)
{
  return true;
}

const char* plSubdirDependsCommand::GetFullDocumentation()
{
  return "  subdir_depends(subdir dep1 dep2 ...)\n"
         "Does nothing.  It once told the build in which order to visit "
         "subdirectories; the order of targets now follows from their "
         "dependencies.";
}
