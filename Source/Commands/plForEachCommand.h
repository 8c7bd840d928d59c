#ifndef plForEachCommand_h
#define plForEachCommand_h

#include "Commands/plBlockRecorder.h"
#include "Language/plCommand.h"
#include "Language/plFunctionBlocker.h"

#include <string>
#include <vector>

// Records the calls of a foreach block up to its endforeach, then runs them
// once for each value with the loop variable set.
class plForEachFunctionBlocker : public plFunctionBlocker
{
public:
  // args holds the loop variable first, then the values in order.
  explicit plForEachFunctionBlocker(std::vector<std::string> const& args)
    : OpeningArguments(args)
    , Recorder("foreach", "endforeach")
  {
  }
  // The values start, start + step, ... up to stop, made one at a time as
  // the loop runs; step is not 0 and leads from start towards stop.
  plForEachFunctionBlocker(std::string const& var, int start, int stop,
                           int step)
    : OpeningArguments(1, var)
    , Range{ true, start, stop, step }
    , Recorder("foreach", "endforeach")
  {
  }

  // True when the call was recorded or ran the loop; false for an
  // endforeach whose block cannot be removed, which is then dispatched.
  bool IsFunctionBlocked(const plListFileFunction& lff, plMakefile& mf,
                         plExecutionStatus& status) override;
  // True for an endforeach whose first expanded argument, if any, is the
  // loop variable.
  bool ShouldRemove(const plListFileFunction& lff, plMakefile& mf) override;

private:
  void Replay(plMakefile& mf, plExecutionStatus& status);
  // Runs the body once for each value; false when a call ended the loop.
  template <typename RunBody>
  bool ForEachValue(RunBody const& runBody) const;

  // The loop variable first, then the values in order; only the variable
  // for a range.
  std::vector<std::string> OpeningArguments;

  struct RangeValues
  {
    bool Active;
    int Start;
    int Stop;
    int Step;
  };
  RangeValues Range = { false, 0, 0, 0 };

  plBlockRecorder Recorder;
};

// foreach(): works out the values and opens a loop block.
class plForEachCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plForEachCommand, plCommand)

  // False, after SetError, without arguments or for a bad range.  The IN
  // form reports a bad word itself and answers true without a block.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plForEachCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "foreach"; }
  const char* GetTerseDocumentation() override
  {
    return "Evaluate a group of commands for each value in a list.";
  }
  const char* GetFullDocumentation() override;

private:
  bool HandleInMode(std::vector<std::string> const& args);
  bool HandleRangeMode(std::vector<std::string> const& args);
};

#endif
