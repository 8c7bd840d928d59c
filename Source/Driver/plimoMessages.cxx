// The driver's messages about scripts, progress reports, debug
// configurations and the watch on command-line variables.
#include "Driver/plimo.h"

#include "Driver/plCacheManager.h"
#include "Documentation/plDocumentationFormatterText.h"
#include "Language/plListFileCache.h"
#include "System/plSystemTools.h"
#include "Language/plVariableWatch.h"

#include <sstream>

namespace {

// Turns driver events into text for the user, sends it out through plSystemTools::Message and
// raises the error flag for the two error kinds. A script's position arrives as a backtrace: its
// first frame goes into the title line, the rest into a call stack whose repeated cycles are
// folded. The command-line watch works in three steps: WatchUnusedCli registers this callback with
// the driver as context, the callback marks the variable, and RunCheckForUnusedVariables names
// those still unmarked, so it belongs after everything that may read them. The debug
// configurations are a cached list.
void WarnUnusedCliWarning(const std::string& variable, int, void* ctx,
                          const char*, const plMakefile*)
{
  static_cast<plimo*>(ctx)->MarkCliAsUsed(variable);
}

const char* MessageTitle(plimo::MessageType t)
{
  switch (t) {
    case plimo::FATAL_ERROR:
      return "Plimo Error";
    case plimo::INTERNAL_ERROR:
      return "Plimo Internal Error (please report a bug)";
    default:
      return "Plimo Warning";
  }
}

// These kinds must match the error titles in MessageTitle, because IssueMessage takes both the
// error flag and the "Error" caption from this test.
bool IsErrorKind(plimo::MessageType t)
{
  return t == plimo::FATAL_ERROR || t == plimo::INTERNAL_ERROR;
}

bool SameCall(plListFileContext const& a, plListFileContext const& b)
{
  return a.Line == b.Line && a.Name == b.Name && a.FilePath == b.FilePath;
}

typedef plListFileBacktrace::const_iterator Frame;

// How many times the cycle of the period frames from i repeats at once.
std::ptrdiff_t Repeats(Frame i, Frame end, std::ptrdiff_t period)
{
  // Each frame is compared with the one a period earlier, and the division drops an unfinished
  // round: for A B A B A B A B A and period 2, j reaches the end and 9 / 2 gives 4.
  Frame j = i + period;
  while (j != end && SameCall(*j, *(j - period))) {
    ++j;
  }
  return (j - i) / period;
}

// The shortest cycle from i that repeats four or more times, as calls to
// themselves or to each other make; false when there is none.
bool ShortestCycle(Frame i, Frame end, std::ptrdiff_t& period,
                   std::ptrdiff_t& repeats)
{
  // The bound leaves room for four rounds, which also keeps i + period inside the stack. Short
  // periods come first, so eight equal calls are a cycle of one, not of two.
  for (period = 1; 4 * period <= end - i; ++period) {
    repeats = Repeats(i, end, period);
    if (repeats >= 4) {
      return true;
    }
  }
  return false;
}

void PrintFrames(std::ostream& msg, Frame i, std::ptrdiff_t n)
{
  for (Frame last = i + n; i != last; ++i) {
    msg << "  " << *i << "\n";
  }
}

// Writes the frames from i on, one a line.  A cycle repeated four or more
// times shows its first and its last round with the count of those
// between, so the stack fits a screen.
void PrintCallStack(std::ostream& msg, Frame i, Frame end)
{
  while (i != end) {
    std::ptrdiff_t period = 0;
    std::ptrdiff_t repeats = 0;
    if (!ShortestCycle(i, end, period, repeats)) {
      PrintFrames(msg, i, 1);
      ++i;
      continue;
    }
    PrintFrames(msg, i, period);
    msg << "  ... the same ";
    if (period == 1) {
      msg << "call ";
    } else {
      msg << period << " calls ";
    }
    msg << repeats - 2 << " more times\n";
    // Moves to the start of the last round. Five equal calls print one frame, then "3 more times",
    // and i advances by 4 to the fifth.
    i += (repeats - 1) * period;
    PrintFrames(msg, i, period);
    i += period;
  }
}

} // namespace

