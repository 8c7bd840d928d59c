/*
 * Runs the build command and turns its raw output into counted, classified records with context.
 * RunMakeCommand feeds chunks from both pipes to ProcessBuffer, which cuts them into lines for
 * TakeLine; ProcessSingleLine asks MatchClass for the class of a line, and TakeLine stores the
 * record or the context. Stdout and stderr have separate queues, so that half a line from one is
 * not joined to the other, but they share the line counter, totals and context. The expressions
 * must be compiled before the first line arrives.
 */
#include "Vardo/plVardoBuildHandler.h"

#include "System/plFileTimeComparison.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoBuildHandlerLaunchHelper.h"

#include "ostra/Process.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace {

// One row of 50 symbols stands for 51200 bytes, or 50K of output.
const size_t TickLength = 1024;
const size_t TicksPerLine = 50;

// The first expression of the list found in the line; npos for none.
// When none is found, gaveUp is the first one the engine gave up on (npos
// when it gave up on none).
size_t FindFirst(std::vector<plsys::RegularExpression>& list,
                 const char* line, size_t& gaveUp)
{
  gaveUp = std::string::npos;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].find(line)) {
      // A real match settles the question, so an earlier expression that gave up is forgotten.
      gaveUp = std::string::npos;
      return i;
    }
    if (list[i].too_deep() && gaveUp == std::string::npos) {
      gaveUp = i;
    }
  }
  return std::string::npos;
}

} // namespace

bool plVardoBuildHandler::FragmentCompare::operator()(
  const std::string& l, const std::string& r) const
{
  // Equal times, or a comparison that fails, fall through to the path; without that a set would
  // drop a second fragment written at the same time.
  int result;
  if (this->FTC->FileTimeCompare(l, r, &result) &&
      result != 0) {
    return result < 0;
  }
  return l < r;
}

int plVardoBuildHandler::RunMakeCommand(const char* command, int* retVal,
                                        const char* dir, int timeout,
                                        std::ostream& ofs)
{
  std::vector<plsys::String> args = plSystemTools::ParseArguments(command);
  if (args.empty()) {
    return 0;
  }
  // argv points into the strings of args, so args must stay unchanged until the last use of
  // argv[0] below.
  std::vector<const char*> argv;
  std::ostringstream words;
  for (const plsys::String& a : args) {
    argv.push_back(a.c_str());
    words << " \"" << a << "\"";
  }
  argv.push_back(nullptr);
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Run command:" << words.str() << "\n");

  // Must come before the process starts, since the child inherits the environment, and before the
  // message below, since it can clear LaunchersInUse. It lives until the return, which unsets the
  // variable.
  LaunchHelper launchHelper(this);

  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv.data());
  plsysProcess_SetWorkingDirectory(cp, dir);
  plsysProcess_SetTimeout(cp, timeout);
  plsysProcess_Execute(cp);

  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "   Each symbol represents "
               << TickLength << " bytes of output." << std::endl
               << (this->LaunchersInUse
                     ? ""
                     : "   '!' represents an error and '*' a warning.\n")
               << "    " << std::flush);

  this->OutputQueue.clear();
  this->OutputLineCount = 0;
  this->ErrorWarningList.clear();
  this->ErrorTotal = 0;
  this->WarningTotal = 0;
  this->OutputByteCount = 0;
  this->ProgressSymbol = '.';
  this->ErrorLimitReached = false;
  this->WarningLimitReached = false;

  size_t tick = 0;
  char* data;
  int length;
  int pipe;
  while ((pipe = plsysProcess_WaitForData(cp, &data, &length, nullptr))) {
    // A zero byte would cut the line short when ProcessBuffer turns it into a string; as a newline
    // it splits the text instead, so nothing after it is lost.
    std::replace(data, data + length, '\0', '\n');
    this->ProcessBuffer(data, static_cast<size_t>(length), tick, TickLength,
                        ofs,
                        pipe == plsysProcess_Pipe_STDERR
                          ? &this->ErrorOutputQueue
                          : &this->OutputQueue);
  }
  // A last line without a newline is classified too.
  for (std::deque<char>* queue :
       { &this->OutputQueue, &this->ErrorOutputQueue }) {
    if (!queue->empty()) {
      queue->push_back('\n');
    }
    this->ProcessBuffer(nullptr, 0, tick, TickLength, ofs, queue);
  }
  // Rounded to the nearest K: 1535 bytes give 1K and 1536 give 2K.
  plVardoLog(this->Driver, OUTPUT,
             " Size of output: " << (this->OutputByteCount + 512) / 1024
                                 << "K" << std::endl);

  // The pipes can close before the process ends, so the state is read after this wait.
  plsysProcess_WaitForExit(cp, nullptr);
  int result = plsysProcess_GetState(cp);
  if (result == plsysProcess_State_Exited) {
    if (retVal) {
      *retVal = plsysProcess_GetExitValue(cp);
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                 "Command exited with the value: " << *retVal << std::endl);
      // A tool can fail without printing a line that matches; the record makes the failure visible
      // as a warning.
      if (*retVal != 0) {
        this->AddRunRecord(
          false,
          std::string("*** WARNING non-zero return value in vardo from: ") +
            argv[0]);
      }
    }
  } else if (result == plsysProcess_State_Exception) {
    if (retVal) {
      *retVal = plsysProcess_GetExitException(cp);
      plVardoLog(this->Driver, WARNING,
                 "There was an exception: " << *retVal << std::endl);
    }
  } else if (result == plsysProcess_State_Expired) {
    plVardoLog(this->Driver, WARNING, "There was a timeout" << std::endl);
  } else if (result == plsysProcess_State_Error) {
    const char* error = plsysProcess_GetErrorString(cp);
    this->AddRunRecord(true, std::string("*** ERROR executing: ") + error);
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "There was an error: " << error << std::endl);
  }
  plsysProcess_Delete(cp);
  return result;
}

