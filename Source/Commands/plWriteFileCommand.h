#ifndef plWriteFileCommand_h
#define plWriteFileCommand_h

#include "Language/plCommand.h"

// write_file(): the older form of file(WRITE) and file(APPEND).
class plWriteFileCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plWriteFileCommand, plCommand)

  // False for too few arguments, a file in a protected source tree, or a
  // file that cannot be opened.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plWriteFileCommand; }
  bool IsScriptable() override { return true; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "write_file"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated. Use the file(WRITE ) command instead.";
  }
  const char* GetFullDocumentation() override;
};

#endif
