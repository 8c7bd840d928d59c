#ifndef plProcess_h
#define plProcess_h

#include <string>
#include <utility>
#include <vector>

typedef struct plsysProcess_s plsysProcess;

// One child process of a test run: started without waiting, its output
// handed back a line at a time within a wait the caller bounds, its exit
// value and run time recorded once its end is seen.  Used for one child.
class plProcess
{
public:
  plProcess();
  // Waits for a child that still runs.
  ~plProcess();
  plProcess(const plProcess&) = delete;
  plProcess& operator=(const plProcess&) = delete;

  void SetCommand(const char* command) { this->Command = command; }
  void SetCommandArguments(const std::vector<std::string>& arguments)
  {
    this->Arguments = arguments;
  }
  void SetWorkingDirectory(const char* dir) { this->WorkingDirectory = dir; }
  void SetTimeout(double seconds) { this->Timeout = seconds; }
  // Once the child has ended, its output is read this much longer, then
  // what still holds it is ended (plsysProcess_SetOutputGrace); negative,
  // the default: until it closes.
  void SetOutputGrace(double seconds) { this->OutputGrace = seconds; }

  // True when the child is executing; false for an empty command (no
  // child at all) or a failed start (state error).
  bool StartProcess();

  // 2 a standard-output line, 3 a standard-error line, 255 nothing whole
  // within timeout seconds, 0 the child ended and all output was returned.
  // A line longer than Buffer::PieceSize comes in pieces, so that no line
  // is held whole: ended is false for all but its last piece.
  int GetNextOutputLine(std::string& line, bool& ended, double timeout);

  // Exited (4) when no child was ever started.
  int GetProcessStatus();
  // Other (5) when there is no child.
  int GetExitException();
  int GetExitValue() const { return this->ExitValue; }
  double GetTotalTime() const { return this->TotalTime; }
  // Processes outside the child's group that still held its output when
  // its time limit ended it, each with whether it could be killed.
  std::vector<std::pair<int, bool>> GetStrays();
  // Prints the state on standard error; the exit value when it exited,
  // else 1.
  int ReportStatus();

  // Waits at most timeout seconds until one of the children has output,
  // has ended or is past its limit; true when one is ready.
  static bool WaitForAny(const std::vector<plProcess*>& processes,
                         double timeout);
  // Ends what this process adopted (plsysProcess_AdoptOrphans) and no
  // running child owns: all of it for a null marker, else what carries the
  // environment entry marker.  SIGTERM first, SIGKILL a second later.
  // Returns the first identifiers ended.
  static std::vector<int> EndAdopted(const char* marker);

  // Bytes of one stream not yet returned as lines.
  class Buffer : public std::vector<char>
  {
  public:
    // The most of a line that is held at once.
    static const size_type PieceSize = 1024 * 1024;
    // The next whole line (at a line feed or NUL, trailing carriage
    // returns dropped) with ended true, or the next piece of a longer
    // line with ended false; false when neither is complete yet.
    bool GetLine(std::string& line, bool& ended);
    // All the rest as it is, less than a piece; false when empty.
    bool GetLast(std::string& line);

  private:
    // 0 <= First <= Last <= size(); bytes before Last were scanned.
    size_type First = 0;
    size_type Last = 0;
  };

private:
  double Timeout;
  double OutputGrace;
  double StartTime;
  double TotalTime;
  plsysProcess* Process; // owned
  Buffer StdErr;
  Buffer StdOut;
  std::string Command;
  std::string WorkingDirectory;
  std::vector<std::string> Arguments;
  std::vector<const char*> ProcessArgs;
  int ExitValue;
};

#endif
