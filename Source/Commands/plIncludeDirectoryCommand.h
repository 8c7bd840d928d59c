#ifndef plIncludeDirectoryCommand_h
#define plIncludeDirectoryCommand_h

#include "Language/plCommand.h"

#include <string>

// include_directories(): adds directories to the include path of the
// directory, at the front or the end, optionally as system directories.
class plIncludeDirectoryCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plIncludeDirectoryCommand, plCommand)

  // False, after SetError, for an empty argument; the directories before
  // it stay added.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plIncludeDirectoryCommand; }
  const char* GetName() override { return "include_directories"; }
  const char* GetTerseDocumentation() override
  {
    return "Add include directories to the build.";
  }
  const char* GetFullDocumentation() override;

private:
  // Adds one directory for each non-blank line of text.
  void AddDirectory(std::string const& text, bool before, bool system);
};

#endif
