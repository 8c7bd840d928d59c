#ifndef plAuxSourceDirectoryCommand_h
#define plAuxSourceDirectoryCommand_h

#include "Language/plCommand.h"

// aux_source_directory(): appends the source files of a directory to a
// list variable.
class plAuxSourceDirectoryCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plAuxSourceDirectoryCommand, plCommand)

  // False only for a wrong argument count; an unreadable directory adds
  // nothing.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plAuxSourceDirectoryCommand; }
  const char* GetName() override { return "aux_source_directory"; }
  const char* GetTerseDocumentation() override
  {
    return "Find all source files in a directory.";
  }
  const char* GetFullDocumentation() override;
};

#endif
