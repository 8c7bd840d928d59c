#ifndef plAddLibraryCommand_h
#define plAddLibraryCommand_h

#include "Language/plCommand.h"

// add_library(): declares a static, shared or module library target, or an
// imported one that names a file built elsewhere.
class plAddLibraryCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plAddLibraryCommand, plCommand)

  // False, after SetError, for bad arguments or a name already taken;
  // nothing is created then.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plAddLibraryCommand; }
  const char* GetName() override { return "add_library"; }
  const char* GetTerseDocumentation() override
  {
    return "Add a library to the project using the specified source files.";
  }
  const char* GetFullDocumentation() override;
};

#endif
