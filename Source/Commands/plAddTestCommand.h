#ifndef plAddTestCommand_h
#define plAddTestCommand_h

#include "Language/plCommand.h"

// add_test(): declares a test of the directory, in the plain form (name,
// program, arguments) or the NAME form with keywords.
class plAddTestCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plAddTestCommand, plCommand)

  // False, after SetError, for bad arguments or a name already used in a
  // way the form does not allow; nothing is created then.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plAddTestCommand; }
  const char* GetName() override { return "add_test"; }
  const char* GetTerseDocumentation() override
  {
    return "Add a test to the project with the specified arguments.";
  }
  const char* GetFullDocumentation() override;

private:
  bool HandleNameMode(std::vector<std::string> const& args);
};

#endif
