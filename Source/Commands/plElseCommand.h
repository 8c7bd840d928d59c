#ifndef plElseCommand_h
#define plElseCommand_h

#include "Language/plCommand.h"

// else(): runs only outside an if block, where it is misplaced.
class plElseCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plElseCommand, plCommand)

  // Always fails: a call inside a block is taken by the block.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plElseCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "else"; }
  const char* GetTerseDocumentation() override
  {
    return "Starts the else portion of an if block.";
  }
  const char* GetFullDocumentation() override
  {
    return "  else(expression)\n"
           "See the if command.";
  }
};

#endif
