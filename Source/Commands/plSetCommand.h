#ifndef plSetCommand_h
#define plSetCommand_h

#include "Language/plCommand.h"

// set(): defines or removes a normal variable, a cache entry or an
// environment variable, or passes a value to the enclosing scope.
class plSetCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plSetCommand, plCommand)

  // set(<name> "${<name>}<text>") appends the text in place; every other
  // call expands its arguments and runs InitialPass.
  bool InvokeInitialPass(const std::vector<plListFileArgument>& args,
                         plExecutionStatus& status) override;
  // False for no arguments and for a misplaced CACHE or FORCE.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plSetCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "set"; }
  const char* GetTerseDocumentation() override
  {
    return "Set a PLIMO variable to a given value.";
  }
  const char* GetFullDocumentation() override;

  // True when the word names an environment variable, "ENV{<name>}" with a
  // name of at least one character; the name goes to name.
  static bool IsEnvironmentForm(std::string const& word, std::string& name);

private:
  void SetEnvironment(std::string const& name,
                      std::vector<std::string> const& args);
};

#endif
