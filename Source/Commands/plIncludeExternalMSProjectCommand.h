#ifndef plIncludeExternalMSProjectCommand_h
#define plIncludeExternalMSProjectCommand_h

#include "Language/plCommand.h"

// include_external_msproject(): accepted for portability; the generators
// of this system write no workspace that could hold the project.
class plIncludeExternalMSProjectCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plIncludeExternalMSProjectCommand, plCommand)

  // False with fewer than two arguments; records nothing.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plIncludeExternalMSProjectCommand; }
  const char* GetName() override { return "include_external_msproject"; }
  const char* GetTerseDocumentation() override
  {
    return "Include an external Microsoft project file in a workspace.";
  }
  const char* GetFullDocumentation() override;
};

#endif
