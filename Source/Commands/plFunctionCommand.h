#ifndef plFunctionCommand_h
#define plFunctionCommand_h

#include "Commands/plBlockRecorder.h"
#include "Commands/plRecordedDefinition.h"
#include "Language/plCommand.h"
#include "Language/plFunctionBlocker.h"

#include <string>
#include <vector>

// The command a function() definition registers: each call runs the body
// in a new variable scope whose variables are the call's arguments.
class plFunctionHelperCommand : public plCommand
{
public:
  explicit plFunctionHelperCommand(plRecordedDefinition const& definition);

  PL_COMMAND_TYPE(plFunctionHelperCommand, plCommand)

  // False with fewer arguments than parameters, or after a failing call of
  // the body (the caller's status then has the nested-error flag).
  bool InvokeInitialPass(const std::vector<plListFileArgument>& args,
                         plExecutionStatus& status) override;
  // Never reached.
  bool InitialPass(std::vector<std::string> const&,
                   plExecutionStatus&) override
  {
    return false;
  }
  // Copies the definition.
  plCommand* Clone() override;
  bool IsScriptable() override { return true; }
  const char* GetName() override
  {
    return this->Definition.GetName().c_str();
  }
  const char* GetTerseDocumentation() override
  {
    return this->Definition.GetDocumentation();
  }
  const char* GetFullDocumentation() override
  {
    return this->Definition.GetDocumentation();
  }

private:
  void DefineArguments(std::vector<std::string> const& expanded);
  // False when a call failed.
  bool RunBody(plExecutionStatus& status);

  // Each argument of the calls carries the file path of the definition.
  plRecordedDefinition Definition;
};

// Records a function body up to the matching endfunction, then registers
// the function as a command.
class plFunctionFunctionBlocker : public plFunctionBlocker
{
public:
  explicit plFunctionFunctionBlocker(std::vector<std::string> const& args)
    : OpeningArguments(args)
    , Recorder("function", "endfunction")
  {
  }

  // Always true: every call is recorded or closes the definition.
  bool IsFunctionBlocked(const plListFileFunction& lff, plMakefile& mf,
                         plExecutionStatus& status) override;
  // True for an endfunction whose first expanded argument, if any, is the
  // function's name.
  bool ShouldRemove(const plListFileFunction& lff, plMakefile& mf) override;

private:
  // The function's name, then the parameter names.
  std::vector<std::string> OpeningArguments;
  plBlockRecorder Recorder;
};

// function(): opens the recording of a function definition.
class plFunctionCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plFunctionCommand, plCommand)

  // False, after SetError, without arguments.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plFunctionCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "function"; }
  const char* GetTerseDocumentation() override
  {
    return "Start recording a function for later invocation as a command.";
  }
  const char* GetFullDocumentation() override;
};

#endif
