#include "Language/plCommand.h"

#include "Language/plMakefile.h"

#include <cstring>

bool plCommand::IsTypeOf(const char* type)
{
  return type &&
    (strcmp(type, "plCommand") == 0 || strcmp(type, "plObject") == 0);
}

bool plCommand::InvokeInitialPass(const std::vector<plListFileArgument>& args,
                                  plExecutionStatus& status)
{
  std::vector<std::string> expandedArguments;
  if (!this->Makefile->ExpandArguments(args, expandedArguments)) {
    // The expansion has reported its error already.
    return true;
  }
  return this->InitialPass(expandedArguments, status);
}

const char* plCommand::GetError()
{
  if (this->Error.empty()) {
    this->Error = this->GetName();
    this->Error += " unknown error.";
  }
  return this->Error.c_str();
}

void plCommand::SetError(const char* e)
{
  this->Error = this->GetName();
  this->Error += " ";
  this->Error += e ? e : "";
}
