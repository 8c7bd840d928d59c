#ifndef plBreakCommand_h
#define plBreakCommand_h

#include "Language/plCommand.h"

// break(): asks the enclosing foreach or while loop to stop.
class plBreakCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plBreakCommand, plCommand)

  // Sets the break flag of the status; never fails.  Arguments are ignored.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plBreakCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "break"; }
  const char* GetTerseDocumentation() override
  {
    return "Break from an enclosing foreach or while loop.";
  }
  const char* GetFullDocumentation() override
  {
    return "  break()\n"
           "Breaks from an enclosing foreach loop or while loop.";
  }
};

#endif
