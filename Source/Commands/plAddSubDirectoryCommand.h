#ifndef plAddSubDirectoryCommand_h
#define plAddSubDirectoryCommand_h

#include "Language/plCommand.h"

#include <string>

// add_subdirectory(): adds one source directory with its binary directory
// and configures it before the calling list file goes on.
class plAddSubDirectoryCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plAddSubDirectoryCommand, plCommand)

  // False for a bad argument count, a source that is not a directory, or
  // an out-of-tree source without a binary directory.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plAddSubDirectoryCommand; }
  const char* GetName() override { return "add_subdirectory"; }
  const char* GetTerseDocumentation() override
  {
    return "Add a subdirectory to the build.";
  }
  const char* GetFullDocumentation() override;

private:
  // False after SetError when the source lies outside the current source
  // directory.
  bool BinaryPathInTree(std::string const& srcPath, std::string& binPath);
};

#endif
