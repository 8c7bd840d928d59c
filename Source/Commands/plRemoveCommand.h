/*
 * Declares the deprecated list-filtering command; it adds no fields, so a clone is simply a new
 * object.
 */
#ifndef plRemoveCommand_h
#define plRemoveCommand_h

#include "Language/plCommand.h"

// remove(): drops values from the list held by a variable.
class plRemoveCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plRemoveCommand, plCommand)

  // Never fails.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plRemoveCommand; }
  bool IsScriptable() override { return true; }
  // Answers true in line with the deprecation stated in the documentation texts.
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "remove"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated. Use the list(REMOVE_ITEM ) command instead.";
  }
  const char* GetFullDocumentation() override;
};

#endif
