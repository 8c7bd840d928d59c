#ifndef plVardoBuildCommand_h
#define plVardoBuildCommand_h

#include "Vardo/plVardoHandlerCommand.h"

#include <memory>

class plGlobalGenerator;
class plVardoBuildHandler;

// vardo_build(): runs the build step of a build tree.
class plVardoBuildCommand : public plVardoHandlerCommand
{
public:
  plVardoBuildCommand();
  ~plVardoBuildCommand() override;

  PL_COMMAND_TYPE(plVardoBuildCommand, plVardoHandlerCommand)

  plCommand* Clone() override
  {
    return this->CloneReferences(new plVardoBuildCommand);
  }
  const char* GetName() override { return "vardo_build"; }
  const char* GetTerseDocumentation() override { return "Build the project."; }
  const char* GetFullDocumentation() override;

  // The base's pass, then the error and warning counts when a handler was
  // obtained.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  // "MakeCommand" (given, or generated for the project) and the
  // "build" handler.
  plVardoGenericHandler* InitializeHandler() override;

private:
  enum
  {
    KeywordNumberErrors = KeywordLast + 1,
    KeywordNumberWarnings,
    KeywordTarget,
    KeywordConfiguration,
    KeywordFlags,
    KeywordProjectName,
    KeywordBuildLast
  };

  // The generator's build line for the project; false after SetError.
  bool GenerateMakeCommand(const char* generator, const char* project,
                           std::string& line);

  std::unique_ptr<plGlobalGenerator> OwnedGenerator;
  plVardoBuildHandler* BuildStep = nullptr; // owned by the driver
};

#endif
