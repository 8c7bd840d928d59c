#ifndef plSetSourceFilesPropertiesCommand_h
#define plSetSourceFilesPropertiesCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// set_source_files_properties(): sets properties of source files of the
// directory, creating the files the directory does not know yet.
class plSetSourceFilesPropertiesCommand : public plCommand
{
public:
  typedef std::vector<std::string>::const_iterator Iterator;

  PL_COMMAND_TYPE(plSetSourceFilesPropertiesCommand, plCommand)

  // False, after SetError, for bad arguments; no file is touched then.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override
  {
    return new plSetSourceFilesPropertiesCommand;
  }
  const char* GetName() override { return "set_source_files_properties"; }
  const char* GetTerseDocumentation() override
  {
    return "Source files can have properties that affect how they are "
           "built.";
  }
  const char* GetFullDocumentation() override;

  // Sets the property words [propBegin, propEnd) on the files [fileBegin,
  // fileEnd) of mf; false, with the reason in errors and no file touched,
  // for a keyword without its value or a word out of place.
  static bool RunCommand(plMakefile* mf, Iterator fileBegin, Iterator fileEnd,
                         Iterator propBegin, Iterator propEnd,
                         std::string& errors);
};

#endif
