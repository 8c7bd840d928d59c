#ifndef plProjectCommand_h
#define plProjectCommand_h

#include "Language/plCommand.h"

// project(): names the project, publishes its source and binary directories
// and enables its languages.
class plProjectCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plProjectCommand, plCommand)

  // False only without arguments.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plProjectCommand; }
  const char* GetName() override { return "project"; }
  const char* GetTerseDocumentation() override
  {
    return "Set a name for the entire project.";
  }
  const char* GetFullDocumentation() override;
};

#endif
