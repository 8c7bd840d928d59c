#ifndef plFindProgramCommand_h
#define plFindProgramCommand_h

#include "Commands/plFindBase.h"

// find_program(): caches the full path of the first executable file found
// for one of the names (FILEPATH).
class plFindProgramCommand : public plFindBase
{
public:
  PL_COMMAND_TYPE(plFindProgramCommand, plFindBase)

  // False only for an argument error; a failed search is cached as
  // <VAR>-NOTFOUND.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plFindProgramCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "find_program"; }
  const char* GetTerseDocumentation() override
  {
    return "Find an executable program.";
  }
  void GenerateDocumentation() override;

private:
  // Empty when nothing was found.
  std::string FindProgram(std::vector<std::string> const& names);
  // A bare name is looked for in the search places only, never in the
  // working directory; a name with a "/" is tried as written first.  Only
  // executable files that are not directories count.
  std::string FindProgramInPlaces(std::vector<std::string> const& names);
  std::string FindAppBundle(std::vector<std::string> const& names);
  // Bundles hold no program on this platform: always empty.
  std::string GetBundleExecutable(std::string const& bundle);
};

#endif
