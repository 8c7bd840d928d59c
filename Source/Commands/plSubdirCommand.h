#ifndef plSubdirCommand_h
#define plSubdirCommand_h

#include "Language/plCommand.h"

#include <string>

// subdirs(): adds subdirectories that are configured after the calling
// list file has been read.
class plSubdirCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plSubdirCommand, plCommand)

  // False, naming the last missing directory, when a name is not a
  // directory; every existing one is added all the same.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plSubdirCommand; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "subdirs"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated. Use the add_subdirectory() command instead.";
  }
  const char* GetFullDocumentation() override;
};

#endif
