#ifndef plVardoUpdateCommand_h
#define plVardoUpdateCommand_h

#include "Vardo/plVardoHandlerCommand.h"

// vardo_update(): updates the source tree from version control.
class plVardoUpdateCommand : public plVardoHandlerCommand
{
public:
  PL_COMMAND_TYPE(plVardoUpdateCommand, plVardoHandlerCommand)

  plCommand* Clone() override
  {
    return this->CloneReferences(new plVardoUpdateCommand);
  }
  const char* GetName() override { return "vardo_update"; }
  const char* GetTerseDocumentation() override
  {
    return "Update the work tree from version control.";
  }
  const char* GetFullDocumentation() override
  {
    return "  vardo_update([SOURCE source] [RETURN_VALUE res])\n"
           "Updates the given source directory and stores results in "
           "Update.xml. If no SOURCE is given, the VARDO_SOURCE_DIRECTORY "
           "variable is used. The RETURN_VALUE option specifies a variable "
           "in which to store the result, which is the number of files "
           "updated or -1 on error.";
  }

  // The source directory, the version-control settings of the script and
  // the "update" handler.
  plVardoGenericHandler* InitializeHandler() override;
};

#endif
