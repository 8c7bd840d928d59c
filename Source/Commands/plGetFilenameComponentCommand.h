#ifndef plGetFilenameComponentCommand_h
#define plGetFilenameComponentCommand_h

#include "Language/plCommand.h"

// get_filename_component(): stores one component of a file name, or the
// program and arguments of a command line, in a variable or cache entry.
class plGetFilenameComponentCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plGetFilenameComponentCommand, plCommand)

  // False, storing nothing, for too few arguments or an unknown component.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plGetFilenameComponentCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "get_filename_component"; }
  const char* GetTerseDocumentation() override
  {
    return "Get a specific component of a full filename.";
  }
  const char* GetFullDocumentation() override;

private:
  std::string ExpandRegistry(std::string const& name) const;
  // False for an unknown component word.
  bool Compute(std::vector<std::string> const& args,
               std::string const& filename, std::string& result,
               std::string& argVariable, std::string& programArgs) const;
};

#endif
