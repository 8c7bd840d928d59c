#ifndef plGetTargetPropertyCommand_h
#define plGetTargetPropertyCommand_h

#include "Language/plCommand.h"

// get_target_property(): reads a property of a target into a variable;
// a missing target or value gives "<variable>-NOTFOUND".
class plGetTargetPropertyCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plGetTargetPropertyCommand, plCommand)

  // False only for a wrong argument count.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plGetTargetPropertyCommand; }
  const char* GetName() override { return "get_target_property"; }
  const char* GetTerseDocumentation() override
  {
    return "Get a property from a target.";
  }
  const char* GetFullDocumentation() override;
};

#endif
