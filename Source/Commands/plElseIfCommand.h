#ifndef plElseIfCommand_h
#define plElseIfCommand_h

#include "Language/plCommand.h"

// elseif(): runs only outside an if block, where it is misplaced.
class plElseIfCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plElseIfCommand, plCommand)

  // Always fails: a call inside a block is taken by the block.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plElseIfCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "elseif"; }
  const char* GetTerseDocumentation() override
  {
    return "Starts the elseif portion of an if block.";
  }
  const char* GetFullDocumentation() override
  {
    return "  elseif(expression)\n"
           "See the if command.";
  }
};

#endif
