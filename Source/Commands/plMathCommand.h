#ifndef plMathCommand_h
#define plMathCommand_h

#include "Language/plCommand.h"

// math(EXPR): evaluates an integer expression into a variable.
class plMathCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plMathCommand, plCommand)

  // False for a bad sub-command, argument count or expression.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plMathCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "math"; }
  const char* GetTerseDocumentation() override
  {
    return "Mathematical expressions.";
  }
  const char* GetFullDocumentation() override;

private:
  // The output variable is left unchanged on failure.
  bool HandleExprCommand(std::vector<std::string> const& args);
};

#endif
