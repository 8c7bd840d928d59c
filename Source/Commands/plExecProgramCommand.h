#ifndef plExecProgramCommand_h
#define plExecProgramCommand_h

#include "Language/plCommand.h"

// exec_program(): the older form of running a program, through the shell.
class plExecProgramCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plExecProgramCommand, plCommand)

  // False only for a wrong argument count or a variable named twice;
  // running the program never makes it fail.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plExecProgramCommand; }
  bool IsScriptable() override { return true; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "exec_program"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated.  Use the execute_process() command instead.";
  }
  const char* GetFullDocumentation() override;
};

#endif
