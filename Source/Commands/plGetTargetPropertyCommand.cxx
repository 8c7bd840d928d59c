/*
 * Looks up a target and copies one of its properties into a variable, falling back to a text built
 * from the variable's own name.
 */
#include "Commands/plGetTargetPropertyCommand.h"

#include "Language/plMakefile.h"
#include "Model/plTarget.h"

bool plGetTargetPropertyCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() != 3) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& var = args[0];
  // For a variable named loc the fallback is "loc-NOTFOUND", an ending that if() treats as false.
  // Both a missing target and a null property leave it in place.
  std::string value = var + "-NOTFOUND";
  if (plTarget* target = this->Makefile->FindTargetToUse(args[1].c_str())) {
    if (const char* prop = target->GetProperty(args[2].c_str())) {
      value = prop;
    }
  }
  this->Makefile->AddDefinition(var.c_str(), value.c_str());
  return true;
}

const char* plGetTargetPropertyCommand::GetFullDocumentation()
{
  return "  get_target_property(VAR target property)\n"
         "Stores a property of a target in VAR.  When the target does not "
         "exist or the property has no value, VAR becomes VAR-NOTFOUND.  "
         "LOCATION gives the path of the target's main file.";
}
