/*
 * Removes one variable per call, choosing between the environment, the current scope and the cache
 * by the form of the arguments.
 */
#include "Commands/plUnsetCommand.h"

#include "Language/plMakefile.h"
#include "Commands/plSetCommand.h"
#include "System/plSystemTools.h"

bool plUnsetCommand::InitialPass(std::vector<std::string> const& args,
                                 plExecutionStatus&)
{
  if (args.empty() || args.size() > 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& variable = args[0];
  std::string envName;
  // The environment form is recognized first, and envName then receives the bare name: ENV{FOO}
  // gives FOO. The later branches therefore see only ordinary names.
  if (plSetCommand::IsEnvironmentForm(variable, envName)) {
    plSystemTools::UnsetEnv(envName.c_str());
    return true;
  }
  if (args.size() == 1) {
    this->Makefile->RemoveDefinition(variable.c_str());
    return true;
  }
  // Only the cache entry is removed on this path; RemoveDefinition is not called.
  if (args[1] == "CACHE") {
    this->Makefile->RemoveCacheDefinition(variable.c_str());
    return true;
  }
  this->SetError("called with an invalid second argument");
  return false;
}

const char* plUnsetCommand::GetFullDocumentation()
{
  return "  unset(<variable> [CACHE])\n"
         "Removes a normal variable from the current scope, or with CACHE "
         "the cache entry of that name.\n"
         "  unset(ENV{<name>})\n"
         "removes the environment variable <name> from the running "
         "process.";
}
