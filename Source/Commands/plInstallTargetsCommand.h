#ifndef plInstallTargetsCommand_h
#define plInstallTargetsCommand_h

#include "Language/plCommand.h"

// install_targets(): records an install destination on targets of the
// directory; the install script turns them into rules.
class plInstallTargetsCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plInstallTargetsCommand, plCommand)

  // False for fewer than two words, a trailing RUNTIME_DIRECTORY or an
  // unknown target; the targets named before stay recorded.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plInstallTargetsCommand; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "install_targets"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated. Use the install(TARGETS )  command instead.";
  }
  const char* GetFullDocumentation() override;
};

#endif
