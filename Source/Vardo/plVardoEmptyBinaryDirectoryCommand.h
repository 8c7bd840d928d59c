/*
 * Ties the name and help texts of a script command to InitialPass, which does the work, and lets
 * Clone supply further instances.
 */
#ifndef plVardoEmptyBinaryDirectoryCommand_h
#define plVardoEmptyBinaryDirectoryCommand_h

#include "Vardo/plVardoCommand.h"

// vardo_empty_binary_directory(): removes a build tree that holds a cache.
class plVardoEmptyBinaryDirectoryCommand : public plVardoCommand
{
public:
  PL_COMMAND_TYPE(plVardoEmptyBinaryDirectoryCommand, plVardoCommand)

  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override
  {
    // The class adds no fields, so there is nothing of its own to copy; the new object goes
    // through CloneReferences, whose result is returned.
    return this->CloneReferences(new plVardoEmptyBinaryDirectoryCommand);
  }
  const char* GetName() override { return "vardo_empty_binary_directory"; }
  const char* GetTerseDocumentation() override
  {
    return "empties the binary directory";
  }
  const char* GetFullDocumentation() override
  {
    return "  vardo_empty_binary_directory( directory )\n"
           "Removes a binary directory. This command will perform some checks "
           "prior to deleting the directory in an attempt to avoid malicious "
           "or accidental directory deletion.";
  }
};

#endif
