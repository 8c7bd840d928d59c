/*
 * Gathers a command line, working directory and timeout in members and hands them to the process
 * handle only when StartProcess runs, while the output files are set on the handle at once.
 * SetCommand has to come before AddArgument, because it empties the list. ProcessState is -1 until
 * StartProcess, then holds the state after the launch, and after WaitForEnd what the wait
 * returned.
 */
#include "Vardo/plVardoRunProcess.h"

#include "ostra/Process.h"

plVardoRunProcess::plVardoRunProcess()
  : ProcessState(-1)
  , Process(plsysProcess_New())
  , TimeOut(-1)
{
}

plVardoRunProcess::~plVardoRunProcess()
{
  // -1 never started; 0 and 255 a wait that ran out of time.
  if (this->ProcessState != -1 && this->ProcessState != 0 &&
      this->ProcessState != plsysProcess_Pipe_Timeout) {
    this->WaitForEnd();
  }
  plsysProcess_Delete(this->Process);
}

void plVardoRunProcess::SetCommand(const char* command)
{
  this->CommandLineStrings.clear();
  this->CommandLineStrings.emplace_back(command);
}

void plVardoRunProcess::AddArgument(const char* arg)
{
  if (arg) {
    this->CommandLineStrings.emplace_back(arg);
  }
}

void plVardoRunProcess::SetOutputFile(const char* fname)
{
  plsysProcess_SetPipeFile(this->Process, plsysProcess_Pipe_STDOUT, fname);
}

void plVardoRunProcess::SetErrorFile(const char* fname)
{
  plsysProcess_SetPipeFile(this->Process, plsysProcess_Pipe_STDERR, fname);
}

bool plVardoRunProcess::StartProcess()
{
  // The pointers borrow from CommandLineStrings, which must stay unchanged until the command is
  // set; the null entry ends the list.
  std::vector<const char*> args;
  for (const std::string& s : this->CommandLineStrings) {
    args.push_back(s.c_str());
  }
  args.push_back(nullptr);
  plsysProcess_SetCommand(this->Process, args.data());
  if (!this->WorkingDirectory.empty()) {
    plsysProcess_SetWorkingDirectory(this->Process,
                                     this->WorkingDirectory.c_str());
  }
  // -1 means that no timeout was asked for.
  if (this->TimeOut != -1) {
    plsysProcess_SetTimeout(this->Process, this->TimeOut);
  }
  plsysProcess_Execute(this->Process);
  this->ProcessState = plsysProcess_GetState(this->Process);
  return this->ProcessState == plsysProcess_State_Executing ||
    this->ProcessState == plsysProcess_State_Exited;
}

void plVardoRunProcess::WaitForEnd()
{
  this->ProcessState = plsysProcess_WaitForExit(this->Process, nullptr);
}
