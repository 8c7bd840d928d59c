#ifndef plLinkDirectoriesCommand_h
#define plLinkDirectoriesCommand_h

#include "Language/plCommand.h"

#include <string>

// link_directories(): adds directories to the library search path of the
// targets declared afterwards.
class plLinkDirectoriesCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plLinkDirectoriesCommand, plCommand)

  // Always true.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plLinkDirectoriesCommand; }
  const char* GetName() override { return "link_directories"; }
  const char* GetTerseDocumentation() override
  {
    return "Specify directories in which the linker will look for "
           "libraries.";
  }
  const char* GetFullDocumentation() override;

private:
  // A relative directory is handled as PLP0015 says.
  void AddLinkDir(std::string const& dir);
};

#endif
