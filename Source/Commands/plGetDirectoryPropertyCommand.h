#ifndef plGetDirectoryPropertyCommand_h
#define plGetDirectoryPropertyCommand_h

#include "Language/plCommand.h"

// get_directory_property(): reads a property or a variable of the current
// or another entered directory; a missing value reads as the empty text.
class plGetDirectoryPropertyCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plGetDirectoryPropertyCommand, plCommand)

  // False, after SetError, for a bad argument count or a directory that
  // has not been entered.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plGetDirectoryPropertyCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "get_directory_property"; }
  const char* GetTerseDocumentation() override
  {
    return "Get a property of DIRECTORY scope.";
  }
  const char* GetFullDocumentation() override;
};

#endif
