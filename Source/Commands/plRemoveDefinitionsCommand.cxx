/*
 * Passes each argument to the makefile as one flag to take back, in the order given; with no
 * arguments it does nothing and still succeeds.
 */
#include "Commands/plRemoveDefinitionsCommand.h"

#include "Language/plMakefile.h"

bool plRemoveDefinitionsCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  for (std::string const& flag : args) {
    this->Makefile->RemoveDefineFlag(flag.c_str());
  }
  return true;
}

const char* plRemoveDefinitionsCommand::GetFullDocumentation()
{
  return "  remove_definitions(-DFOO -DBAR ...)\n"
         "Removes flags that add_definitions() added to this directory, "
         "given exactly as they were added.";
}
