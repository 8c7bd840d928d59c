#ifndef plAddCustomTargetCommand_h
#define plAddCustomTargetCommand_h

#include "Language/plCommand.h"

// add_custom_target(): declares a target with no output file whose
// commands run every time it is built.
class plAddCustomTargetCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plAddCustomTargetCommand, plCommand)

  // False, after SetError, for a bad name or arguments or a name already
  // taken; nothing is created then.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plAddCustomTargetCommand; }
  const char* GetName() override { return "add_custom_target"; }
  const char* GetTerseDocumentation() override
  {
    return "Add a target with no output so it will always be built.";
  }
  const char* GetFullDocumentation() override;
};

#endif
