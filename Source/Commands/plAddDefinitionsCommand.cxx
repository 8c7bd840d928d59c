#include "Commands/plAddDefinitionsCommand.h"

#include "Language/plMakefile.h"

bool plAddDefinitionsCommand::InitialPass(std::vector<std::string> const& args,
                                          plExecutionStatus&)
{
  for (std::string const& flag : args) {
    this->Makefile->AddDefineFlag(flag.c_str());
  }
  return true;
}

const char* plAddDefinitionsCommand::GetFullDocumentation()
{
  return "  add_definitions(-DFOO -DBAR ...)\n"
         "Adds flags to the compile lines of the sources in this directory "
         "and the directories added below it.  A -D flag that names a "
         "plain definition goes to the COMPILE_DEFINITIONS directory "
         "property; any other flag is passed on as written.";
}
