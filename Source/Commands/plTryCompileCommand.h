#ifndef plTryCompileCommand_h
#define plTryCompileCommand_h

#include "Commands/plCoreTryCompile.h"

// try_compile(): builds a project or one source file while configuring and
// stores whether that worked.
class plTryCompileCommand : public plCoreTryCompile
{
public:
  PL_COMMAND_TYPE(plTryCompileCommand, plCoreTryCompile)

  // False only for too few arguments; trial errors are reported and the
  // call still succeeds.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plTryCompileCommand; }
  const char* GetName() override { return "try_compile"; }
  const char* GetTerseDocumentation() override
  {
    return "Try building some code.";
  }
  const char* GetFullDocumentation() override;
};

#endif
