#ifndef plEndIfCommand_h
#define plEndIfCommand_h

#include "Language/plCommand.h"

// endif(): runs only outside an if block; accepted for old projects.
class plEndIfCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plEndIfCommand, plCommand)

  // Fails when PLIMO_MINIMUM_REQUIRED_VERSION is above 1.4.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plEndIfCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "endif"; }
  const char* GetTerseDocumentation() override
  {
    return "Ends a list of commands in an if block.";
  }
  const char* GetFullDocumentation() override
  {
    return "  endif(expression)\n"
           "See the if command.";
  }
};

#endif
