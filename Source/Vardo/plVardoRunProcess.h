#ifndef plVardoRunProcess_h
#define plVardoRunProcess_h

#include <string>
#include <vector>

struct plsysProcess_s;

// Runs one coverage tool with its output sent to files; a child that was
// started is waited for before the handle goes.
class plVardoRunProcess
{
public:
  plVardoRunProcess();
  ~plVardoRunProcess();
  plVardoRunProcess(const plVardoRunProcess&) = delete;
  plVardoRunProcess& operator=(const plVardoRunProcess&) = delete;

  // Drops the arguments added so far.
  void SetCommand(const char* command);
  // A null argument is ignored.
  void AddArgument(const char* arg);
  void SetWorkingDirectory(const char* dir) { this->WorkingDirectory = dir; }
  void SetTimeout(double t) { this->TimeOut = t; }
  void SetOutputFile(const char* fname);
  void SetErrorFile(const char* fname);
  // True when the child runs or has ended.
  bool StartProcess();
  void WaitForEnd();
  int GetProcessStatus() const { return this->ProcessState; }

private:
  int ProcessState;
  plsysProcess_s* Process; // owned
  std::vector<std::string> CommandLineStrings;
  std::string WorkingDirectory;
  double TimeOut;
};

#endif
