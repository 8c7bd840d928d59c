#include "Commands/plAddDependenciesCommand.h"

#include "Language/plMakefile.h"
#include "Model/plTarget.h"

bool plAddDependenciesCommand::InitialPass(std::vector<std::string> const& args,
                                           plExecutionStatus&)
{
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // Imported targets of this directory count too.
  plTarget* target = this->Makefile->FindTargetToUse(args[0].c_str());
  if (!target) {
    this->SetError("Adding dependency to non-existent target: " + args[0]);
    return false;
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    target->AddUtility(args[i].c_str());
  }
  return true;
}

const char* plAddDependenciesCommand::GetFullDocumentation()
{
  return "  add_dependencies(target-name depend-target1\n"
         "                   depend-target2 ...)\n"
         "Makes a target depend on other top-level targets, so that they "
         "are built before it, without linking them.  Use it for targets "
         "made by add_custom_target(); for libraries that a target links, "
         "target_link_libraries() adds the dependency itself.";
}
