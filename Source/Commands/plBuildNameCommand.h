#ifndef plBuildNameCommand_h
#define plBuildNameCommand_h

#include "Language/plCommand.h"

// build_name(): stores a build name made of the system, its release and
// the C++ compiler in a cache entry.
class plBuildNameCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plBuildNameCommand, plCommand)

  // False only when no argument is given.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plBuildNameCommand; }
  bool IsScriptable() override { return true; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "build_name"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated.  Use ${PLIMO_SYSTEM} and ${PLIMO_CXX_COMPILER} "
           "instead.";
  }
  const char* GetFullDocumentation() override;
};

#endif
