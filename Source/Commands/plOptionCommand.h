#ifndef plOptionCommand_h
#define plOptionCommand_h

#include "Language/plCommand.h"

// option(): declares a boolean cache entry the user can switch.
class plOptionCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plOptionCommand, plCommand)

  // False for fewer than two arguments, or more than three once a minimum
  // version was required.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plOptionCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "option"; }
  const char* GetTerseDocumentation() override
  {
    return "Provides an option that the user can optionally select.";
  }
  const char* GetFullDocumentation() override;
};

#endif
