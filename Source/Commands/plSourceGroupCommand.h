#ifndef plSourceGroupCommand_h
#define plSourceGroupCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// source_group(): defines or extends a group of source files of the
// directory, for the project files of development environments.
class plSourceGroupCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plSourceGroupCommand, plCommand)

  // False, after SetError, for no arguments, a missing expression or a
  // word outside a FILES section; what came before it stays applied.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plSourceGroupCommand; }
  const char* GetName() override { return "source_group"; }
  const char* GetTerseDocumentation() override
  {
    return "Define a grouping for sources in the makefile.";
  }
  const char* GetFullDocumentation() override;
};

// The nested group names of a group name: its parts between runs of the
// separator characters; one empty name when there are none.
std::vector<std::string> tokenize(std::string const& str,
                                  std::string const& sep);

#endif