void plVardoBuildHandler::AddRunRecord(bool isError, const std::string& text)
{
  plVardoBuildErrorWarning record;
  record.IsError = isError;
  record.BuildLogLine = 1;
  record.Text = text;
  this->ErrorWarningList.push_back(record);
  if (isError) {
    this->ErrorTotal++;
  } else {
    this->WarningTotal++;
  }
}

void plVardoBuildHandler::ProcessBuffer(const char* data, size_t length,
                                        size_t& tick, size_t tickLen,
                                        std::ostream& ofs,
                                        std::deque<char>* queue)
{
  // Between calls the queue holds no complete line, so the first newline
  // can only be in the new data: a long line costs its length once.  The
  // call without data at the end of the output, after the caller ended the
  // last line, looks at the whole queue.
  size_t searched = data ? queue->size() : 0;
  if (data) {
    queue->insert(queue->end(), data, data + length);
  }
  this->OutputByteCount += length;

  for (;;) {
    auto nl = std::find(queue->begin() + searched, queue->end(), '\n');
    searched = 0;
    // Tested before a line is taken, so the record that reaches the limit is still stored: with
    // ErrorLimit 50 the 50th error counts, and the next line is no longer tried as an error. A
    // limit of 0 turns the class off from the start.
    if (this->WarningTotal >= this->WarningLimit) {
      this->WarningLimitReached = true;
    }
    if (this->ErrorTotal >= this->ErrorLimit) {
      this->ErrorLimitReached = true;
    }
    if (nl == queue->end()) {
      break;
    }
    this->LineBuffer.assign(queue->begin(), nl);
    this->LineBuffer.push_back('\0');
    queue->erase(queue->begin(), nl + 1);
    this->TakeLine(std::string(this->LineBuffer.data()));
  }

  this->PrintProgress(tick, tickLen);
  if (data) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               std::string(data, length));
  }
  // The closing call has null data and length 0, which must not reach write.
  if (length > 0) {
    ofs.write(data, static_cast<std::streamsize>(length));
    ofs.flush();
  }
}

// A line becomes a record, post-context of the latest record or pre-context of the next one, in
// that order of choice. With PostContextLimit 2, the lines e, a, b, c, where e is an error, give e
// the post-context a and b, and c waits as pre-context.
void plVardoBuildHandler::TakeLine(const std::string& line)
{
  int lineType = this->ProcessSingleLine(line.c_str());
  if (lineType != 0) {
    if (lineType == 1) {
      this->ProgressSymbol = '*';
      this->WarningTotal++;
    } else {
      this->ProgressSymbol = '!';
      this->ErrorTotal++;
    }
    plVardoBuildErrorWarning record;
    record.IsError = lineType == 2;
    record.BuildLogLine = static_cast<int>(this->OutputLineCount + 1);
    record.Text = line;
    for (const std::string& pre : this->PreContextLines) {
      record.PreContext += pre + "\n";
    }
    // Emptied so that the next record does not repeat lines already shown before this one.
    this->PreContextLines.clear();
    this->ErrorWarningList.push_back(record);
    this->LastEntry = this->ErrorWarningList.size() - 1;
    this->PostContextTaken = 0;
  } else if (this->LastEntry < this->ErrorWarningList.size() &&
             this->PostContextTaken < this->PostContextLimit) {
    this->PostContextTaken++;
    std::string& post = this->ErrorWarningList[this->LastEntry].PostContext;
    post += line;
    if (this->PostContextTaken < this->PostContextLimit) {
      post += "\n";
    }
  } else {
    this->PreContextLines.push_back(line);
    while (this->PreContextLines.size() > this->PreContextLimit) {
      this->PreContextLines.pop_front();
    }
  }
  this->OutputLineCount++;
}

