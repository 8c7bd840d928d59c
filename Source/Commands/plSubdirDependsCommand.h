/*
 * Declares a command that takes part in lookup, cloning and documentation like the others but has
 * no effect when run.
 */
#ifndef plSubdirDependsCommand_h
#define plSubdirDependsCommand_h

#include "Language/plCommand.h"

// subdir_depends(): kept for old list files; does nothing.
class plSubdirDependsCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plSubdirDependsCommand, plCommand)

  // Always true.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  // A fresh object is a full copy, because the class adds no data members of its own.
  plCommand* Clone() override { return new plSubdirDependsCommand; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "subdir_depends"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated.  Does nothing.";
  }
  const char* GetFullDocumentation() override;
};

#endif
