#ifndef plVardoStartCommand_h
#define plVardoStartCommand_h

#include "Vardo/plVardoCommand.h"

// The command vardo_start, as far as the dashboard start reads it: whether
// a new tag is made.  The command itself comes with the script commands.
class plVardoStartCommand : public plVardoCommand
{
public:
  PL_COMMAND_TYPE(plVardoStartCommand, plVardoCommand)

  // True unless the command was given APPEND.
  bool ShouldCreateNewTag() const { return this->CreateNewTag; }

protected:
  bool CreateNewTag = true;
};

#endif
