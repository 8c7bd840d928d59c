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

bool IsErrorKind(plimo::MessageType t)
{
  return t == plimo::FATAL_ERROR || t == plimo::INTERNAL_ERROR;
}

bool SameCall(plListFileContext const& a, plListFileContext const& b)
{
  return a.Line == b.Line && a.Name == b.Name && a.FilePath == b.FilePath;
}

// Writes the frames from i on, one a line.  A run of four or more
// identical frames, as a call to itself makes, shows its first and its
// last with the count of those between, so the stack fits a screen.
void PrintCallStack(std::ostream& msg, plListFileBacktrace::const_iterator i,
                    plListFileBacktrace::const_iterator end)
{
  while (i != end) {
    auto last = i;
    while (last + 1 != end && SameCall(*i, *(last + 1))) {
      ++last;
    }
    auto between = last - i - 1;
    if (between >= 2) {
      msg << "  " << *i << "\n  ... the same call " << between
          << " more times\n";
      i = last;
    }
    msg << "  " << *i << "\n";
    ++i;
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
  if (this->ProgressCallback && !this->InTryCompile) {
    this->ProgressCallback(msg, prog, this->ProgressCallbackClientData);
  }
}

std::vector<std::string> const& plimo::GetDebugConfigs()
{
  std::vector<std::string>& configs = this->DebugConfigs;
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
  this->VariableWatch->AddWatch(var, WarnUnusedCliWarning, this);
  this->UsedCliVariables[var] = false;
}

void plimo::UnwatchUnusedCli(const char* var)
{
  this->VariableWatch->RemoveWatch(var, WarnUnusedCliWarning);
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
