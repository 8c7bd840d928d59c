#ifndef plCreateTestSourceList_h
#define plCreateTestSourceList_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// create_test_sourcelist(): writes the source of a test driver that runs
// the test function named on its command line, and lists the driver and
// the tests' sources in a variable.
class plCreateTestSourceList : public plCommand
{
public:
  PL_COMMAND_TYPE(plCreateTestSourceList, plCommand)

  // False, after SetError, for bad arguments; false without an error text
  // when the driver could not be written (that failure is reported).
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plCreateTestSourceList; }
  const char* GetName() override { return "create_test_sourcelist"; }
  const char* GetTerseDocumentation() override
  {
    return "Create a test driver and source list for building test "
           "programs.";
  }
  const char* GetFullDocumentation() override;

private:
  // Defines the code fragments the template references.
  void DefineFragments(std::vector<std::string> const& tests);
};

#endif
