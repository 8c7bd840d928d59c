#ifndef plTryRunCommand_h
#define plTryRunCommand_h

#include "Commands/plCoreTryCompile.h"

// try_run(): builds one source file and runs the executable, or, when
// cross-compiling, asks the user for the results.
class plTryRunCommand : public plCoreTryCompile
{
public:
  PL_COMMAND_TYPE(plTryRunCommand, plCoreTryCompile)

  // False for too few arguments and for keyword errors, which are
  // reported.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plTryRunCommand; }
  const char* GetName() override { return "try_run"; }
  const char* GetTerseDocumentation() override
  {
    return "Try compiling and then running some code.";
  }
  const char* GetFullDocumentation() override;

private:
  // Walks the arguments into the trial arguments; false after an error.
  bool ScanRunArguments(std::vector<std::string> const& argv,
                        std::vector<std::string>& tryCompile);
  void RunExecutable(std::string* out);
  // Creates the placeholder cache entries and their record; out is null
  // when no output is asked for.
  void DoNotRunExecutable(std::string const& srcFile, std::string* out);
  void WriteRecord(std::string const& resultFile, std::string const& srcFile,
                   std::string const& copyFile,
                   std::string const& outputEntry, bool withOutput);

  std::string CompileResultVariable;
  std::string RunResultVariable;
  std::string OutputVariable;
  std::string RunOutputVariable;
  std::string CompileOutputVariable;
  // One element per ARGS item; the text form keeps a blank before each.
  std::vector<std::string> RunArgs;
  std::string RunArgsText;
};

#endif
