#ifndef plMacroCommand_h
#define plMacroCommand_h

#include "Commands/plBlockRecorder.h"
#include "Commands/plRecordedDefinition.h"
#include "Language/plCommand.h"
#include "Language/plFunctionBlocker.h"

#include <string>
#include <vector>

// The command a macro() definition registers: each call runs the body in
// the caller's scope, with the references to the parameters and to ARGC,
// ARGV, ARGN and ARGV<n> replaced by text first.
class plMacroHelperCommand : public plCommand
{
public:
  explicit plMacroHelperCommand(plRecordedDefinition const& definition);

  PL_COMMAND_TYPE(plMacroHelperCommand, plCommand)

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
  // The recorded call with the references replaced.
  plListFileFunction Substitute(const plListFileFunction& call,
                                std::vector<std::string> const& values) const;
  // False when a call failed.
  bool RunBody(std::vector<std::string> const& values,
               plExecutionStatus& status);

  plRecordedDefinition Definition;
  std::string DefinitionFile; // the file of the body, set at each call
};

// Records a macro body up to the matching endmacro, then registers the
// macro as a command.
class plMacroFunctionBlocker : public plFunctionBlocker
{
public:
  explicit plMacroFunctionBlocker(std::vector<std::string> const& args)
    : OpeningArguments(args)
    , Recorder("macro", "endmacro")
  {
  }

  // Always true: every call is recorded or closes the definition.
  bool IsFunctionBlocked(const plListFileFunction& lff, plMakefile& mf,
                         plExecutionStatus& status) override;
  // True for an endmacro whose first expanded argument, if any, is the
  // macro's name.
  bool ShouldRemove(const plListFileFunction& lff, plMakefile& mf) override;

private:
  void Define(const plListFileFunction& lff, plMakefile& mf);

  // The macro's name, then the parameter names.
  std::vector<std::string> OpeningArguments;
  plBlockRecorder Recorder;
};

// macro(): opens the recording of a macro definition.
class plMacroCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plMacroCommand, plCommand)

  // False, after SetError, without arguments.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plMacroCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "macro"; }
  const char* GetTerseDocumentation() override
  {
    return "Start recording a macro for later invocation as a command.";
  }
  const char* GetFullDocumentation() override;
};

#endif
