#ifndef plMakeDirectoryCommand_h
#define plMakeDirectoryCommand_h

#include "Language/plCommand.h"

// make_directory(): the older form of file(MAKE_DIRECTORY).
class plMakeDirectoryCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plMakeDirectoryCommand, plCommand)

  // False for a wrong argument count or a directory in a protected source
  // tree; a directory that cannot be created is not reported.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plMakeDirectoryCommand; }
  bool IsScriptable() override { return true; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "make_directory"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated. Use the file(MAKE_DIRECTORY ) command instead.";
  }
  const char* GetFullDocumentation() override;
};

#endif
