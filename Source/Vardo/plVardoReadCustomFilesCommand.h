/*
 * Declares the script command that takes one or more directories, with the name it is called by,
 * its help texts and the way it is copied.
 */
#ifndef plVardoReadCustomFilesCommand_h
#define plVardoReadCustomFilesCommand_h

#include "Vardo/plVardoCommand.h"

// vardo_read_custom_files(): reads the custom settings of directories.
class plVardoReadCustomFilesCommand : public plVardoCommand
{
public:
  PL_COMMAND_TYPE(plVardoReadCustomFilesCommand, plVardoCommand)

  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override
  {
    // The class adds no fields of its own, so a new object needs only what CloneReferences gives
    // it.
    return this->CloneReferences(new plVardoReadCustomFilesCommand);
  }
  const char* GetName() override { return "vardo_read_custom_files"; }
  const char* GetTerseDocumentation() override
  {
    return "read VardoCustom files.";
  }
  const char* GetFullDocumentation() override
  {
    return "  vardo_read_custom_files( directory ... )\n"
           "Read all the VardoCustom.vardo or VardoCustom.plimo files from "
           "the given directory.";
  }
};

#endif