// tick counts the symbols printed so far and lives in the caller, so it carries on across chunks
// and pipes. With tickLen 1024 and 2500 bytes the loop stops at tick 3, since 3 * 1024 = 3072 is
// past the count.
void plVardoBuildHandler::PrintProgress(size_t& tick, size_t tickLen)
{
  bool printed = false;
  while (tick * tickLen < this->OutputByteCount) {
    ++tick;
    printed = true;
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               this->ProgressSymbol << std::flush);
    if (tick % TicksPerLine == 0) {
      plVardoLog(this->Driver, HANDLER_OUTPUT,
                 "  Size: " << (this->OutputByteCount + 512) / 1024 << "K"
                            << std::endl
                            << "    " << std::flush);
    }
  }
  // Kept when nothing was printed, so an error in a short chunk still shows in the next symbol.
  if (printed) {
    this->ProgressSymbol = '.';
  }
}

bool plVardoBuildHandler::MatchClass(
  const char* data, std::vector<plsys::RegularExpression>& matches,
  const std::vector<std::string>& matchTexts,
  std::vector<plsys::RegularExpression>& exceptions,
  const std::vector<std::string>& exceptionTexts, const char* matchMsg,
  const char* exceptionMsg, const char* kind)
{
  // A match the engine gave up on may be one: the line keeps its class
  // rather than lose it silently.
  size_t matchGaveUp;
  // The expression lists and their texts must run in parallel, since the index found in one names
  // the text in the other.
  size_t i = FindFirst(matches, data, matchGaveUp);
  if (i != std::string::npos) {
    plVardoLog(this->Driver, DEBUG,
               matchMsg << data << " (matches: " << matchTexts[i] << ")"
                        << std::endl);
  }
  size_t exceptionGaveUp;
  size_t e = FindFirst(exceptions, data, exceptionGaveUp);
  if (e != std::string::npos) {
    plVardoLog(this->Driver, DEBUG,
               exceptionMsg << data << " (matches: " << exceptionTexts[e]
                            << ")" << std::endl);
    return false;
  }
  if (i != std::string::npos && exceptionGaveUp != std::string::npos) {
    this->ReportGaveUp(exceptionTexts[exceptionGaveUp], data,
                       "still counts as", kind);
  } else if (matchGaveUp != std::string::npos) {
    // Reached without a match, as FindFirst clears matchGaveUp on success.
    this->ReportGaveUp(matchTexts[matchGaveUp], data, "counts as", kind);
    return true;
  }
  return i != std::string::npos;
}

void plVardoBuildHandler::ReportGaveUp(const std::string& expression,
                                       const char* data, const char* verb,
                                       const char* kind)
{
  plVardoLog(this->Driver, ERROR_MESSAGE,
             "Regular expression \""
               << expression << "\" could not be matched against line "
               << this->OutputLineCount + 1 << " of the build output ("
               << strlen(data) << " characters): it needs too much "
               << "backtracking; the line " << verb << " " << kind << "."
               << std::endl);
}

int plVardoBuildHandler::ProcessSingleLine(const char* data)
{
  // The launchers report problems in their own fragments, so a match here would count them twice.
  if (this->LaunchersInUse) {
    return 0;
  }
  plVardoLog(this->Driver, DEBUG, "Line: [" << data << "]" << std::endl);

  // Errors win over warnings. Past the error limit the error list is not tried, so a line that
  // matches both lists can still count as a warning.
  bool errorLine = !this->ErrorLimitReached &&
    this->MatchClass(data, this->ErrorMatchRegex, this->CustomErrorMatches,
                     this->ErrorExceptionRegex, this->CustomErrorExceptions,
                     "  Error Line: ", "  Not an error Line: ", "an error");
  bool warningLine = !this->WarningLimitReached &&
    this->MatchClass(data, this->WarningMatchRegex,
                     this->CustomWarningMatches, this->WarningExceptionRegex,
                     this->CustomWarningExceptions, "  Warning Line: ",
                     "  Not a warning Line: ", "a warning");
  return errorLine ? 2 : (warningLine ? 1 : 0);
}
