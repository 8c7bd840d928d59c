/*
 * Sets directory properties from name and value pairs. InitialPass skips the first argument and
 * passes the rest as a range to RunCommand, which needs no command object and reports a failure
 * through its errors string; InitialPass then makes that text the command's error.
 */
#include "Commands/plSetDirectoryPropertiesCommand.h"

#include "Language/plMakefile.h"

bool plSetDirectoryPropertiesCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // The first argument stands for the PROPERTIES keyword.
  std::string errors;
  if (!RunCommand(this->Makefile, args.begin() + 1, args.end(), errors)) {
    this->SetError(errors);
    return false;
  }
  return true;
}

bool plSetDirectoryPropertiesCommand::RunCommand(
  plMakefile* mf, std::vector<std::string>::const_iterator first,
  std::vector<std::string>::const_iterator last, std::string& errors)
{
  for (; first != last; first += 2) {
    // Checked before the value is read and before the step of two, so first cannot pass last. For
    // A 1 B, A is set and B then fails.
    if (first + 1 == last) {
      errors = "Wrong number of arguments";
      return false;
    }
    std::string const& prop = *first;
    if (prop == "VARIABLES") {
      errors = "Variables and cache variables should be set using SET command";
      return false;
    }
    if (prop == "MACROS") {
      errors = "Commands and macros cannot be set using SET_PLIMO_PROPERTIES";
      return false;
    }
    mf->SetProperty(prop.c_str(), (first + 1)->c_str());
  }
  return true;
}

const char* plSetDirectoryPropertiesCommand::GetFullDocumentation()
{
  return "  set_directory_properties(PROPERTIES prop1 value1 prop2 value2)\n"
         "Sets properties of the current directory and the directories "
         "added below it afterwards.  Each value is one argument.  "
         "Variables are set with set(), not here.";
}
