#ifndef plVardoPendingCommand_h
#define plVardoPendingCommand_h

#include "Vardo/plVardoCommand.h"

#include <string>
#include <vector>

// Stands for a vardo_* command whose class is not in the tree yet: it
// carries the command's name and fails when called.
class plVardoPendingCommand : public plVardoCommand
{
public:
  explicit plVardoPendingCommand(std::string name)
    : Name(std::move(name))
  {
  }

  PL_COMMAND_TYPE(plVardoPendingCommand, plVardoCommand)

  // Always fails: "<name> is not available yet."
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override;
  const char* GetName() override { return this->Name.c_str(); }
  const char* GetTerseDocumentation() override
  {
    return "Not available yet.";
  }
  const char* GetFullDocumentation() override
  {
    return "This command is not available yet.";
  }

private:
  std::string Name;
};

#endif
