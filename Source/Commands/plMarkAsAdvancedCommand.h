#ifndef plMarkAsAdvancedCommand_h
#define plMarkAsAdvancedCommand_h

#include "Language/plCommand.h"

// mark_as_advanced(): sets the ADVANCED property of cache entries, creating
// the entries that do not exist.
class plMarkAsAdvancedCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plMarkAsAdvancedCommand, plCommand)

  // False only without arguments.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plMarkAsAdvancedCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "mark_as_advanced"; }
  const char* GetTerseDocumentation() override
  {
    return "Mark plimo cached variables as advanced.";
  }
  const char* GetFullDocumentation() override;
};

#endif
