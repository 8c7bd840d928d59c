/*
 * Reads one property or variable of a directory into a variable of the calling directory.
 * InitialPass walks the arguments with a single iterator: an optional DIRECTORY pair changes which
 * makefile is read, then DEFINITION with a name, or else a property name, selects the value.
 */
#include "Commands/plGetDirectoryPropertyCommand.h"

#include "Commands/plSetPropertyCommand.h"
#include "Language/plMakefile.h"

bool plGetDirectoryPropertyCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // Starts behind the output variable. The size check makes this first read valid, and each later
  // step is compared with the end before it is used.
  std::vector<std::string>::const_iterator i = args.begin() + 1;
  plMakefile* dir = this->Makefile;
  if (*i == "DIRECTORY") {
    if (++i == args.end()) {
      this->SetError(
        "DIRECTORY argument provided without subsequent arguments");
      return false;
    }
    dir = plSetPropertyCommand::FindDirectory(this->Makefile, *i);
    if (!dir) {
      this->SetError("DIRECTORY argument provided but requested directory "
                     "not found. This could be because the directory "
                     "argument was invalid or, it is valid but has not been "
                     "processed yet.");
      return false;
    }
    if (++i == args.end()) {
      this->SetError("called with incorrect number of arguments");
      return false;
    }
  }
  // Stays empty when the property has no value, so the variable is still defined and an older
  // value does not linger.
  std::string output;
  if (*i == "DEFINITION") {
    if (++i == args.end()) {
      this->SetError("A request for a variable definition was made without "
                     "providing the name of the variable to get.");
      return false;
    }
    output = dir->GetSafeDefinition(i->c_str());
  } else if (const char* value = dir->GetProperty(i->c_str())) {
    output = value;
  }
  // Written to the calling makefile, not to dir, which is only read.
  this->Makefile->AddDefinition(args[0].c_str(), output.c_str());
  return true;
}

const char* plGetDirectoryPropertyCommand::GetFullDocumentation()
{
  return "  get_directory_property(<variable> [DIRECTORY <dir>] "
         "<prop-name>)\n"
         "Stores a property of a directory in <variable>, or the empty "
         "text when it has no value.  DIRECTORY names a source directory "
         "that has already been entered; by default the current one.\n"
         "  get_directory_property(<variable> [DIRECTORY <dir>]\n"
         "                         DEFINITION <var-name>)\n"
         "Stores the value a variable has in that directory.";
}
