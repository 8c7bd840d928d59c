#ifndef plGetPlimoPropertyCommand_h
#define plGetPlimoPropertyCommand_h

#include "Language/plCommand.h"

// get_plimo_property(): reads a property of the running program into a
// variable; VARIABLES, MACROS and COMPONENTS are computed here.
class plGetPlimoPropertyCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plGetPlimoPropertyCommand, plCommand)

  // False with fewer than two arguments; an unknown property reads
  // "NOTFOUND".
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plGetPlimoPropertyCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "get_plimo_property"; }
  const char* GetTerseDocumentation() override
  {
    return "Get a property of the Plimo instance.";
  }
  const char* GetFullDocumentation() override;
};

#endif
