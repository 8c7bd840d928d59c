/*
 * Decides by the required version whether a stray endif is ignored or reported.
 */
#include "Commands/plEndIfCommand.h"

#include "Language/plMakefile.h"

#include <cstdlib>

bool plEndIfCommand::InitialPass(std::vector<std::string> const&,
                                 plExecutionStatus&)
{
  // Projects written for 1.4 and earlier may close blocks twice.
  const char* version =
    this->Makefile->GetDefinition("PLIMO_MINIMUM_REQUIRED_VERSION");
  // An unset version counts as old. atof stops at a second dot: "1.4.3" reads as 1.4 and passes.
  if (!version || atof(version) <= 1.4) {
    return true;
  }
  this->SetError("An ENDIF command was found outside of a proper IF ENDIF "
                 "structure. Or its arguments did not match the opening IF "
                 "command.");
  return false;
}
