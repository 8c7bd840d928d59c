#ifndef plIfCommand_h
#define plIfCommand_h

#include "Language/plCommand.h"
#include "Language/plFunctionBlocker.h"
#include "Language/plRecordedCalls.h"
#include "Driver/plimo.h"

#include <string>
#include <vector>

// Records the calls of an if block up to its endif, then runs the branch
// the conditions choose.
class plIfFunctionBlocker : public plFunctionBlocker
{
public:
  // value is the condition of the if call.
  plIfFunctionBlocker(std::vector<plListFileArgument> const& openingArgs,
                      bool value);

  // True when the call was recorded or closed the block; false for an endif
  // whose block cannot be removed, which is then dispatched.
  bool IsFunctionBlocked(const plListFileFunction& lff, plMakefile& mf,
                         plExecutionStatus& status) override;
  // True for an endif without arguments or with the if's, as written.
  bool ShouldRemove(const plListFileFunction& lff, plMakefile& mf) override;

private:
  void Replay(plMakefile& mf, plExecutionStatus& status);
  // False when a fatal error in the condition ends the replay.
  bool EnterElseIf(const plListFileFunction& call, plMakefile& mf);

  std::vector<plListFileArgument> OpeningArguments;
  plRecordedCalls RecordedCalls;
  bool Skipping;       // the current branch is passed over
  bool BranchTaken;    // no later elseif or else may run
  unsigned int NestingDepth; // open if blocks, this one included
};

// if(): evaluates its condition and opens a block.
class plIfCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plIfCommand, plCommand)

  // False, with the fatal-error flag set, when the condition gives a fatal
  // error; no block is opened then.
  bool InvokeInitialPass(const std::vector<plListFileArgument>& args,
                         plExecutionStatus& status) override;
  // Never reached.
  bool InitialPass(std::vector<std::string> const&,
                   plExecutionStatus&) override
  {
    return false;
  }
  plCommand* Clone() override { return new plIfCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "if"; }
  const char* GetTerseDocumentation() override
  {
    return "Conditionally execute a group of commands.";
  }
  const char* GetFullDocumentation() override;

  // The value of a condition given as expanded words.  False whenever an
  // error ends the evaluation; errorString is emptied first and holds the
  // last message, with its kind in messageKind (written only with a text).
  static bool IsTrue(const std::vector<std::string>& args,
                     std::string& errorString, plMakefile* mf,
                     plimo::MessageType& messageKind);

  // The value of the variable named str, else str itself.
  static std::string GetVariableOrString(const std::string& str,
                                         const plMakefile* mf);
};

// The introduction of a condition's error message: the words, quoted, on
// their own line.
std::string plIfCommandError(plMakefile* mf,
                             std::vector<std::string> const& args);

#endif
