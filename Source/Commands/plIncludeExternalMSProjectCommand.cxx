/*
 * Checks that a project name and a location are present and otherwise accepts the call without
 * touching the makefile, so a project that makes it still configures.
 */
#include "Commands/plIncludeExternalMSProjectCommand.h"

bool plIncludeExternalMSProjectCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  // Dependencies are optional, so two arguments are enough and further ones are not looked at.
  if (args.size() < 2) {
    this->SetError("INCLUDE_EXTERNAL_MSPROJECT called with incorrect number "
                   "of arguments");
    return false;
  }
  return true;
}

const char* plIncludeExternalMSProjectCommand::GetFullDocumentation()
{
  return "  include_external_msproject(projectname location\n"
         "                             dep1 dep2 ...)\n"
         "Names an external project file to include in a generated "
         "workspace, with the projects it depends on.  The generators of "
         "this program write no such workspace, so the call is accepted "
         "and has no effect.";
}
