/*
 * Reports a misplaced else by setting a fixed error text and failing, whatever arguments the call
 * carries.
 */
#include "Commands/plElseCommand.h"

bool plElseCommand::InitialPass(std::vector<std::string> const&,
                                plExecutionStatus&)
{
  this->SetError("An ELSE command was found outside of a proper IF ENDIF "
                 "structure. Or its arguments did not match the opening IF "
                 "command.");
  return false;
}
