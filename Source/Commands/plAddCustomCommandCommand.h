#ifndef plAddCustomCommandCommand_h
#define plAddCustomCommandCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// add_custom_command(): declares a rule that produces files, or commands
// that run around the build of a target.
class plAddCustomCommandCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plAddCustomCommandCommand, plCommand)

  // False, after SetError, for bad arguments or outputs; every check comes
  // before the rule is added.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plAddCustomCommandCommand; }
  const char* GetName() override { return "add_custom_command"; }
  const char* GetTerseDocumentation() override
  {
    return "Add a custom build rule to the generated build system.";
  }
  const char* GetFullDocumentation() override;

private:
  // False, after SetError, for an output in a protected source tree (which
  // also stops the list file) or with a character a rule cannot name.
  bool CheckOutputs(std::vector<std::string> const& outputs);
};

#endif
