#ifndef plAddDefinitionsCommand_h
#define plAddDefinitionsCommand_h

#include "Language/plCommand.h"

// add_definitions(): adds compile flags, -D definitions among them, to the
// sources of the directory.
class plAddDefinitionsCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plAddDefinitionsCommand, plCommand)

  // Always true.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plAddDefinitionsCommand; }
  const char* GetName() override { return "add_definitions"; }
  const char* GetTerseDocumentation() override
  {
    return "Adds -D define flags to the compilation of source files.";
  }
  const char* GetFullDocumentation() override;
};

#endif
