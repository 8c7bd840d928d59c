/*
 * Requires exactly one argument, passes it to the script handler for removal, and turns a failure
 * into a command error that names the directory.
 */
#include "Vardo/plVardoEmptyBinaryDirectoryCommand.h"

#include "Vardo/plVardoScriptHandler.h"

bool plVardoEmptyBinaryDirectoryCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() != 1) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  if (!plVardoScriptHandler::EmptyBinaryDirectory(args[0].c_str())) {
    this->SetError(
      ("problem removing the binary directory: " + args[0]).c_str());
    return false;
  }
  return true;
}
