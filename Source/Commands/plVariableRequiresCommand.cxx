#include "Commands/plVariableRequiresCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

bool plVariableRequiresCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() < 3) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& testVariable = args[0];
  if (!this->Makefile->IsOn(testVariable.c_str())) {
    return true;
  }
  std::string const& resultVariable = args[1];
  bool requirementsMet = true;
  bool hasAdvanced = false;
  std::string notSet;
  plCacheManager* cache = this->Makefile->GetCacheManager();
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (this->Makefile->IsOn(args[i].c_str())) {
      continue;
    }
    requirementsMet = false;
    notSet += args[i];
    notSet += "\n";
    plCacheManager::CacheIterator it =
      cache->GetCacheIterator(args[i].c_str());
    if (!it.IsAtEnd() && it.GetPropertyAsBool("ADVANCED")) {
      hasAdvanced = true;
    }
  }

  // An existing result is only ever switched off.
  const char* result = this->Makefile->GetDefinition(resultVariable.c_str());
  if (!result) {
    this->Makefile->AddDefinition(resultVariable.c_str(), requirementsMet);
  } else if (!requirementsMet && plSystemTools::IsOn(result)) {
    this->Makefile->AddDefinition(resultVariable.c_str(), "OFF");
  }

  if (!requirementsMet) {
    std::string message = "Variable assertion failed:\n" + testVariable +
      " Requires that the following unset variables are set:\n" + notSet +
      "\nPlease set them, or set " + testVariable +
      " to false, and re-configure.\n";
    if (hasAdvanced) {
      message += "One or more of the required variables is advanced.  "
                 "To set the variable, you must turn on advanced mode in "
                 "plimo.";
    }
    plSystemTools::Error(message.c_str());
  }
  return true;
}

const char* plVariableRequiresCommand::GetFullDocumentation()
{
  return "  variable_requires(TEST_VARIABLE RESULT_VARIABLE\n"
         "                    REQUIRED_VARIABLE1 REQUIRED_VARIABLE2 ...)\n"
         "When TEST_VARIABLE is true, checks that every REQUIRED_VARIABLE "
         "is true too, reports those that are not, and sets "
         "RESULT_VARIABLE to OFF when any is missing (to ON when "
         "RESULT_VARIABLE was not defined and all are set).  This command "
         "is deprecated; use if() instead.";
}
