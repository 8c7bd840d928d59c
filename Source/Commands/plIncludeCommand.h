#ifndef plIncludeCommand_h
#define plIncludeCommand_h

#include "Language/plCommand.h"

// include(): reads and runs a list file or module in the current context.
class plIncludeCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plIncludeCommand, plCommand)

  // False for bad arguments, or for a file that could not be read unless
  // OPTIONAL or a fatal error ended it.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plIncludeCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "include"; }
  const char* GetTerseDocumentation() override
  {
    return "Read Plimo listfile code from the given file.";
  }
  const char* GetFullDocumentation() override;
};

#endif
