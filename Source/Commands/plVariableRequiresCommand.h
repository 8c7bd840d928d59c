#ifndef plVariableRequiresCommand_h
#define plVariableRequiresCommand_h

#include "Language/plCommand.h"

// variable_requires(): checks that the variables a switched-on option needs
// are true.
class plVariableRequiresCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plVariableRequiresCommand, plCommand)

  // False only for fewer than three arguments; unmet requirements are
  // reported as an error and the command succeeds.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plVariableRequiresCommand; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "variable_requires"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated. Use the if() command instead.";
  }
  const char* GetFullDocumentation() override;
};

#endif
