/*
 * Filters a list variable: it splits the value, drops the elements that match and stores the rest
 * in their old order.
 */
#include "Commands/plRemoveCommand.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <algorithm>

bool plRemoveCommand::InitialPass(std::vector<std::string> const& args,
                                  plExecutionStatus&)
{
  if (args.empty()) {
    return true;
  }
  const char* variable = args[0].c_str();
  const char* value = this->Makefile->GetDefinition(variable);
  // An undefined variable is left undefined.
  if (!value) {
    return true;
  }
  std::vector<std::string> elements;
  plSystemTools::ExpandListArgument(value, elements);
  std::vector<std::string> removals;
  // The removals are split too, so one argument "b;c" drops both b and c.
  plSystemTools::ExpandList(
    std::vector<std::string>(args.begin() + 1, args.end()), removals);

  std::string kept;
  const char* sep = "";
  for (std::string const& e : elements) {
    // "a;b;c;b" without b becomes "a;c": every match goes, not just the first. If nothing is left,
    // the variable is set to an empty string.
    if (std::find(removals.begin(), removals.end(), e) == removals.end()) {
      kept += sep;
      kept += e;
      sep = ";";
    }
  }
  this->Makefile->AddDefinition(variable, kept.c_str());
  return true;
}

const char* plRemoveCommand::GetFullDocumentation()
{
  return "  remove(VAR VALUE VALUE ...)\n"
         "Removes every VALUE from the list in the variable VAR.  This "
         "command is deprecated; list(REMOVE_ITEM) does the same.";
}
