#ifndef plIncludeCommand_h
#define plIncludeCommand_h

#include "Language/plCommand.h"

// include(): reads and runs a list file or module in the current context.
class plIncludeCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plIncludeCommand, plCommand)

  // False for bad arguments, or for a file that could not be read unless
  // OPTIONAL or a fatal error ended it.  A directory is no error.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plIncludeCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "include"; }
  const char* GetTerseDocumentation() override
  {
    return "Read Plimo listfile code from the given file.";
  }
  const char* GetFullDocumentation() override;

private:
  // True, after a warning, when the name is a directory: nothing is read
  // and the result variable, if named, holds NOTFOUND.
  bool SkipDirectory(std::string const& fname,
                     std::string const& resultVariable);
};

#endif
