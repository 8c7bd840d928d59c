#ifndef plEndWhileCommand_h
#define plEndWhileCommand_h

#include "Language/plCommand.h"

// endwhile(): runs only outside a while block, where it is misplaced.
class plEndWhileCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plEndWhileCommand, plCommand)

  // Always fails, without expanding the arguments.
  bool InvokeInitialPass(const std::vector<plListFileArgument>& args,
                         plExecutionStatus& status) override;
  // Never reached.
  bool InitialPass(std::vector<std::string> const&,
                   plExecutionStatus&) override
  {
    return false;
  }
  plCommand* Clone() override { return new plEndWhileCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "endwhile"; }
  const char* GetTerseDocumentation() override
  {
    return "Ends a list of commands in a while block.";
  }
  const char* GetFullDocumentation() override
  {
    return "  endwhile(expression)\n"
           "See the while command.";
  }
};

#endif
