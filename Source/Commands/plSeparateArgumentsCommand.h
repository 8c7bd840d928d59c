#ifndef plSeparateArgumentsCommand_h
#define plSeparateArgumentsCommand_h

#include "Language/plCommand.h"

// separate_arguments(): splits a command line, or a variable's value at
// blanks, into a list.
class plSeparateArgumentsCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plSeparateArgumentsCommand, plCommand)

  // False without arguments or for an unexpected argument.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plSeparateArgumentsCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "separate_arguments"; }
  const char* GetTerseDocumentation() override
  {
    return "Parse space-separated arguments into a semicolon-separated "
           "list.";
  }
  const char* GetFullDocumentation() override;
};

#endif
