/*
 * Fails with a fixed message at the entry that receives the raw arguments, so InitialPass is not
 * called.
 */
#include "Commands/plEndForEachCommand.h"

bool plEndForEachCommand::InvokeInitialPass(
  const std::vector<plListFileArgument>&, plExecutionStatus&)
{
  this->SetError("An ENDFOREACH command was found outside of a proper "
                 "FOREACH ENDFOREACH structure. Or its arguments did not "
                 "match the opening FOREACH command.");
  return false;
}
