#ifndef plEndForEachCommand_h
#define plEndForEachCommand_h

#include "Language/plCommand.h"

// endforeach(): runs only outside a foreach block, where it is misplaced.
class plEndForEachCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plEndForEachCommand, plCommand)

  // Always fails, without expanding the arguments.
  bool InvokeInitialPass(const std::vector<plListFileArgument>& args,
                         plExecutionStatus& status) override;
  // Never reached.
  bool InitialPass(std::vector<std::string> const&,
                   plExecutionStatus&) override
  {
    return false;
  }
  plCommand* Clone() override { return new plEndForEachCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "endforeach"; }
  const char* GetTerseDocumentation() override
  {
    return "Ends a list of commands in a FOREACH block.";
  }
  const char* GetFullDocumentation() override
  {
    return "  endforeach(expression)\n"
           "See the FOREACH command.";
  }
};

#endif
