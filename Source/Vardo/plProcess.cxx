/*
 * Runs one child process and turns its two output streams into lines. StartProcess builds the
 * argument array and launches the child. The caller then repeats GetNextOutputLine, which collects
 * raw bytes in one Buffer per stream and cuts lines from them, until it returns
 * plsysProcess_Pipe_None. Only that last return records ExitValue and TotalTime; both are 0 before
 * it, so ReportStatus has the real exit code only afterwards.
 */
#include "Vardo/plProcess.h"

#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <iostream>

plProcess::plProcess()
  : Timeout(0)
  , OutputGrace(-1)
  , StartTime(0)
  , TotalTime(0)
  , Process(nullptr)
  , ExitValue(0)
{
}

plProcess::~plProcess()
{
  plsysProcess_Delete(this->Process);
}

bool plProcess::StartProcess()
{
  // Process stays null here, which GetProcessStatus reports as exited.
  if (this->Command.empty()) {
    return false;
  }
  this->StartTime = plsys::SystemTools::GetTime();
  this->ProcessArgs.clear();
  // These pointers lead into Command and Arguments, so neither may change while the array is in
  // use. The command comes first, as the program, and a null pointer ends the list.
  this->ProcessArgs.push_back(this->Command.c_str());
  for (const std::string& arg : this->Arguments) {
    this->ProcessArgs.push_back(arg.c_str());
  }
  this->ProcessArgs.push_back(nullptr);
  this->Process = plsysProcess_New();
  plsysProcess_SetCommand(this->Process, this->ProcessArgs.data());
  if (!this->WorkingDirectory.empty()) {
    plsysProcess_SetWorkingDirectory(this->Process,
                                     this->WorkingDirectory.c_str());
  }
  plsysProcess_SetTimeout(this->Process, this->Timeout);
  plsysProcess_SetOutputGrace(this->Process, this->OutputGrace);
  // Whatever the test leaves behind ends with it at its time limit.
  plsysProcess_SetOption(this->Process, plsysProcess_Option_ProcessGroup, 1);
  plsysProcess_Execute(this->Process);
  return plsysProcess_GetState(this->Process) ==
    plsysProcess_State_Executing;
}

// Scanning resumes at Last, so bytes seen in an earlier call are not examined again while a line
// is still arriving. Returning a line only moves First forward; the bytes are erased once no whole
// line is left, which spares moving the rest for each line.
bool plProcess::Buffer::GetLine(std::string& line, bool& ended)
{
  // A line feed just past a whole piece still ends the line.
  size_type end = std::min(this->size(), this->First + PieceSize + 1);
  for (; this->Last < end; ++this->Last) {
    char c = (*this)[this->Last];
    if (c != '\n' && c != '\0') {
      continue;
    }
    size_type length = this->Last - this->First;
    while (length > 0 && (*this)[this->First + length - 1] == '\r') {
      --length;
    }
    line.assign(this->data() + this->First, length);
    // Both indexes move past the end byte, so the next scan starts on the following line.
    this->First = ++this->Last;
    ended = true;
    return true;
  }
  // More than PieceSize bytes without an end byte make a long line. At exactly 1048576 bytes the
  // test still fails, because the next byte may be the line feed.
  if (this->Last - this->First > PieceSize) {
    // Carriage returns at the cut go with the next piece, where the line
    // may end after them.
    size_type length = PieceSize;
    while (length > 0 && (*this)[this->First + length - 1] == '\r') {
      --length;
    }
    // A piece of nothing but carriage returns would shrink to 0 and First would never advance, so
    // it is returned whole.
    length = length ? length : PieceSize;
    line.assign(this->data() + this->First, length);
    this->First += length;
    ended = false;
    return true;
  }
  // The returned bytes are dropped and the tail moves to the front. Last shifts by the same
  // amount: First 10 and Last 14 become 0 and 4.
  if (this->First != 0) {
    this->erase(this->begin(),
                this->begin() + static_cast<difference_type>(this->First));
    this->Last -= this->First;
    this->First = 0;
  }
  return false;
}

// Relies on a failed GetLine just before it, which has moved the unreturned bytes to the front;
// otherwise data() could begin with bytes already handed out. Carriage returns are kept.
bool plProcess::Buffer::GetLast(std::string& line)
{
  if (this->empty()) {
    return false;
  }
  line.assign(this->data(), this->size());
  this->clear();
  this->First = this->Last = 0;
  return true;
}

