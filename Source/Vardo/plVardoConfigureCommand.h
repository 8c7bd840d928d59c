#ifndef plVardoConfigureCommand_h
#define plVardoConfigureCommand_h

#include "Vardo/plVardoHandlerCommand.h"

#include <string>
#include <vector>

// vardo_configure(): runs the configure step of a build tree.
class plVardoConfigureCommand : public plVardoHandlerCommand
{
public:
  plVardoConfigureCommand();

  PL_COMMAND_TYPE(plVardoConfigureCommand, plVardoHandlerCommand)

  plCommand* Clone() override
  {
    return this->CloneReferences(new plVardoConfigureCommand);
  }
  const char* GetName() override { return "vardo_configure"; }
  const char* GetTerseDocumentation() override
  {
    return "Configure the project build tree.";
  }
  const char* GetFullDocumentation() override;

  // The directories and "ConfigureCommand", then the "configure" handler.
  plVardoGenericHandler* InitializeHandler() override;

private:
  enum
  {
    KeywordOptions = KeywordLast + 1,
    KeywordConfigureLast
  };

  // The plimo line for the generator; false after SetError.
  bool GenerateConfigureCommand(const std::string& generator,
                                const std::vector<std::string>& options,
                                std::string& line);
};

#endif
