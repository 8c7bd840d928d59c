#ifndef plEndMacroCommand_h
#define plEndMacroCommand_h

#include "Language/plCommand.h"

// endmacro(): runs only outside a macro block, where it is misplaced.
class plEndMacroCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plEndMacroCommand, plCommand)

  // Always fails, without expanding the arguments.
  bool InvokeInitialPass(const std::vector<plListFileArgument>& args,
                         plExecutionStatus& status) override;
  // Never reached.
  bool InitialPass(std::vector<std::string> const&,
                   plExecutionStatus&) override
  {
    return false;
  }
  plCommand* Clone() override { return new plEndMacroCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "endmacro"; }
  const char* GetTerseDocumentation() override
  {
    return "Ends a list of commands in a macro block.";
  }
  const char* GetFullDocumentation() override
  {
    return "  endmacro(expression)\n"
           "See the macro command.";
  }
};

#endif
