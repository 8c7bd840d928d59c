#ifndef plSetTestsPropertiesCommand_h
#define plSetTestsPropertiesCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// set_tests_properties(): sets name and value pairs on tests of the
// directory.
class plSetTestsPropertiesCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plSetTestsPropertiesCommand, plCommand)

  // False, after SetError, for bad arguments or a missing test; the tests
  // named before it keep their new properties.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plSetTestsPropertiesCommand; }
  const char* GetName() override { return "set_tests_properties"; }
  const char* GetTerseDocumentation() override
  {
    return "Set a property of the tests.";
  }
  const char* GetFullDocumentation() override;

  // Sets the pairs on the test of mf named tname; false, with the reason
  // in errors, when there is none.
  static bool SetOneTest(const char* tname,
                         std::vector<std::string> const& propertyPairs,
                         plMakefile* mf, std::string& errors);
};

#endif
