#ifndef plMessageCommand_h
#define plMessageCommand_h

#include "Language/plCommand.h"

// message(): shows a text to the user as a plain message, a status line, a
// warning or an error.
class plMessageCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plMessageCommand, plCommand)

  // False only without arguments; errors are issued, not returned.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plMessageCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "message"; }
  const char* GetTerseDocumentation() override
  {
    return "Display a message to the user.";
  }
  const char* GetFullDocumentation() override;
};

#endif
