/*
 * Sets name and value pairs on tests, with the argument split and its checks borrowed from
 * set_target_properties(). InitialPass stops at the first name without a test and passes on the
 * message that SetOneTest wrote; SetOneTest is static and so reports through errors instead of
 * SetError.
 */
#include "Commands/plSetTestsPropertiesCommand.h"

#include "Commands/plSetTargetPropertiesCommand.h"
#include "Language/plMakefile.h"
#include "Model/plTest.h"

bool plSetTestsPropertiesCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  // Catches only the empty list; a lone word such as "t1" goes on to SplitNamesAndPairs, which
  // refuses it for having no pairs.
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::vector<std::string>::const_iterator props;
  std::vector<std::string> pairs;
  std::string errors;
  if (!plSetTargetPropertiesCommand::SplitNamesAndPairs(args, props, pairs,
                                                        errors)) {
    this->SetError(errors);
    return false;
  }
  for (std::vector<std::string>::const_iterator t = args.begin(); t != props;
       ++t) {
    if (!SetOneTest(t->c_str(), pairs, this->Makefile, errors)) {
      this->SetError(errors);
      return false;
    }
  }
  return true;
}

bool plSetTestsPropertiesCommand::SetOneTest(
  const char* tname, std::vector<std::string> const& propertyPairs,
  plMakefile* mf, std::string& errors)
{
  // A missing test returns before the first SetProperty call, so its name changes nothing.
  plTest* test = mf->GetTest(tname);
  if (!test) {
    errors = "Can not find test to add properties to: ";
    errors += tname;
    return false;
  }
  // The caller has to pass an even count; of an odd list the last word would be left out, as k + 1
  // < size() fails for it.
  for (std::size_t k = 0; k + 1 < propertyPairs.size(); k += 2) {
    test->SetProperty(propertyPairs[k].c_str(), propertyPairs[k + 1].c_str());
  }
  return true;
}

const char* plSetTestsPropertiesCommand::GetFullDocumentation()
{
  return "  set_tests_properties(test1 [test2...] PROPERTIES prop1 value1 "
         "prop2 value2)\n"
         "Sets properties of tests of this directory, each value one "
         "argument.  Among them:\n"
         "WILL_FAIL: when true, the test passes when it fails.\n"
         "PASS_REGULAR_EXPRESSION: the output must match one of these "
         "expressions for the test to pass; its exit code is not "
         "looked at.\n"
         "FAIL_REGULAR_EXPRESSION: the test fails when its output matches "
         "one of these expressions.\n"
         "TIMEOUT: the seconds the test may run before it is stopped and "
         "counts as failed.";
}
