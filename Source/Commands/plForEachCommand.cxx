/*
 * Runs a block of calls once per value, in two stages. InitialPass picks the form by its second
 * argument, works out a value list or a number range and opens a block that records the calls up
 * to its endforeach. IsFunctionBlocked then takes the block off the makefile and calls Replay,
 * which lets ForEachValue produce the values and, for each one, sets the loop variable and runs
 * the recorded calls. A false from the callback travels back through ForEachValue and ends the
 * loop.
 */
#include "Commands/plForEachCommand.h"

#include "Language/plExecutionStatus.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// The integer of the leading sign and digits, clamped to 32 bits; 0 when
// there are none.
int RangeNumber(std::string const& text)
{
  // strtoll stops at the long long limits on overflow, so a number of any length still reaches the
  // clamp below: "3000000000" becomes 2147483647, and "12abc" becomes 12.
  long long value = strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) {
    return INT_MAX;
  }
  if (value < INT_MIN) {
    return INT_MIN;
  }
  return static_cast<int>(value);
}

} // namespace

bool plForEachCommand::InitialPass(std::vector<std::string> const& args,
                                   plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // The keywords count only as the second argument: foreach(x a IN) is a plain loop over "a" and
  // "IN".
  if (args.size() > 1 && args[1] == "IN") {
    return this->HandleInMode(args);
  }
  if (args.size() > 1 && args[1] == "RANGE") {
    return this->HandleRangeMode(args);
  }
  this->Makefile->AddFunctionBlocker(new plForEachFunctionBlocker(args));
  return true;
}

bool plForEachCommand::HandleRangeMode(std::vector<std::string> const& args)
{
  int start = 0;
  int stop = 0;
  int step = 0;
  // A single number is the stop, and start stays 0: RANGE 3 yields 0, 1, 2, 3.
  if (args.size() == 3) {
    stop = RangeNumber(args[2]);
  } else if (args.size() == 4 || args.size() == 5) {
    start = RangeNumber(args[2]);
    stop = RangeNumber(args[3]);
    if (args.size() == 5) {
      step = RangeNumber(args[4]);
    }
  }
  // A missing or zero step becomes one unit towards stop, so 5 2 counts 5, 4, 3, 2. ForEachValue
  // relies on this, as a step of 0 would never bring it from start to a different stop.
  if (step == 0) {
    step = start > stop ? -1 : 1;
  }
  // Refuses a step that leads away from stop, such as 1 5 -1. Equal start and stop pass with
  // either sign and give one value.
  if ((start > stop && step > 0) || (start < stop && step < 0)) {
    this->SetError(std::string("called with incorrect range spec"
                               "ification: start ") +
                   std::to_string(start) + ", stop " + std::to_string(stop) +
                   ", step " + std::to_string(step));
    return false;
  }
  this->Makefile->AddFunctionBlocker(
    new plForEachFunctionBlocker(args[0], start, stop, step));
  return true;
}

bool plForEachCommand::HandleInMode(std::vector<std::string> const& args)
{
  // Slot 0 holds the loop variable, as the blocker expects; the values are appended behind it.
  std::vector<std::string> values(1, args[0]);

  enum Mode
  {
    None,
    Lists,
    Items
  };
  Mode mode = None;
  for (std::size_t i = 2; i < args.size(); ++i) {
    // Tested before the keywords, so that LISTS or ITEMS after the first ITEMS is an ordinary
    // value.
    if (mode == Items) {
      values.push_back(args[i]);
    } else if (args[i] == "LISTS") {
      mode = Lists;
    } else if (args[i] == "ITEMS") {
      mode = Items;
    } else if (mode == Lists) {
      const char* value = this->Makefile->GetDefinition(args[i].c_str());
      // An unset or empty variable adds no value to the loop.
      if (value && *value) {
        plSystemTools::ExpandListArgument(value, values, true);
      }
    } else {
      this->Makefile->IssueMessage(plimo::FATAL_ERROR,
                                   "Unknown argument:\n  " + args[i] + "\n");
      return true;
    }
  }
  this->Makefile->AddFunctionBlocker(new plForEachFunctionBlocker(values));
  return true;
}

