#ifndef plFindPathCommand_h
#define plFindPathCommand_h

#include "Commands/plFindBase.h"

// find_path(): caches the search directory in which one of the names was
// found (PATH), or for find_file, which derives from it, the file itself
// (FILEPATH).
class plFindPathCommand : public plFindBase
{
public:
  plFindPathCommand();

  PL_COMMAND_TYPE(plFindPathCommand, plFindBase)

  // False only for an argument error; a failed search is cached as
  // <VAR>-NOTFOUND.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plFindPathCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "find_path"; }
  const char* GetTerseDocumentation() override
  {
    return "Find the directory containing a file.";
  }
  void GenerateDocumentation() override;

protected:
  // The result, empty when nothing was found.
  std::string FindHeader();
  std::string FindNormalHeader();
  std::string FindFrameworkHeader();
  std::string FindHeaderInFramework(std::string const& file,
                                    std::string const& dir);

  // The result is the file's own path instead of its directory.
  bool ReturnFilePath;
};

#endif
