#ifndef plAddDependenciesCommand_h
#define plAddDependenciesCommand_h

#include "Language/plCommand.h"

// add_dependencies(): makes a target depend on other targets, which are
// then built first.
class plAddDependenciesCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plAddDependenciesCommand, plCommand)

  // False, after SetError, with fewer than two arguments or an unknown
  // target; the names depended on are resolved when generating.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plAddDependenciesCommand; }
  const char* GetName() override { return "add_dependencies"; }
  const char* GetTerseDocumentation() override
  {
    return "Add a dependency between top-level targets.";
  }
  const char* GetFullDocumentation() override;
};

#endif
