#ifndef plEnableLanguageCommand_h
#define plEnableLanguageCommand_h

#include "Language/plCommand.h"

// enable_language(): enables further languages of the project.
class plEnableLanguageCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plEnableLanguageCommand, plCommand)

  // False only without arguments; failures of enabling are reported by the
  // generator.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plEnableLanguageCommand; }
  const char* GetName() override { return "enable_language"; }
  const char* GetTerseDocumentation() override
  {
    return "Enable a language (CXX/C/Fortran/etc)";
  }
  const char* GetFullDocumentation() override;
};

#endif
