#ifndef plFindFileCommand_h
#define plFindFileCommand_h

#include "Commands/plFindPathCommand.h"

// find_file(): the search of find_path with the file's full path as the
// result.
class plFindFileCommand : public plFindPathCommand
{
public:
  plFindFileCommand();

  PL_COMMAND_TYPE(plFindFileCommand, plFindPathCommand)

  plCommand* Clone() override { return new plFindFileCommand; }
  const char* GetName() override { return "find_file"; }
  const char* GetTerseDocumentation() override
  {
    return "Find the full path to a file.";
  }
  void GenerateDocumentation() override;
};

#endif
