#ifndef plEnableTestingCommand_h
#define plEnableTestingCommand_h

#include "Language/plCommand.h"

// enable_testing(): switches testing on for the current directory and the
// directories added below it afterwards.
class plEnableTestingCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plEnableTestingCommand, plCommand)

  // Ignores its arguments; always true.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plEnableTestingCommand; }
  const char* GetName() override { return "enable_testing"; }
  const char* GetTerseDocumentation() override
  {
    return "Enable testing for current directory and below.";
  }
  const char* GetFullDocumentation() override
  {
    return "  enable_testing()\n"
           "Enables testing for this directory and the directories added "
           "below it: their tests are written to the test list that vardo "
           "reads.  Call it in the top directory to get the \"test\" "
           "target.";
  }
};

#endif
