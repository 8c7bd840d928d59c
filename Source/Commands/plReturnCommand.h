/*
 * Declares a command whose whole effect is one flag on the execution status passed to it. The
 * class adds no fields, so Clone makes a new object and copies nothing. Stopping is up to the code
 * that reads the flag after the call.
 */
#ifndef plReturnCommand_h
#define plReturnCommand_h

#include "Language/plCommand.h"

// return(): asks the running file or function to stop.
class plReturnCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plReturnCommand, plCommand)

  // Sets the return flag of the status; never fails.  Arguments are
  // ignored.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plReturnCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "return"; }
  const char* GetTerseDocumentation() override
  {
    return "Return from a file, directory or function.";
  }
  const char* GetFullDocumentation() override
  {
    // The text is a string literal, so the returned pointer stays valid for the whole run.
    return "  return()\n"
           "Returns from a file, directory or function.  When this command "
           "is met in a file included by include() or find_package(), the "
           "processing of that file stops and control returns to the "
           "including file.  When it is met in a file that no other file "
           "included, such as a directory's PlimoLists.txt, control returns "
           "to the parent directory if there is one.  When it is met in a "
           "function, control returns to the caller of the function.  A "
           "macro is not a function and does not handle return like one.";
  }
};

#endif
