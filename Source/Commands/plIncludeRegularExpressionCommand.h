#ifndef plIncludeRegularExpressionCommand_h
#define plIncludeRegularExpressionCommand_h

#include "Language/plCommand.h"

// include_regular_expression(): sets the expressions that choose which
// included files the dependency scanner follows and complains about.
class plIncludeRegularExpressionCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plIncludeRegularExpressionCommand, plCommand)

  // False for a wrong argument count; the expressions stay as they were.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plIncludeRegularExpressionCommand; }
  const char* GetName() override { return "include_regular_expression"; }
  const char* GetTerseDocumentation() override
  {
    return "Set the regular expression used for dependency checking.";
  }
  const char* GetFullDocumentation() override;
};

#endif
