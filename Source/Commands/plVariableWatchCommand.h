#ifndef plVariableWatchCommand_h
#define plVariableWatchCommand_h

#include "Language/plCommand.h"

#include <map>

class plVariableWatch;

// What one instance does when its watched variable is accessed.
struct plVariableWatchCommandHandler
{
  std::vector<std::string> CommandNames; // run in order; none: a message
};

// variable_watch(): prints a message or runs a command whenever a variable
// of that name is read, defined or removed.  The instance that registered a
// watch stays with its directory state as the callback's client data.
class plVariableWatchCommand : public plCommand
{
public:
  plVariableWatchCommand();
  // Withdraws the registrations this instance made.
  ~plVariableWatchCommand() override;
  plVariableWatchCommand(const plVariableWatchCommand&) = delete;
  plVariableWatchCommand& operator=(const plVariableWatchCommand&) = delete;

  PL_COMMAND_TYPE(plVariableWatchCommand, plCommand)

  // False without arguments and for PLIMO_CURRENT_LIST_FILE.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  // Kept so the registration outlives the call; the final pass does
  // nothing.
  bool HasFinalPass() const override { return true; }
  plCommand* Clone() override { return new plVariableWatchCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "variable_watch"; }
  const char* GetTerseDocumentation() override
  {
    return "Watch the Plimo variable for change.";
  }
  const char* GetFullDocumentation() override;

  // Handles one access in the accessing state; ignored while this instance
  // is already handling one.
  void VariableAccessed(const std::string& variable, int access_type,
                        const char* newValue, const plMakefile* mf);

private:
  // False, after reporting, when a command failed.
  bool RunCommand(std::string const& command,
                  std::vector<std::string> const& callArgs, plMakefile* mf);

  std::map<std::string, plVariableWatchCommandHandler> WatchedVariables;
  bool CallbackRunning; // true while an access is being handled
  plVariableWatch* Registry; // where this instance registered; not owned
};

#endif
