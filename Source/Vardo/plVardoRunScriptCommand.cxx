/*
 * Runs the scripts named in the arguments one after another, or the current script again when
 * there are none. NEW_PROCESS counts only as the first argument.
 */
#include "Vardo/plVardoRunScriptCommand.h"

#include "Language/plMakefile.h"
#include "Vardo/plVardoScriptHandler.h"

bool plVardoRunScriptCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.empty()) {
    this->ScriptHandler->RunCurrentScript();
    return true;
  }
  size_t start = 0;
  bool inProcess = true;
  if (args[0] == "NEW_PROCESS") {
    inProcess = false;
    start = 1;
  }
  // Found in a pass of its own, so the variable is known before the first script runs, wherever
  // RETURN_VALUE stands.
  std::string returnVariable;
  for (size_t i = start; i < args.size(); ++i) {
    if (args[i] == "RETURN_VALUE") {
      ++i;
      if (i < args.size()) {
        returnVariable = args[i];
      }
    }
  }
  for (size_t i = start; i < args.size(); ++i) {
    if (args[i] == "RETURN_VALUE") {
      ++i;
      continue;
    }
    int result;
    plVardoScriptHandler::RunScript(this->Driver, args[i].c_str(), inProcess,
                                    &result);
    // Set anew after each script, so the last result stays.
    if (!returnVariable.empty()) {
      this->Makefile->AddDefinition(returnVariable.c_str(),
                                    std::to_string(result).c_str());
    }
  }
  return true;
}
