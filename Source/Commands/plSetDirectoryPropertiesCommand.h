#ifndef plSetDirectoryPropertiesCommand_h
#define plSetDirectoryPropertiesCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// set_directory_properties(): sets properties of the current directory
// from name and value pairs.
class plSetDirectoryPropertiesCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plSetDirectoryPropertiesCommand, plCommand)

  // False without arguments or for a bad pair; the pairs before it stay.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plSetDirectoryPropertiesCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "set_directory_properties"; }
  const char* GetTerseDocumentation() override
  {
    return "Set a property of the directory.";
  }
  const char* GetFullDocumentation() override;

  // Sets the pairs in [first, last) on mf in order; false, with the reason
  // in errors, for a name without a value or a name that only set() may
  // change.
  static bool RunCommand(plMakefile* mf,
                         std::vector<std::string>::const_iterator first,
                         std::vector<std::string>::const_iterator last,
                         std::string& errors);
};

#endif
