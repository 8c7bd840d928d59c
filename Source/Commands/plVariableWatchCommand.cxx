#include "Commands/plVariableWatchCommand.h"

#include "Language/plExecutionStatus.h"
#include "Language/plListFileCache.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Language/plVariableWatch.h"

namespace {

void plVariableWatchCommandVariableAccessed(const std::string& variable,
                                            int access_type, void* client_data,
                                            const char* newValue,
                                            const plMakefile* mf)
{
  static_cast<plVariableWatchCommand*>(client_data)
    ->VariableAccessed(variable, access_type, newValue, mf);
}

} // namespace

plVariableWatchCommand::plVariableWatchCommand()
  : CallbackRunning(false)
  , Registry(nullptr)
{
}

plVariableWatchCommand::~plVariableWatchCommand()
{
  // The registry outlives the directory states that keep these instances.
  if (this->Registry) {
    for (auto const& w : this->WatchedVariables) {
      this->Registry->RemoveWatch(
        w.first, plVariableWatchCommandVariableAccessed, this);
    }
  }
}

bool plVariableWatchCommand::InitialPass(std::vector<std::string> const& args,
                                         plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("must be called with at least one argument.");
    return false;
  }
  std::string const& variable = args[0];
  if (args.size() > 1) {
    this->WatchedVariables[variable].CommandNames.push_back(args[1]);
  }
  if (variable == "PLIMO_CURRENT_LIST_FILE") {
    std::string e = "cannot be set on the variable: " + variable;
    this->SetError(e.c_str());
    return false;
  }
  this->Registry = this->Makefile->GetVariableWatch();
  if (this->Registry) {
    // The record is what the destructor withdraws.
    this->WatchedVariables[variable];
    this->Registry->AddWatch(variable, plVariableWatchCommandVariableAccessed,
                             this);
  }
  return true;
}

void plVariableWatchCommand::VariableAccessed(const std::string& variable,
                                              int access_type,
                                              const char* newValue,
                                              const plMakefile* mf)
{
  if (this->CallbackRunning) {
    return;
  }
  this->CallbackRunning = true;
  plVariableWatchCommandHandler& handler = this->WatchedVariables[variable];
  std::string accessString = plVariableWatch::GetAccessAsString(access_type);
  std::string currentListFile =
    mf->GetSafeDefinition("PLIMO_CURRENT_LIST_FILE");
  const char* stackProp = mf->GetProperty("LISTFILE_STACK");
  std::string stack = stackProp ? stackProp : "";
  std::string value = newValue ? newValue : "";

  if (handler.CommandNames.empty()) {
    std::string msg = "* Variable \"" + variable + "\" was accessed using " +
      accessString + " in: " + currentListFile + "\n" +
      "  The value of the variable: \"" + value + "\"\n" +
      "  The list file stack: " + stack;
    plSystemTools::Message(msg.c_str());
  }
  std::vector<std::string> callArgs = { variable, accessString, value,
                                        currentListFile, stack };
  // The registry reports from const lookups; the callback runs commands in
  // the accessing state.
  plMakefile* state = const_cast<plMakefile*>(mf);
  for (std::string const& command : handler.CommandNames) {
    if (!this->RunCommand(command, callArgs, state)) {
      break;
    }
  }
  this->CallbackRunning = false;
}

bool plVariableWatchCommand::RunCommand(
  std::string const& command, std::vector<std::string> const& callArgs,
  plMakefile* mf)
{
  plListFileFunction call;
  call.Name = command;
  call.FilePath = "Some weird path";
  call.Line = 9999;
  for (std::string const& a : callArgs) {
    call.Arguments.push_back(plListFileArgument(a, true, "unknown", 9999));
  }
  plExecutionStatus status;
  if (mf->ExecuteCommand(call, status)) {
    return true;
  }
  std::string e = "Error in plimo code at\nUnknown:0:\n"
                  "A command failed during the invocation of callback\"" +
    command + "\".";
  plSystemTools::Error(e.c_str());
  return false;
}

const char* plVariableWatchCommand::GetFullDocumentation()
{
  return "  variable_watch(<variable name> [<command to execute>])\n"
         "Watches the variable: every read, definition or removal of it "
         "prints a message, or, when a command is named, runs that command "
         "with five arguments: the variable, the kind of access, the value, "
         "the current list file and the list file stack.";
}
