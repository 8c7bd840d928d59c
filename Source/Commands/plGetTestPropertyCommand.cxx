/*
 * Looks up a test and stores one of its properties; the result variable comes last in the argument
 * list.
 */
#include "Commands/plGetTestPropertyCommand.h"

#include "Language/plMakefile.h"
#include "Model/plTest.h"

bool plGetTestPropertyCommand::InitialPass(std::vector<std::string> const& args,
                                           plExecutionStatus&)
{
  // Words beyond the third are accepted and ignored.
  if (args.size() < 3) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // Stays null both for an unknown test and for a property without a value, so the script cannot
  // tell the two cases apart.
  const char* value = nullptr;
  if (plTest* test = this->Makefile->GetTest(args[0].c_str())) {
    value = test->GetProperty(args[1].c_str());
  }
  this->Makefile->AddDefinition(args[2].c_str(), value ? value : "NOTFOUND");
  return true;
}

const char* plGetTestPropertyCommand::GetFullDocumentation()
{
  return "  get_test_property(test property VAR)\n"
         "Stores a property of a test of this directory in VAR.  When the "
         "test does not exist or the property has no value, VAR becomes "
         "NOTFOUND.";
}
