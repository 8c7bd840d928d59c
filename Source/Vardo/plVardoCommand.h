#ifndef plVardoCommand_h
#define plVardoCommand_h

#include "Language/plCommand.h"

class plVardo;
class plVardoScriptHandler;

// Base of the vardo_* script commands: a command that also knows the test
// driver and the script handler that registered it.
class plVardoCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plVardoCommand, plCommand)

  // Both set by plVardoScriptHandler::AddVardoCommand; not owned.
  plVardo* Driver = nullptr;
  plVardoScriptHandler* ScriptHandler = nullptr;

protected:
  // Gives a fresh clone this command's references and returns it.
  template <typename T>
  T* CloneReferences(T* copy) const
  {
    copy->Driver = this->Driver;
    copy->ScriptHandler = this->ScriptHandler;
    return copy;
  }
};

#endif
