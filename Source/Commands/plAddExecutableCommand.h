#ifndef plAddExecutableCommand_h
#define plAddExecutableCommand_h

#include "Language/plCommand.h"

// add_executable(): declares an executable target, or an imported one that
// names a file built elsewhere.
class plAddExecutableCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plAddExecutableCommand, plCommand)

  // False, after SetError, for bad arguments or a name already taken;
  // nothing is created then.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plAddExecutableCommand; }
  const char* GetName() override { return "add_executable"; }
  const char* GetTerseDocumentation() override
  {
    return "Add an executable to the project using the specified source "
           "files.";
  }
  const char* GetFullDocumentation() override;
};

#endif
