#ifndef plPlimoPolicyCommand_h
#define plPlimoPolicyCommand_h

#include "Language/plCommand.h"

// plimo_policy(): sets, reads, pushes and pops the policy settings of the
// current directory, or applies a policy version.
class plPlimoPolicyCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plPlimoPolicyCommand, plCommand)

  // False for a bad mode word or bad arguments; refusals of the policy
  // table are issued as errors by the directory state.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plPlimoPolicyCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "plimo_policy"; }
  const char* GetTerseDocumentation() override
  {
    return "Manage Plimo Policy settings.";
  }
  const char* GetFullDocumentation() override;

private:
  bool HandleSetMode(std::vector<std::string> const& args);
  bool HandleGetMode(std::vector<std::string> const& args);
  bool HandleVersionMode(std::vector<std::string> const& args);
};

#endif
