#ifndef plVardoMemCheckCommand_h
#define plVardoMemCheckCommand_h

#include "Vardo/plVardoTestCommand.h"

// vardo_memcheck(): runs the tests of a build tree under a memory checker.
class plVardoMemCheckCommand : public plVardoTestCommand
{
public:
  PL_COMMAND_TYPE(plVardoMemCheckCommand, plVardoTestCommand)

  plCommand* Clone() override
  {
    return this->CloneReferences(new plVardoMemCheckCommand);
  }
  const char* GetName() override { return "vardo_memcheck"; }
  const char* GetTerseDocumentation() override
  {
    return "Run tests with a dynamic analysis tool.";
  }
  const char* GetFullDocumentation() override;

  // The "memcheck" handler, with the checker settings of the script.
  plVardoGenericHandler* InitializeActualHandler() override;
};

#endif
