#ifndef plWhileCommand_h
#define plWhileCommand_h

#include "Commands/plBlockRecorder.h"
#include "Language/plCommand.h"
#include "Language/plFunctionBlocker.h"

#include <string>
#include <vector>

// Records the calls of a while block up to its endwhile, then runs them
// while the condition, expanded anew each time, holds.
class plWhileFunctionBlocker : public plFunctionBlocker
{
public:
  explicit plWhileFunctionBlocker(
    std::vector<plListFileArgument> const& openingArgs);

  // True when the call was recorded or ran the loop; false for an endwhile
  // whose block cannot be removed, which is then dispatched.
  bool IsFunctionBlocked(const plListFileFunction& lff, plMakefile& mf,
                         plExecutionStatus& status) override;
  // True for an endwhile without arguments or with the while's, as
  // written.
  bool ShouldRemove(const plListFileFunction& lff, plMakefile& mf) override;

private:
  void Loop(plMakefile& mf, plExecutionStatus& status);
  // False when the loop must end: the condition is false or failed.
  bool EvaluateCondition(plMakefile& mf);
  // False when a call asked the loop to end.
  bool RunBody(plMakefile& mf, plExecutionStatus& status);

  std::vector<plListFileArgument> OpeningArguments; // the condition
  plBlockRecorder Recorder;
};

// while(): opens a loop block; the condition is evaluated at the endwhile.
class plWhileCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plWhileCommand, plCommand)

  // False without arguments; no block opens then.
  bool InvokeInitialPass(const std::vector<plListFileArgument>& args,
                         plExecutionStatus& status) override;
  // Never reached.
  bool InitialPass(std::vector<std::string> const&,
                   plExecutionStatus&) override
  {
    return false;
  }
  plCommand* Clone() override { return new plWhileCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "while"; }
  const char* GetTerseDocumentation() override
  {
    return "Evaluate a group of commands while a condition is true";
  }
  const char* GetFullDocumentation() override
  {
    return "  while(condition)\n"
           "    COMMAND1(ARGS ...)\n"
           "    COMMAND2(ARGS ...)\n"
           "    ...\n"
           "  endwhile(condition)\n"
           "All commands between while and the matching endwhile are "
           "recorded without being invoked.  Once the endwhile is evaluated, "
           "the recorded list of commands is invoked as long as the "
           "condition is true. The condition is evaluated using the same "
           "logic as the if command.";
  }
};

#endif
