#ifndef plBuildCommand_h
#define plBuildCommand_h

#include "Language/plCommand.h"

// build_command(): stores the command line that builds the project, or one
// of its targets, with the running generator's build tool.
class plBuildCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plBuildCommand, plCommand)

  // Two arguments select the older form, unless the second is a keyword;
  // any other count the keyword form.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plBuildCommand; }
  const char* GetName() override { return "build_command"; }
  const char* GetTerseDocumentation() override
  {
    return "Get the command line to build this project.";
  }
  const char* GetFullDocumentation() override;

  // The keyword form; false, after SetError, without a variable or for a
  // word that no keyword takes.
  virtual bool MainSignature(std::vector<std::string> const& args);
  // The older form; writes the cache entry only when the variable is not
  // defined yet.
  virtual bool TwoArgsSignature(std::vector<std::string> const& args);
};

#endif