// Waits for data only when neither buffer holds a whole line or piece. Standard output is served
// first, so the order of lines between the two streams is not the order in which the child wrote
// them.
int plProcess::GetNextOutputLine(std::string& line, bool& ended,
                                 double timeout)
{
  for (;;) {
    if (this->StdOut.GetLine(line, ended)) {
      return plsysProcess_Pipe_STDOUT;
    }
    if (this->StdErr.GetLine(line, ended)) {
      return plsysProcess_Pipe_STDERR;
    }
    char* data;
    int length;
    int p = plsysProcess_WaitForData(this->Process, &data, &length, &timeout);
    if (p == plsysProcess_Pipe_STDOUT) {
      // A chunk may hold part of a line or many lines, so it is appended and the loop goes back to
      // GetLine.
      this->StdOut.insert(this->StdOut.end(), data, data + length);
    } else if (p == plsysProcess_Pipe_STDERR) {
      this->StdErr.insert(this->StdErr.end(), data, data + length);
    } else if (p == plsysProcess_Pipe_Timeout) {
      return plsysProcess_Pipe_Timeout;
    } else {
      break;
    }
  }
  // No more data will come. GetLast empties its buffer, so repeated calls return the rest of
  // standard output, then that of standard error, and then reach the exit below.
  ended = true;
  if (this->StdOut.GetLast(line)) {
    return plsysProcess_Pipe_STDOUT;
  }
  if (this->StdErr.GetLast(line)) {
    return plsysProcess_Pipe_STDERR;
  }
  // The output can close before the child ends; after a timeout here the caller can simply call
  // again.
  if (!plsysProcess_WaitForExit(this->Process, &timeout)) {
    return plsysProcess_Pipe_Timeout;
  }
  this->ExitValue = plsysProcess_GetExitValue(this->Process);
  // The child's own time, when its end was seen, not the wait for output
  // that outlived it.
  double run = plsysProcess_GetRunTime(this->Process);
  // A negative run time means none is known, and the time since StartProcess stands in.
  this->TotalTime =
    run >= 0 ? run : plsys::SystemTools::GetTime() - this->StartTime;
  return plsysProcess_Pipe_None;
}

int plProcess::GetProcessStatus()
{
  return this->Process ? plsysProcess_GetState(this->Process)
                       : plsysProcess_State_Exited;
}

std::vector<int> plProcess::EndAdopted(const char* marker)
{
  int pids[16];
  int n = plsysProcess_EndAdopted(marker, 1.0, pids, 16);
  // No more than the 16 identifiers that pids holds are copied: with n at 20, the first 16 are
  // returned.
  return std::vector<int>(pids, pids + (n < 16 ? n : 16));
}

std::vector<std::pair<int, bool>> plProcess::GetStrays()
{
  std::vector<std::pair<int, bool>> strays;
  for (int i = 0; i < plsysProcess_GetStrayCount(this->Process); ++i) {
    int ended = 0;
    int pid = plsysProcess_GetStrayPid(this->Process, i, &ended);
    strays.emplace_back(pid, ended != 0);
  }
  return strays;
}

int plProcess::GetExitException()
{
  return plsysProcess_GetExitException(this->Process);
}

namespace {

// Indexed by the exception kind, so the order has to match the plsysProcess_Exception values, from
// 0 for "None" to 5 for "Unknown".
const char* const ExceptionTexts[] = { "None", "Segmentation fault",
                                       "Illegal instruction",
                                       "Interrupted by user",
                                       "Numerical exception", "Unknown" };

} // namespace

int plProcess::ReportStatus()
{
  std::ostream& err = std::cerr;
  const std::string& cmd = this->Command;
  switch (this->GetProcessStatus()) {
    case plsysProcess_State_Starting:
      err << "plProcess: Never started " << cmd << " process.\n";
      break;
    case plsysProcess_State_Error:
      err << "plProcess: Error executing " << cmd << " process: "
          << plsysProcess_GetErrorString(this->Process) << "\n";
      break;
    case plsysProcess_State_Exception: {
      int kind = this->GetExitException();
      err << "plProcess: " << cmd << " process exited with an exception: ";
      // A kind outside the table prints no text, since indexing with it would read past the array.
      if (kind >= 0 && kind <= plsysProcess_Exception_Other) {
        err << ExceptionTexts[kind];
      }
      err << "\n";
      break;
    }
    case plsysProcess_State_Executing:
      err << "plProcess: Never terminated " << cmd << " process.\n";
      break;
    case plsysProcess_State_Exited:
      err << "plProcess: " << cmd << " process exited with code "
          << this->ExitValue << "\n";
      return this->ExitValue;
    case plsysProcess_State_Expired:
      err << "plProcess: killed " << cmd << " process due to timeout.\n";
      break;
    case plsysProcess_State_Killed:
      err << "plProcess: killed " << cmd << " process.\n";
      break;
    default:
      break;
  }
  return 1;
}

// The pointers must not be null, since each handle is read here. The result does not tell which
// child is ready.
bool plProcess::WaitForAny(const std::vector<plProcess*>& processes,
                           double timeout)
{
  std::vector<plsysProcess*> handles;
  for (plProcess* p : processes) {
    handles.push_back(p->Process);
  }
  return plsysProcess_WaitForAny(handles.data(),
                                 static_cast<int>(handles.size()),
                                 &timeout) != 0;
}
