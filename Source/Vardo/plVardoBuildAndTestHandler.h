#ifndef plVardoBuildAndTestHandler_h
#define plVardoBuildAndTestHandler_h

#include "Vardo/plVardoGenericHandler.h"

#include <sstream>
#include <string>
#include <vector>

class plimo;

// The build-and-test mode, handler "buildtest" behind
// "vardo --build-and-test": configures a project in this process, builds
// its targets and runs a test command.
class plVardoBuildAndTestHandler : public plVardoGenericHandler
{
public:
  plVardoBuildAndTestHandler();

  const char* GetNameOfClass() override
  {
    return "plVardoBuildAndTestHandler";
  }
  bool IsA(const char* type) override;
  // 0 for success, 1 for any failure.
  int ProcessHandler() override;
  int ProcessCommandLineArguments(
    const std::string& currentArg, size_t& idx,
    const std::vector<std::string>& allArgs) override;
  void Initialize() override;

  // The text of the last run.
  const std::string& GetOutput() const { return this->CapturedOutput; }

private:
  int RunPlimoAndTest(std::string* output);
  int RunPlimo(std::string* outstring, std::ostringstream& out,
               std::string& plimoOutString, std::string& cwd, plimo* cm);
  // The time left of the limit; false after the message when it ran out.
  bool TimeLeft(double startTime, double& remaining, std::string* output);
  int RunTestCommand(std::string* output, std::ostringstream& out,
                     const std::string& cwd, double startTime);

  std::string CapturedOutput;
  std::string GeneratorName;
  std::vector<std::string> ConfigureOptions;
  bool RunConfigureTwice;
  std::string MakeProgram;
  std::string ConfigSamplePath;
  std::string ProjectSourceDir;
  std::string ProjectBinaryDir;
  std::string ProjectName;
  std::string TestCommandName;
  bool SkipClean;
  std::string TestRunDirectory;
  std::string TestExecutableDirectory;
  std::vector<std::string> TestCommandArguments;
  std::vector<std::string> BuildTargetNames;
  bool SkipConfigure;
  double TimeLimit;
};

#endif
