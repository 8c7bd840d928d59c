#ifndef plPlimoMinimumRequired_h
#define plPlimoMinimumRequired_h

#include "Language/plCommand.h"

// plimo_minimum_required(): refuses to go on with a program older than the
// project needs, and applies the matching policy version.
class plPlimoMinimumRequired : public plCommand
{
public:
  PL_COMMAND_TYPE(plPlimoMinimumRequired, plCommand)

  // False for a missing or unparsable version or an unknown argument; a
  // too-new version is issued as a fatal error instead.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plPlimoMinimumRequired; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "plimo_minimum_required"; }
  const char* GetTerseDocumentation() override
  {
    return "Set the minimum required version of plimo for a project.";
  }
  const char* GetFullDocumentation() override;

private:
  // False, with the error set, when an argument was not recognised.
  bool EnforceUnknownArguments();

  std::vector<std::string> UnknownArguments; // of the current call, in order
};

#endif