void plimo::IssueMessage(MessageType t, std::string const& text)
{
  this->IssueMessage(t, text, plListFileBacktrace());
}

void plimo::IssueMessage(MessageType t, std::string const& text,
                         plListFileBacktrace const& backtrace)
{
  std::ostringstream msg;
  msg << MessageTitle(t);
  if (t == AUTHOR_WARNING) {
    // The cache is asked before anything is printed, so a suppressed warning leaves no trace at
    // all.
    plCacheManager::CacheIterator it = this->CacheManager->GetCacheIterator(
      "PLIMO_SUPPRESS_DEVELOPER_WARNINGS");
    if (!it.IsAtEnd() && it.GetValueAsBool()) {
      return;
    }
    msg << " (dev)";
  }

  auto i = backtrace.begin();
  if (i != backtrace.end()) {
    msg << (i->Line ? " at " : " in ") << *i;
    ++i;
  }
  msg << ":\n";

  plDocumentationFormatterText formatter;
  formatter.SetIndent("  ");
  formatter.PrintFormatted(msg, text.c_str());

  if (i != backtrace.end()) {
    msg << "Call Stack (most recent call first):\n";
    PrintCallStack(msg, i, backtrace.end());
  }
  if (t == AUTHOR_WARNING) {
    msg << "This warning is for project developers.  "
           "Use -Wno-dev to suppress it.";
  }
  msg << "\n";

  if (IsErrorKind(t)) {
    plSystemTools::SetErrorFlag();
    plSystemTools::Message(msg.str().c_str(), "Error");
  } else {
    plSystemTools::Message(msg.str().c_str(), "Warning");
  }
}

void plimo::SetProgressCallback(ProgressCallbackType f, void* clientData)
{
  this->ProgressCallback = f;
  this->ProgressCallbackClientData = clientData;
}

void plimo::UpdateProgress(const char* msg, float prog)
{
  // A try-compile runs inside another configuration, so its progress is kept from the callback.
  if (this->ProgressCallback && !this->InTryCompile) {
    this->ProgressCallback(msg, prog, this->ProgressCallbackClientData);
  }
}

std::vector<std::string> const& plimo::GetDebugConfigs()
{
  std::vector<std::string>& configs = this->DebugConfigs;
  // Filled on first use and kept until SetProperty or AppendProperty changes DEBUG_CONFIGURATIONS.
  // "Debug;Profile" becomes DEBUG and PROFILE; without any name the list is DEBUG, so callers
  // never get an empty one.
  if (configs.empty()) {
    if (const char* value = this->GetProperty("DEBUG_CONFIGURATIONS")) {
      plSystemTools::ExpandListArgument(value, configs);
      for (std::string& config : configs) {
        config = plsys::SystemTools::UpperCase(config);
      }
    }
    if (configs.empty()) {
      configs.push_back("DEBUG");
    }
  }
  return configs;
}

void plimo::WatchUnusedCli(const char* var)
{
  // The watch keeps this driver as its context, which the callback casts back to plimo.
  this->VariableWatch->AddWatch(var, WarnUnusedCliWarning, this);
  this->UsedCliVariables[var] = false;
}

void plimo::UnwatchUnusedCli(const char* var)
{
  this->VariableWatch->RemoveWatch(var, WarnUnusedCliWarning);
  // Marked as used so that a variable no longer watched is not reported.
  this->UsedCliVariables[var] = true;
}

void plimo::MarkCliAsUsed(const std::string& var)
{
  this->UsedCliVariables[var] = true;
}

void plimo::RunCheckForUnusedVariables(const std::string& reason) const
{
  if (!this->WarnUnusedCli) {
    return;
  }
  for (auto const& entry : this->UsedCliVariables) {
    if (entry.second) {
      continue;
    }
    std::string msg = "Plimo Warning: The variable, '" + entry.first +
      "', specified manually, was not used during the " + reason + ".";
    plSystemTools::Message(msg.c_str());
  }
}
