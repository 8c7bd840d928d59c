/*
 * Rejects a stray endmacro at the entry for raw arguments, setting a fixed message without calling
 * InitialPass.
 */
#include "Commands/plEndMacroCommand.h"

bool plEndMacroCommand::InvokeInitialPass(
  const std::vector<plListFileArgument>&, plExecutionStatus&)
{
  this->SetError("An ENDMACRO command was found outside of a proper MACRO "
                 "ENDMACRO structure. Or its arguments did not match the "
                 "opening MACRO command.");
  return false;
}
