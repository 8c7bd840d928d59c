#ifndef plLoadCommandCommand_h
#define plLoadCommandCommand_h

#include "Language/plCommand.h"

// load_command(): loads a command from a plug-in module and registers it
// with the driver.
class plLoadCommandCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plLoadCommandCommand, plCommand)

  // False when the module is not found, cannot be opened, has no init
  // function or names no command; true, doing nothing, without arguments.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plLoadCommandCommand; }
  const char* GetName() override { return "load_command"; }
  const char* GetTerseDocumentation() override
  {
    return "Load a command into a running Plimo.";
  }
  const char* GetFullDocumentation() override;

private:
  // Empty when no readable module file comes first along the search.
  std::string FindModule(std::string const& moduleName,
                         std::vector<std::string> const& args) const;
};

#endif
