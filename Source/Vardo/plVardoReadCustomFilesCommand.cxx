/*
 * Passes each directory argument, in the order given, to the Driver together with the command's
 * Makefile; an empty argument list is an error.
 */
#include "Vardo/plVardoReadCustomFilesCommand.h"

#include "Vardo/plVardo.h"

bool plVardoReadCustomFilesCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  for (const std::string& dir : args) {
    this->Driver->ReadCustomConfigurationFileTree(dir.c_str(),
                                                  this->Makefile);
  }
  return true;
}
