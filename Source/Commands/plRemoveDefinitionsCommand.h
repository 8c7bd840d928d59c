/*
 * Declares the command that undoes add_definitions(); it adds no fields, so Clone has nothing to
 * copy.
 */
#ifndef plRemoveDefinitionsCommand_h
#define plRemoveDefinitionsCommand_h

#include "Language/plCommand.h"

// remove_definitions(): takes back flags that add_definitions() added.
class plRemoveDefinitionsCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plRemoveDefinitionsCommand, plCommand)

  // Always true.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  // The new object is returned as a raw pointer, so its lifetime is up to the caller.
  plCommand* Clone() override { return new plRemoveDefinitionsCommand; }
  const char* GetName() override { return "remove_definitions"; }
  const char* GetTerseDocumentation() override
  {
    return "Removes -D define flags added by add_definitions.";
  }
  const char* GetFullDocumentation() override;
};

#endif
