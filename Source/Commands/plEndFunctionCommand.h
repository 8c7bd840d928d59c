#ifndef plEndFunctionCommand_h
#define plEndFunctionCommand_h

#include "Language/plCommand.h"

// endfunction(): runs only outside a function block, where it is
// misplaced.
class plEndFunctionCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plEndFunctionCommand, plCommand)

  // Always fails, without expanding the arguments.
  bool InvokeInitialPass(const std::vector<plListFileArgument>& args,
                         plExecutionStatus& status) override;
  // Never reached.
  bool InitialPass(std::vector<std::string> const&,
                   plExecutionStatus&) override
  {
    return false;
  }
  plCommand* Clone() override { return new plEndFunctionCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "endfunction"; }
  const char* GetTerseDocumentation() override
  {
    return "Ends a list of commands in a function block.";
  }
  const char* GetFullDocumentation() override
  {
    return "  endfunction(expression)\n"
           "See the function command.";
  }
};

#endif
