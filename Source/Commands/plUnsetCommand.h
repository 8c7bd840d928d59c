#ifndef plUnsetCommand_h
#define plUnsetCommand_h

#include "Language/plCommand.h"

// unset(): removes a normal variable, a cache entry or an environment
// variable.
class plUnsetCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plUnsetCommand, plCommand)

  // False for a wrong argument count or a second argument other than CACHE.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plUnsetCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "unset"; }
  const char* GetTerseDocumentation() override
  {
    return "Unset a variable, cache variable, or environment variable.";
  }
  const char* GetFullDocumentation() override;
};

#endif
