/*
 * Refuses each call with an error, and clones itself with the name, Driver and ScriptHandler so
 * that the copy answers alike.
 */
#include "Vardo/plVardoPendingCommand.h"

bool plVardoPendingCommand::InitialPass(std::vector<std::string> const&,
                                        plExecutionStatus&)
{
  this->SetError("is not available yet.");
  return false;
}

plCommand* plVardoPendingCommand::Clone()
{
  plVardoPendingCommand* c = new plVardoPendingCommand(this->Name);
  c->Driver = this->Driver;
  c->ScriptHandler = this->ScriptHandler;
  return c;
}
