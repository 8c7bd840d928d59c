#ifndef plGetTestPropertyCommand_h
#define plGetTestPropertyCommand_h

#include "Language/plCommand.h"

// get_test_property(): reads a property of a test of the directory into a
// variable; a missing test or value gives "NOTFOUND".
class plGetTestPropertyCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plGetTestPropertyCommand, plCommand)

  // False only with fewer than three arguments.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plGetTestPropertyCommand; }
  const char* GetName() override { return "get_test_property"; }
  const char* GetTerseDocumentation() override
  {
    return "Get a property of the test.";
  }
  const char* GetFullDocumentation() override;
};

#endif
