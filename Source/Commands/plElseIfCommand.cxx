/*
 * Reports a misplaced elseif with a fixed error text and fails, ignoring its arguments.
 */
#include "Commands/plElseIfCommand.h"

bool plElseIfCommand::InitialPass(std::vector<std::string> const&,
                                  plExecutionStatus&)
{
  this->SetError("An ELSEIF command was found outside of a proper IF ENDIF "
                 "structure.");
  return false;
}