bool plForEachFunctionBlocker::IsFunctionBlocked(const plListFileFunction& lff,
                                                 plMakefile& mf,
                                                 plExecutionStatus& status)
{
  if (this->Recorder.Record(lff, mf)) {
    return true;
  }
  // Removal has to come before the replay, or this blocker would receive the replayed calls
  // itself. The returned pointer also keeps the object alive while Replay uses its members.
  std::unique_ptr<plFunctionBlocker> self = mf.RemoveFunctionBlocker(this, lff);
  if (!self) {
    return false;
  }
  this->Replay(mf, status);
  return true;
}

template <typename RunBody>
bool plForEachFunctionBlocker::ForEachValue(RunBody const& runBody) const
{
  if (!this->Range.Active) {
    for (std::size_t j = 1; j < this->OpeningArguments.size(); ++j) {
      if (!runBody(this->OpeningArguments[j])) {
        return false;
      }
    }
    return true;
  }
  int step = this->Range.Step;
  // Wider arithmetic so that the last step can never wrap around.
  for (long long v = this->Range.Start;; v += step) {
    // Tested before the body runs, so a step may jump over stop: 0 to 5 by 2 yields 0, 2, 4 and
    // ends at 6.
    if ((step > 0 && v > this->Range.Stop) ||
        (step < 0 && v < this->Range.Stop)) {
      return true;
    }
    if (!runBody(std::to_string(v))) {
      return false;
    }
    if (v == this->Range.Stop) {
      return true;
    }
  }
}

void plForEachFunctionBlocker::Replay(plMakefile& mf,
                                      plExecutionStatus& status)
{
  std::string const& var = this->OpeningArguments[0];
  // The old value is copied because the loop overwrites the definition. A variable that was unset
  // counts as empty here and is defined as empty after the loop.
  const char* def = mf.GetDefinition(var.c_str());
  std::string oldValue = def ? def : "";

  plExecutionStatus local;
  bool restore = true; // not after a fatal error
  auto runCall = [&](plListFileFunction const& call) {
    // This exit leaves restore true, so a loop ended by ReplayCall still gets the variable's old
    // value back; only the fatal error flag prevents that.
    if (!ReplayCall(call, mf, local, status)) {
      return false;
    }
    restore = !plSystemTools::GetFatalErrorFlag();
    return restore;
  };
  this->ForEachValue([&](std::string const& value) {
    mf.AddDefinition(var.c_str(), value.c_str());
    return this->Recorder.GetCalls().ForEach(mf, runCall);
  });
  if (restore) {
    mf.AddDefinition(var.c_str(), oldValue.c_str());
  }
}

bool plForEachFunctionBlocker::ShouldRemove(const plListFileFunction& lff,
                                            plMakefile& mf)
{
  return ClosesNamedBlock(lff, mf, "endforeach", this->OpeningArguments[0]);
}

const char* plForEachCommand::GetFullDocumentation()
{
  return
    "  foreach(loop_var arg1 arg2 ...)\n"
    "    COMMAND1(ARGS ...)\n"
    "    COMMAND2(ARGS ...)\n"
    "    ...\n"
    "  endforeach(loop_var)\n"
    "All commands between foreach and the matching endforeach are recorded "
    "without being invoked.  Once the endforeach is evaluated, the recorded "
    "list of commands is invoked once for each argument listed in the "
    "original foreach command.  Before each iteration of the loop "
    "\"${loop_var}\" will be set as a variable with the current value in "
    "the list.\n"
    "  foreach(loop_var RANGE total)\n"
    "  foreach(loop_var RANGE start stop [step])\n"
    "Foreach can also iterate over a generated range of numbers. There are "
    "three types of this iteration:\n"
    "* When specifying single number, the range will have elements 0 to "
    "\"total\".\n"
    "* When specifying two numbers, the range will have elements from the "
    "first number to the second number.\n"
    "* The third optional number is the increment used to iterate from the "
    "first number to the second number.\n"
    "  foreach(loop_var IN [LISTS [list1 [...]]]\n"
    "                      [ITEMS [item1 [...]]])\n"
    "Iterates over a precise list of items.  The LISTS option names "
    "list-valued variables to be traversed, including empty elements (an "
    "empty string is a zero-length list).  The ITEMS option ends argument "
    "parsing and includes all arguments following it in the iteration.";
}
