#ifndef plInstallProgramsCommand_h
#define plInstallProgramsCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// install_programs(): the older form of install(PROGRAMS); resolves its
// files in the final pass, after every list file has run.
class plInstallProgramsCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plInstallProgramsCommand, plCommand)

  // False for fewer than two words.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  void FinalPass() override;
  bool HasFinalPass() const override { return true; }
  plCommand* Clone() override { return new plInstallProgramsCommand; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "install_programs"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated. Use the install(PROGRAMS ) command instead.";
  }
  const char* GetFullDocumentation() override;

private:
  std::vector<std::string> FinalArgs;
  std::string Destination;
  std::vector<std::string> Files;
};

#endif
