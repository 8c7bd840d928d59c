#ifndef plFindLibraryCommand_h
#define plFindLibraryCommand_h

#include "Commands/plFindBase.h"

// find_library(): caches the full path of the best library file found for
// one of the names (FILEPATH).
class plFindLibraryCommand : public plFindBase
{
public:
  plFindLibraryCommand();

  PL_COMMAND_TYPE(plFindLibraryCommand, plFindBase)

  // False only for an argument error; a failed search is cached as
  // <VAR>-NOTFOUND.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plFindLibraryCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "find_library"; }
  const char* GetTerseDocumentation() override { return "Find a library."; }
  void GenerateDocumentation() override;

private:
  // Puts the existing lib<suffix> and <dir><suffix> forms of each place
  // before it and drops the missing places, when any such form exists.
  void AddArchitecturePaths(const char* suffix);
  // The same with lib64, for C on a 64-bit platform.
  void AddLib64Paths();
  void RewritePaths(std::string const& libWord, std::string const& dirWord);
  // Empty when nothing was found.
  std::string FindLibrary();
  std::string FindNormalLibrary();
  std::string FindFrameworkLibrary();
};

#endif
