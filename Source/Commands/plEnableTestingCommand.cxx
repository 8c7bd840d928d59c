/*
 * Turns testing on by setting the variable PLIMO_TESTING_ENABLED to 1 in the current makefile.
 */
#include "Commands/plEnableTestingCommand.h"

#include "Language/plMakefile.h"

bool plEnableTestingCommand::InitialPass(std::vector<std::string> const&,
                                         plExecutionStatus&)
{
  this->Makefile->AddDefinition("PLIMO_TESTING_ENABLED", "1");
  return true;
}
