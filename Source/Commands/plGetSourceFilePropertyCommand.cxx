/*
 * Looks a source file up in the makefile and stores one of its properties, with a fixed text
 * standing in for whatever is missing.
 */
#include "Commands/plGetSourceFilePropertyCommand.h"

#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"

bool plGetSourceFilePropertyCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() != 3) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  const char* var = args[0].c_str();
  const char* file = args[1].c_str();
  std::string const& prop = args[2];
  // A plain lookup that may give null; a null file is not an error and ends as NOTFOUND below.
  plSourceFile* sf = this->Makefile->GetSource(file);
  // Only LOCATION goes on to create the entry, so that a path can be given for a file not
  // mentioned before. Other properties of an unknown file leave the makefile's sources as they
  // were.
  if (!sf && prop == "LOCATION") {
    sf = this->Makefile->GetOrCreateSource(file);
  }
  const char* value = nullptr;
  if (sf && prop == "LANGUAGE") {
    // A file without a language reads as NOTFOUND, never as the variable's
    // earlier value.
    value = sf->GetLanguage();
  } else if (sf) {
    value = sf->GetPropertyForUser(prop.c_str());
  }
  this->Makefile->AddDefinition(var, value ? value : "NOTFOUND");
  return true;
}

const char* plGetSourceFilePropertyCommand::GetFullDocumentation()
{
  return "  get_source_file_property(VAR file property)\n"
         "Stores a property of a source file in VAR, or NOTFOUND when the "
         "file is unknown or the property has no value.  LOCATION gives the "
         "file's full path and LANGUAGE its language.";
}
