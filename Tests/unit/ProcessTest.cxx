/*
 * Runs a helper program as real child processes and checks what a process handle reports about
 * their output, exit status, time limits and process groups. The usual path builds a Command,
 * gives it to a handle, executes it, and lets Finish drain the pipes before it waits for the exit.
 * Results are copied out, so the handle can be deleted before they are compared. Where a kill or
 * the guard is tested, a descendant's pid is read from the helper's output and its end is looked
 * up in /proc. Some tests fork a process of their own, so that signals, limits or closed streams
 * do not touch the test run.
 */
#include "ostra/Process.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The directory is a string literal supplied by the build, joined to the program's name at compile
// time.
const std::string Helper = PLIMO_TEST_HELPER_DIR "/plsysTestProcess";

// Seconds as a double from the wall clock. The tests use differences only, with wide upper bounds
// so that a loaded machine does not fail them.
double Now()
{
  struct timeval tv;
  gettimeofday(&tv, 0);
  return tv.tv_sec + tv.tv_usec * 1e-6;
}

// Argument vector of the helper program running the given actions.
class Command
{
public:
  Command(std::initializer_list<std::string> actions)
  {
    this->Args.push_back(Helper);
    // Args must be complete before the loop below takes pointers into it: a later insertion could
    // move the strings and leave Argv pointing at freed memory.
    this->Args.insert(this->Args.end(), actions);
    for (const std::string& a : this->Args) {
      this->Argv.push_back(a.c_str());
    }
    // The closing null ends the vector, as for execv; the handle is given no count.
    this->Argv.push_back(nullptr);
  }
  // The pointers belong to this object, so it has to outlive the calls that read them.
  const char* const* argv() const { return this->Argv.data(); }

private:
  std::vector<std::string> Args;
  std::vector<const char*> Argv;
};

// Copy of what a handle reports after its run. The strings are owned here, so a Result stays valid
// once the handle is deleted. The -1 defaults mark fields that were not filled in.
struct Result
{
  std::string Out;
  std::string Err;
  int State = -1;
  int Exception = -1;
  int ExitValue = -1;
  int ExitCode = -1;
  std::string ErrorString;
  std::string ExceptionString;
};

// Reads both pipes to the end, waits, and records the results.
Result Finish(plsysProcess* cp)
{
  Result r;
  char* data = nullptr;
  int length = 0;
  int pipe;
  // With no caller limit the loop ends only on Pipe_None, which comes when the pipes are finished
  // and also when the handle's own limit has expired. Reading comes before the wait for the exit,
  // so a child with much output is not left blocked on a full pipe.
  while ((pipe = plsysProcess_WaitForData(cp, &data, &length, nullptr)) !=
         plsysProcess_Pipe_None) {
    EXPECT_GT(length, 0);
    // One call hands over at most 1024 bytes, so longer output arrives in several pieces and has
    // to be appended.
    EXPECT_LE(length, 1024);
    (pipe == plsysProcess_Pipe_STDOUT ? r.Out : r.Err).append(data, length);
  }
  // The state and exit values are read only after this call, since a handle still says Executing
  // until the exit has been collected.
  EXPECT_EQ(1, plsysProcess_WaitForExit(cp, nullptr));
  r.State = plsysProcess_GetState(cp);
  r.Exception = plsysProcess_GetExitException(cp);
  r.ExitValue = plsysProcess_GetExitValue(cp);
  r.ExitCode = plsysProcess_GetExitCode(cp);
  r.ErrorString = plsysProcess_GetErrorString(cp);
  r.ExceptionString = plsysProcess_GetExceptionString(cp);
  return r;
}

// Whole life of a handle for one command. Execute's outcome is not checked here: a failed start
// shows up as the state and error text in the Result.
Result RunToEnd(const Command& command)
{
  plsysProcess* cp = plsysProcess_New();
  EXPECT_EQ(1, plsysProcess_SetCommand(cp, command.argv()));
  plsysProcess_Execute(cp);
  Result r = Finish(cp);
  plsysProcess_Delete(cp);
  return r;
}

// Processes whose parent is this one, from /proc.
std::vector<int> ChildrenOfThisProcess()
{
  std::vector<int> children;
  DIR* d = opendir("/proc");
  while (struct dirent* e = d ? readdir(d) : nullptr) {
    // Names in /proc that are not numbers, such as "self", give 0 here and are skipped below.
    int pid = atoi(e->d_name);
    std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(stat, line)) {
      continue;
    }
    // Fields after the parenthesised name: state, then parent pid.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == getpid()) {
      children.push_back(pid);
    }
  }
  if (d) {
    closedir(d);
  }
  // Zombies are listed too, as they keep their parent until they are reaped. Comparing this list
  // before and after a run therefore shows a child that was ended but not waited for.
  return children;
}

// True when pid is gone or a zombie, waiting up to two seconds.
bool ProcessEnds(int pid)
{
  for (int i = 0; i < 200; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No readable stat line means that the process has been reaped and its entry is gone.
    if (!std::getline(stat, line)) {
      return true;
    }
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    rest >> state;
    // A zombie counts as ended, because whoever has to reap it, perhaps this very test, may not
    // have done so yet.
    if (state == "Z" || state == "X") {
      return true;
    }
    // 200 rounds of 10 ms make up the two seconds.
    usleep(10000);
  }
  return false;
}

// Directory that lives as long as the object and is removed with all it holds. Path is empty if it
// could not be made, and the destructor then runs no command.
class TempDir
{
public:
  TempDir()
  {
    char name[] = "/tmp/plsysProcessTest-XXXXXX";
    // mkdtemp replaces the X's in name itself, so the array holds the final path after a success.
    this->Path = mkdtemp(name) ? name : "";
  }
  ~TempDir()
  {
    std::string command = "rm -rf '" + this->Path + "'";
    if (!this->Path.empty() && system(command.c_str()) != 0) {
      ADD_FAILURE() << "cannot remove " << this->Path;
    }
  }
  std::string File(const std::string& name) const
  {
    return this->Path + "/" + name;
  }
  std::string Path;
};

// Returns the whole file byte for byte. A file that cannot be opened gives an empty string, the
// same as an empty file.
std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

} // namespace

// Each call has to accept a null handle. The two waits answer Pipe_None and 1, the values that end
// a wait loop, so a caller whose allocation failed does not hang; the state and the error text
// then tell what happened.
TEST(Process, NullHandleGivesFixedResults)
{
  EXPECT_EQ(plsysProcess_State_Error, plsysProcess_GetState(nullptr));
  EXPECT_EQ(plsysProcess_Exception_Other,
            plsysProcess_GetExitException(nullptr));
  EXPECT_EQ(0, plsysProcess_GetExitCode(nullptr));
  EXPECT_EQ(-1, plsysProcess_GetExitValue(nullptr));
  EXPECT_STREQ("Process management structure could not be allocated",
               plsysProcess_GetErrorString(nullptr));
  EXPECT_STREQ(
    "GetExceptionString called with NULL process management structure",
    plsysProcess_GetExceptionString(nullptr));
  Command command{ "exit:0" };
  EXPECT_EQ(0, plsysProcess_SetCommand(nullptr, command.argv()));
  EXPECT_EQ(0, plsysProcess_AddCommand(nullptr, command.argv()));
  EXPECT_EQ(0, plsysProcess_SetWorkingDirectory(nullptr, "/"));
  EXPECT_EQ(0, plsysProcess_SetPipeFile(nullptr, plsysProcess_Pipe_STDOUT, "x"));
  EXPECT_EQ(0, plsysProcess_GetOption(nullptr, plsysProcess_Option_Detach));
  plsysProcess_SetTimeout(nullptr, 1);
  plsysProcess_SetPipeShared(nullptr, plsysProcess_Pipe_STDOUT, 1);
  plsysProcess_SetPipeNative(nullptr, plsysProcess_Pipe_STDOUT, nullptr);
  plsysProcess_SetOption(nullptr, plsysProcess_Option_Detach, 1);
  plsysProcess_Execute(nullptr);
  EXPECT_EQ(plsysProcess_Pipe_None,
            plsysProcess_WaitForData(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(1, plsysProcess_WaitForExit(nullptr, nullptr));
  plsysProcess_Kill(nullptr);
  plsysProcess_Disown(nullptr);
  plsysProcess_Delete(nullptr);
}

TEST(Process, NewHandleIsStarting)
{
  plsysProcess* cp = plsysProcess_New();
  EXPECT_EQ(plsysProcess_State_Starting, plsysProcess_GetState(cp));
  EXPECT_STREQ("Success", plsysProcess_GetErrorString(cp));
  EXPECT_STREQ("No exception", plsysProcess_GetExceptionString(cp));
  // Pipe_None and 4 are not pipes that can be redirected; the call refuses them with 0 and the
  // handle stays in its starting state.
  EXPECT_EQ(0, plsysProcess_SetPipeFile(cp, plsysProcess_Pipe_None, "x"));
  EXPECT_EQ(0, plsysProcess_SetPipeFile(cp, 4, "x"));
  // Executing with no command does not return a failure; it is recorded in the handle, which must
  // still be deleted.
  plsysProcess_Execute(cp);
  EXPECT_EQ(plsysProcess_State_Error, plsysProcess_GetState(cp));
  EXPECT_STREQ("No command", plsysProcess_GetErrorString(cp));
  plsysProcess_Delete(cp);
}

TEST(Process, CapturesBothPipesWithNulBytes)
{
  // The escapes are sent as text, since an argument cannot hold a NUL, and come back as bytes.
  Result r = RunToEnd(Command{ "out:a\\0b\\n", "err:c\\0d", "exit:7" });
  // The explicit length is needed: built from the literal alone, the string would stop at the
  // first NUL and hold "a" instead of four bytes.
  EXPECT_EQ(std::string("a\0b\n", 4), r.Out);
  EXPECT_EQ(std::string("c\0d", 3), r.Err);
  EXPECT_EQ(plsysProcess_State_Exited, r.State);
  EXPECT_EQ(plsysProcess_Exception_None, r.Exception);
  EXPECT_EQ(7, r.ExitValue);
  // ExitCode is the raw wait status, to be taken apart with the W macros, whereas ExitValue is
  // already the plain number 7.
  EXPECT_TRUE(WIFEXITED(r.ExitCode));
  EXPECT_EQ(7, WEXITSTATUS(r.ExitCode));
  EXPECT_EQ("Success", r.ErrorString);
  EXPECT_EQ("No exception", r.ExceptionString);

  // With no handle left the SIGCHLD action in force before is back.
  struct sigaction action;
  sigaction(SIGCHLD, nullptr, &action);
  EXPECT_EQ(SIG_DFL, action.sa_handler);
}

TEST(Process, LargeOutputArrivesWhole)
{
  // At 1024 bytes a call this takes at least 98 reads, and it exceeds the 65536 bytes a Linux pipe
  // holds by default, so the child can finish only while it is being read.
  Result r = RunToEnd(Command{ "bytes:100000", "exit:0" });
  EXPECT_EQ(std::string(100000, 'x'), r.Out);
  EXPECT_EQ(0, r.ExitValue);
}

TEST(Process, PipelineReportsTheLastCommand)
{
  Command first{ "lines:5", "err:first", "exit:3" };
  Command middle{ "count", "err:second" };
  Command last{ "count", "exit:4" };
  plsysProcess* cp = plsysProcess_New();
  ASSERT_EQ(1, plsysProcess_SetCommand(cp, first.argv()));
  // The first command writes five lines and the last one counts them, hence "5\n". Its exit value
  // 4 is the one reported; the 3 of the first command does not show.
  ASSERT_EQ(1, plsysProcess_AddCommand(cp, last.argv()));
  Result r;
  plsysProcess_Execute(cp);
  r = Finish(cp);
  EXPECT_EQ("5\n", r.Out);
  EXPECT_EQ("first", r.Err);
  EXPECT_EQ(plsysProcess_State_Exited, r.State);
  EXPECT_EQ(4, r.ExitValue);

  // Three commands: the middle one counts, the last counts its one line.
  ASSERT_EQ(1, plsysProcess_SetCommand(cp, first.argv()));
  ASSERT_EQ(1, plsysProcess_AddCommand(cp, middle.argv()));
  ASSERT_EQ(1, plsysProcess_AddCommand(cp, last.argv()));
  plsysProcess_Execute(cp);
  r = Finish(cp);
  EXPECT_EQ("1\n", r.Out);
  // All commands write to one error pipe and run at the same time, so the order of the two texts
  // is not fixed and each is searched for on its own.
  EXPECT_NE(std::string::npos, r.Err.find("first"));
  EXPECT_NE(std::string::npos, r.Err.find("second"));
  EXPECT_EQ(4, r.ExitValue);
  plsysProcess_Delete(cp);
}

TEST(Process, MissingProgramIsAnErrorWithNoChildLeft)
{
  // Taken before the run, so that children left by something else do not count against this test.
  std::vector<int> before = ChildrenOfThisProcess();
  const char* argv[] = { "/nonexistent/plsys-no-such-program", "x", nullptr };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv);
  plsysProcess_Execute(cp);
  // The failure is known as soon as Execute returns, without a wait: the child's exec error has
  // already come back as the system's text for ENOENT.
  EXPECT_EQ(plsysProcess_State_Error, plsysProcess_GetState(cp));
  EXPECT_STREQ(strerror(ENOENT), plsysProcess_GetErrorString(cp));
  EXPECT_EQ(plsysProcess_Pipe_None,
            plsysProcess_WaitForData(cp, nullptr, nullptr, nullptr));
  EXPECT_EQ(1, plsysProcess_WaitForExit(cp, nullptr));
  EXPECT_EQ(before, ChildrenOfThisProcess());

  // In a pipeline the children already started are killed and reaped too.
  Command sleeper{ "sleep:30" };
  plsysProcess_SetCommand(cp, sleeper.argv());
  plsysProcess_AddCommand(cp, argv);
  double start = Now();
  plsysProcess_Execute(cp);
  EXPECT_EQ(plsysProcess_State_Error, plsysProcess_GetState(cp));
  EXPECT_STREQ(strerror(ENOENT), plsysProcess_GetErrorString(cp));
  // The sleeper would run for 30 seconds, so a return within 10 shows that it was killed and not
  // waited out.
  EXPECT_LT(Now() - start, 10);
  EXPECT_EQ(before, ChildrenOfThisProcess());
  plsysProcess_Delete(cp);
}

TEST(Process, SignalsGiveExceptionKindAndText)
{
  // Text is a std::string and not a pointer because the last case builds its text at run time.
  struct Case
  {
    int Signal;
    int Kind;
    std::string Text;
  };
  // Faults, numerical errors, illegal instructions and interrupts have kinds of their own; the
  // rest is Other and is told apart by its text. A real-time signal has no name and is given by
  // number: where SIGRTMIN is 34, the last case expects "Signal 35".
  const Case cases[] = {
    { SIGSEGV, plsysProcess_Exception_Fault, "Segmentation fault" },
    { SIGBUS, plsysProcess_Exception_Fault, "Bus error" },
    { SIGFPE, plsysProcess_Exception_Numerical, "Floating-point exception" },
    { SIGILL, plsysProcess_Exception_Illegal, "Illegal instruction" },
    { SIGINT, plsysProcess_Exception_Interrupt, "User interrupt" },
    { SIGABRT, plsysProcess_Exception_Other, "Child aborted" },
    { SIGKILL, plsysProcess_Exception_Other, "Child killed" },
    { SIGTERM, plsysProcess_Exception_Other, "Child terminated" },
    { SIGHUP, plsysProcess_Exception_Other, "SIGHUP" },
    { SIGUSR2, plsysProcess_Exception_Other, "SIGUSR2" },
    { SIGPIPE, plsysProcess_Exception_Other, "SIGPIPE" },
    { SIGRTMIN + 1, plsysProcess_Exception_Other,
      "Signal " + std::to_string(SIGRTMIN + 1) },
  };
  for (const Case& c : cases) {
    Result r = RunToEnd(Command{ "signal:" + std::to_string(c.Signal) });
    EXPECT_EQ(plsysProcess_State_Exception, r.State) << c.Text;
    EXPECT_EQ(c.Kind, r.Exception) << c.Text;
    EXPECT_EQ(c.Text, r.ExceptionString);
    EXPECT_TRUE(WIFSIGNALED(r.ExitCode)) << c.Text;
    EXPECT_EQ(c.Signal, WTERMSIG(r.ExitCode)) << c.Text;
    // An end by signal is a result of the child and not a failure to run it, so the error text
    // stays "Success".
    EXPECT_EQ("Success", r.ErrorString);
  }
}

TEST(Process, CallerLimitZeroPollsOnce)
{
  Command command{ "sleep:30" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  plsysProcess_Execute(cp);
  char* data = nullptr;
  int length = 0;
  double timeout = 0;
  double start = Now();
  // A limit of 0 looks once and returns Pipe_Timeout at once, as the sleeper has written nothing.
  // The limit is in and out: what is left of it is stored back, here 0.
  EXPECT_EQ(plsysProcess_Pipe_Timeout,
            plsysProcess_WaitForData(cp, &data, &length, &timeout));
  EXPECT_EQ(0, timeout);
  EXPECT_LT(Now() - start, 1);

  timeout = 0.2;
  // WaitForExit returns 0 when the caller's limit runs out, and the child goes on running: the
  // handle still says Executing and can be waited for again.
  EXPECT_EQ(0, plsysProcess_WaitForExit(cp, &timeout));
  EXPECT_EQ(0, timeout);
  // The bound is a little below 0.2 to allow for clock rounding.
  EXPECT_GE(Now() - start, 0.19);
  EXPECT_EQ(plsysProcess_State_Executing, plsysProcess_GetState(cp));

  // Kill does not by itself change the state. Killed appears only after WaitForExit has collected
  // the children, so the wait is needed after a kill too.
  plsysProcess_Kill(cp);
  EXPECT_EQ(plsysProcess_State_Executing, plsysProcess_GetState(cp));
  EXPECT_EQ(plsysProcess_Pipe_None,
            plsysProcess_WaitForData(cp, &data, &length, nullptr));
  EXPECT_EQ(1, plsysProcess_WaitForExit(cp, nullptr));
  EXPECT_EQ(plsysProcess_State_Killed, plsysProcess_GetState(cp));
  EXPECT_LT(Now() - start, 10);
  plsysProcess_Delete(cp);
}

TEST(Process, HandleLimitExpires)
{
  Command command{ "out:started", "sleep:30" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  // This limit belongs to the handle and ends the children when it expires, unlike a caller's
  // limit, which only ends one wait.
  plsysProcess_SetTimeout(cp, 1);
  double start = Now();
  plsysProcess_Execute(cp);
  char* data = nullptr;
  int length = 0;
  // A caller limit longer than the handle's: the handle's one wins.
  double timeout = 20;
  EXPECT_EQ(plsysProcess_Pipe_STDOUT,
            plsysProcess_WaitForData(cp, &data, &length, &timeout));
  // The handle's limit of 1 second passes long before the caller's 20. The answer is Pipe_None and
  // not Pipe_Timeout, because the run is over and there is nothing to come back for.
  EXPECT_EQ(plsysProcess_Pipe_None,
            plsysProcess_WaitForData(cp, &data, &length, &timeout));
  double elapsed = Now() - start;
  EXPECT_GE(elapsed, 0.99);
  EXPECT_LT(elapsed, 10);
  EXPECT_EQ(1, plsysProcess_WaitForExit(cp, nullptr));
  EXPECT_EQ(plsysProcess_State_Expired, plsysProcess_GetState(cp));
  plsysProcess_Delete(cp);
}

TEST(Process, NegativeLimitMeansNone)
{
  Command command{ "sleep:0.3", "exit:5" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  // A negative limit must not be taken for one already past: the child sleeps 0.3 seconds and
  // still exits with 5.
  plsysProcess_SetTimeout(cp, -1);
  plsysProcess_Execute(cp);
  Result r = Finish(cp);
  EXPECT_EQ(plsysProcess_State_Exited, r.State);
  EXPECT_EQ(5, r.ExitValue);
  plsysProcess_Delete(cp);
}

TEST(Process, KillEndsTheWholeTree)
{
  Command command{ "fork:30" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  double start = Now();
  plsysProcess_Execute(cp);
  std::string out;
  char* data = nullptr;
  int length = 0;
  // The helper prints the pid of the process it forked, ended by a newline. Output may come in
  // pieces, so it is gathered until the line is whole; a cut number would name another process.
  while (out.find('\n') == std::string::npos &&
         plsysProcess_WaitForData(cp, &data, &length, nullptr) ==
           plsysProcess_Pipe_STDOUT) {
    out.append(data, length);
  }
  int grandchild = atoi(out.c_str());
  ASSERT_GT(grandchild, 0);
  plsysProcess_Kill(cp);
  EXPECT_EQ(1, plsysProcess_WaitForExit(cp, nullptr));
  EXPECT_EQ(plsysProcess_State_Killed, plsysProcess_GetState(cp));
  // The grandchild is not a child of this process and cannot be waited for, so its end is looked
  // up in /proc.
  EXPECT_TRUE(ProcessEnds(grandchild));
  EXPECT_LT(Now() - start, 10);
  plsysProcess_Delete(cp);
}

TEST(Process, SharedStdoutIsNotCaptured)
{
  TempDir dir;
  std::string file = dir.File("shared.txt");
  // Text still buffered must go out first, or it would be flushed into the file once descriptor 1
  // points there.
  fflush(stdout);
  int saved = dup(1);
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  dup2(fd, 1);
  close(fd);

  Command command{ "out:to-parent", "err:captured" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  // The child inherits this process's descriptor 1, which is the file by now, so the redirection
  // has to be in place before Execute.
  plsysProcess_SetPipeShared(cp, plsysProcess_Pipe_STDOUT, 1);
  plsysProcess_Execute(cp);
  Result r = Finish(cp);
  plsysProcess_Delete(cp);

  // Standard output is put back before the comparisons below, so that their messages reach the
  // terminal and not the file.
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ("", r.Out);
  EXPECT_EQ("captured", r.Err);
  EXPECT_EQ("to-parent", ReadFile(file));
}

TEST(Process, PipeFilesResolveInTheWorkingDirectory)
{
  TempDir dir;
  // The stream is a temporary and closes at the end of the statement, so the three lines are on
  // disk before the child counts them.
  std::ofstream(dir.File("in.txt")) << "1\n2\n3\n";
  Command command{ "count", "err:oops" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  plsysProcess_SetWorkingDirectory(cp, dir.Path.c_str());
  EXPECT_EQ(1, plsysProcess_SetPipeFile(cp, plsysProcess_Pipe_STDIN, "in.txt"));
  EXPECT_EQ(1,
            plsysProcess_SetPipeFile(cp, plsysProcess_Pipe_STDOUT, "out.txt"));
  EXPECT_EQ(1,
            plsysProcess_SetPipeFile(cp, plsysProcess_Pipe_STDERR, "err.txt"));
  // The relative names are meant for the child's directory alone. This process's own directory is
  // compared around Execute, since a change to it would affect the whole program.
  char before[4096];
  ASSERT_NE(nullptr, getcwd(before, sizeof(before)));
  plsysProcess_Execute(cp);
  char during[4096];
  ASSERT_NE(nullptr, getcwd(during, sizeof(during)));
  EXPECT_STREQ(before, during);
  Result r = Finish(cp);
  plsysProcess_Delete(cp);
  EXPECT_EQ("", r.Out);
  EXPECT_EQ("", r.Err);
  EXPECT_EQ("3\n", ReadFile(dir.File("out.txt")));
  EXPECT_EQ("oops", ReadFile(dir.File("err.txt")));
}

TEST(Process, MissingInputFileIsAnError)
{
  TempDir dir;
  Command command{ "count" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  plsysProcess_SetPipeFile(cp, plsysProcess_Pipe_STDIN,
                           dir.File("missing").c_str());
  plsysProcess_Execute(cp);
  EXPECT_EQ(plsysProcess_State_Error, plsysProcess_GetState(cp));
  EXPECT_STREQ(strerror(ENOENT), plsysProcess_GetErrorString(cp));
  plsysProcess_Delete(cp);
}

TEST(Process, WorkingDirectory)
{
  TempDir dir;
  char real[4096];
  // The child reports its directory with links resolved, so the expected path has to be resolved
  // too, in case /tmp is itself a link.
  ASSERT_NE(nullptr, realpath(dir.Path.c_str(), real));
  Command command{ "pwd" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  plsysProcess_SetWorkingDirectory(cp, dir.Path.c_str());
  plsysProcess_Execute(cp);
  EXPECT_EQ(real, Finish(cp).Out);

  char before[4096];
  ASSERT_NE(nullptr, getcwd(before, sizeof(before)));
  // A missing directory is reported by Execute in the same way as a missing program, and the
  // handle remains usable after the earlier run.
  plsysProcess_SetWorkingDirectory(cp, dir.File("missing").c_str());
  plsysProcess_Execute(cp);
  EXPECT_EQ(plsysProcess_State_Error, plsysProcess_GetState(cp));
  EXPECT_STREQ(strerror(ENOENT), plsysProcess_GetErrorString(cp));
  char after[4096];
  ASSERT_NE(nullptr, getcwd(after, sizeof(after)));
  EXPECT_STREQ(before, after);
  plsysProcess_Delete(cp);
}

TEST(Process, NativePipesStayTheCallers)
{
  int out[2];
  ASSERT_EQ(0, pipe(out));
  int in[2];
  ASSERT_EQ(0, pipe(in));
  // Six bytes fit into the pipe, so this write does not block although no reader runs yet. Closing
  // the write end afterwards gives the child the end of input it needs to finish counting.
  ASSERT_EQ(6, write(in[1], "a\nb\nc\n", 6));
  close(in[1]);
  Command command{ "count" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  // A native pipe is a pair of read and write ends; the child's input needs only the read end, so
  // the other is given as -1.
  const int inRead[2] = { in[0], -1 };
  plsysProcess_SetPipeNative(cp, plsysProcess_Pipe_STDIN, inRead);
  plsysProcess_SetPipeNative(cp, plsysProcess_Pipe_STDOUT, out);
  plsysProcess_Execute(cp);
  Result r = Finish(cp);
  plsysProcess_Delete(cp);
  EXPECT_EQ("", r.Out);
  EXPECT_EQ(0, r.ExitValue);
  // The input read end went to the child; the output write end is ours.
  EXPECT_EQ(-1, fcntl(in[0], F_GETFD));
  EXPECT_NE(-1, fcntl(out[1], F_GETFD));
  // Our write end goes before the read, as an open one would make the read block for ever if the
  // child had written nothing.
  close(out[1]);
  char buffer[16];
  ssize_t n = read(out[0], buffer, sizeof(buffer));
  close(out[0]);
  EXPECT_EQ("3\n", std::string(buffer, n > 0 ? n : 0));
}

TEST(Process, StdinClosedWhenNotShared)
{
  Command command{ "stdin" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  // With sharing turned off and neither a file nor a native pipe given, the child gets no standard
  // input at all.
  plsysProcess_SetPipeShared(cp, plsysProcess_Pipe_STDIN, 0);
  plsysProcess_Execute(cp);
  EXPECT_EQ("closed", Finish(cp).Out);
  plsysProcess_Delete(cp);
}

TEST(Process, CommandsAndOptions)
{
  plsysProcess* cp = plsysProcess_New();
  Command command{ "out:x" };
  ASSERT_EQ(1, plsysProcess_SetCommand(cp, command.argv()));
  const char* empty[] = { nullptr };
  // A vector without a first argument and a null pointer are both refused, and the command set
  // before remains: the run below still prints "x".
  EXPECT_EQ(0, plsysProcess_AddCommand(cp, empty));
  EXPECT_EQ(0, plsysProcess_AddCommand(cp, nullptr));
  plsysProcess_Execute(cp);
  EXPECT_EQ("x", Finish(cp).Out);

  EXPECT_EQ(0, plsysProcess_GetOption(cp, plsysProcess_Option_Verbatim));
  plsysProcess_SetOption(cp, plsysProcess_Option_Verbatim, 1);
  plsysProcess_SetOption(cp, plsysProcess_Option_HideWindow, 1);
  EXPECT_EQ(1, plsysProcess_GetOption(cp, plsysProcess_Option_Verbatim));
  // Setting HideWindow is accepted without effect here, and reading it back gives 0.
  EXPECT_EQ(0, plsysProcess_GetOption(cp, plsysProcess_Option_HideWindow));
  // In verbatim mode the first string is a whole command line, split at blanks outside quotes.
  // Both kinds of quotes keep their blanks, so "out:a b" and "err:c d" arrive as one argument
  // each; the second string is not used.
  std::string line = "'" + Helper + "' 'out:a b' \"err:c d\"";
  const char* verbatim[] = { line.c_str(), "ignored", nullptr };
  ASSERT_EQ(1, plsysProcess_SetCommand(cp, verbatim));
  const char* blank[] = { "   ", nullptr };
  EXPECT_EQ(0, plsysProcess_AddCommand(cp, blank));
  plsysProcess_Execute(cp);
  Result r = Finish(cp);
  EXPECT_EQ("a b", r.Out);
  EXPECT_EQ("c d", r.Err);

  // A null command is accepted by SetCommand, where it empties the pipeline, though AddCommand
  // refuses it.
  EXPECT_EQ(1, plsysProcess_SetCommand(cp, nullptr));
  plsysProcess_Execute(cp);
  EXPECT_STREQ("No command", plsysProcess_GetErrorString(cp));
  plsysProcess_Delete(cp);
}

TEST(Process, HandlesWaitSideBySide)
{
  Command slow{ "sleep:0.4", "out:slow" };
  Command fast{ "out:fast", "exit:2" };
  plsysProcess* a = plsysProcess_New();
  plsysProcess* b = plsysProcess_New();
  plsysProcess_SetCommand(a, slow.argv());
  plsysProcess_SetCommand(b, fast.argv());
  plsysProcess_Execute(a);
  plsysProcess_Execute(b);
  std::string outA;
  std::string outB;
  bool doneA = false;
  bool doneB = false;
  double start = Now();
  // Both handles are polled in turn from one thread. The time bound keeps the loop from running
  // for ever if one of them does not finish.
  while ((!doneA || !doneB) && Now() - start < 10) {
    plsysProcess* handles[] = { a, b };
    for (plsysProcess* cp : handles) {
      bool& done = cp == a ? doneA : doneB;
      std::string& out = cp == a ? outA : outB;
      char* data = nullptr;
      int length = 0;
      // A short limit, renewed for each call because the call changes it, lets the loop go on to
      // the other handle. A timeout falls through both branches below and the handle is tried
      // again.
      double timeout = 0.05;
      int pipe = done ? plsysProcess_Pipe_None
                      : plsysProcess_WaitForData(cp, &data, &length, &timeout);
      if (pipe == plsysProcess_Pipe_STDOUT) {
        out.append(data, length);
      } else if (pipe == plsysProcess_Pipe_None) {
        done = true;
      }
    }
  }
  EXPECT_EQ("slow", outA);
  EXPECT_EQ("fast", outB);
  EXPECT_EQ(1, plsysProcess_WaitForExit(b, nullptr));
  EXPECT_EQ(2, plsysProcess_GetExitValue(b));
  // The second handle is deleted while the first still has its exit to collect: giving up one
  // handle must leave the handling of child exits working for the other.
  plsysProcess_Delete(b);
  EXPECT_EQ(1, plsysProcess_WaitForExit(a, nullptr));
  EXPECT_EQ(0, plsysProcess_GetExitValue(a));
  plsysProcess_Delete(a);
}

TEST(Process, DeleteWaitsForRunningChildren)
{
  TempDir dir;
  std::string done = dir.File("done");
  Command command{ "sleep:0.2", "touch:" + done };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  plsysProcess_Execute(cp);
  // Deleted without a wait of its own, so Delete itself has to wait. The file, made 0.2 seconds
  // after the start, must exist as soon as it returns.
  plsysProcess_Delete(cp);
  EXPECT_EQ(0, access(done.c_str(), F_OK));
}

TEST(Process, DetachedChildIsDisowned)
{
  TempDir dir;
  std::string done = dir.File("done");
  Command command{ "sleep:0.3", "touch:" + done };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, command.argv());
  plsysProcess_SetOption(cp, plsysProcess_Option_Detach, 1);
  EXPECT_EQ(1, plsysProcess_GetOption(cp, plsysProcess_Option_Detach));
  plsysProcess_Execute(cp);
  ASSERT_EQ(plsysProcess_State_Executing, plsysProcess_GetState(cp));
  // Disown gives the child up, so Delete does not wait for it. The file is still missing right
  // after Delete and appears later, which shows that the child lived on.
  plsysProcess_Disown(cp);
  EXPECT_EQ(plsysProcess_State_Disowned, plsysProcess_GetState(cp));
  plsysProcess_Delete(cp);
  EXPECT_NE(0, access(done.c_str(), F_OK));
  bool appeared = false;
  // 500 rounds of 10 ms allow five seconds for a file due after 0.3.
  for (int i = 0; i < 500 && !appeared; ++i) {
    appeared = access(done.c_str(), F_OK) == 0;
    usleep(10000);
  }
  EXPECT_TRUE(appeared);
}

TEST(Process, DetachedMissingProgramIsAnError)
{
  const char* argv[] = { "/nonexistent/plsys-no-such-program", nullptr };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv);
  plsysProcess_SetOption(cp, plsysProcess_Option_Detach, 1);
  // Though the child is detached, the failure of its exec still reaches this process before
  // Execute returns.
  plsysProcess_Execute(cp);
  EXPECT_EQ(plsysProcess_State_Error, plsysProcess_GetState(cp));
  EXPECT_STREQ(strerror(ENOENT), plsysProcess_GetErrorString(cp));
  plsysProcess_Delete(cp);
}

TEST(Process, GroupOptionGivesThePipelineAGroupOfItsOwn)
{
  Command first{ "out:x\n" };
  Command last{ "pgid" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetOption(cp, plsysProcess_Option_ProcessGroup, 1);
  EXPECT_EQ(1, plsysProcess_GetOption(cp, plsysProcess_Option_ProcessGroup));
  // AddCommand alone is enough on a new handle; the first call starts the pipeline.
  plsysProcess_AddCommand(cp, first.argv());
  plsysProcess_AddCommand(cp, last.argv());
  plsysProcess_Execute(cp);
  Result r = Finish(cp);
  int group = 0;
  int pid = 0;
  // The last command prints its group and then its own pid. The group's number is the pid of the
  // first command, so the two differ.
  ASSERT_EQ(2, sscanf(r.Out.c_str(), "%d %d", &group, &pid)) << r.Out;
  // The last command joined the group the first one leads.
  EXPECT_NE(group, pid);
  EXPECT_NE(group, static_cast<int>(getpgrp()));
  EXPECT_EQ(plsysProcess_State_Exited, r.State);
  plsysProcess_Delete(cp);
}

TEST(Process, GroupOptionEndsTheGroupAndStrayHoldersAtTheLimit)
{
  // The child ends at once; a grandchild in its group and one in a session
  // of its own keep the output open.
  Command command{ "bg:60", "setsid:60", "out:done" };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetOption(cp, plsysProcess_Option_ProcessGroup, 1);
  plsysProcess_SetCommand(cp, command.argv());
  plsysProcess_SetTimeout(cp, 1);
  double start = Now();
  plsysProcess_Execute(cp);
  Result r = Finish(cp);
  EXPECT_LT(Now() - start, 10);
  // The child itself exited at once, but the run lasts until the pipes close. The two sleepers
  // hold them open, so the limit of 1 second ends the run and the state is Expired, not Exited.
  EXPECT_EQ(plsysProcess_State_Expired, r.State);
  int inGroup = 0;
  int ownSession = 0;
  ASSERT_EQ(2, sscanf(r.Out.c_str(), "%d %d", &inGroup, &ownSession))
    << r.Out;
  EXPECT_TRUE(ProcessEnds(inGroup));
  EXPECT_TRUE(ProcessEnds(ownSession));
  // A stray is a process outside the group that still held the output. The one in the group is
  // ended with it and not listed; the one in its own session is listed, marked as ended, and an
  // index past the last gives 0.
  ASSERT_EQ(1, plsysProcess_GetStrayCount(cp));
  int ended = 0;
  EXPECT_EQ(ownSession, plsysProcess_GetStrayPid(cp, 0, &ended));
  EXPECT_EQ(1, ended);
  EXPECT_EQ(0, plsysProcess_GetStrayPid(cp, 1, &ended));
  plsysProcess_Delete(cp);
}

TEST(Process, GroupOptionPassesOnTheSignalThatEndsTheParent)
{
  int report[2];
  ASSERT_EQ(0, pipe(report));
  pid_t parent = fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    // A parent that runs a child in its own group and is then terminated.
    close(report[0]);
    // Set before Execute, so that SIGTERM ends this process whatever action it inherited, once it
    // has been passed on to the child's group.
    signal(SIGTERM, SIG_DFL);
    Command command{ "pgid", "sleep:60" };
    plsysProcess* cp = plsysProcess_New();
    plsysProcess_SetOption(cp, plsysProcess_Option_ProcessGroup, 1);
    plsysProcess_SetCommand(cp, command.argv());
    plsysProcess_Execute(cp);
    char* data = nullptr;
    int length = 0;
    // The child's first output goes on to the test, which thereby knows that the child is running
    // before it sends the signal.
    if (plsysProcess_WaitForData(cp, &data, &length, nullptr) ==
        plsysProcess_Pipe_STDOUT) {
      ssize_t n = write(report[1], data, static_cast<size_t>(length));
      (void)n;
    }
    close(report[1]);
    plsysProcess_WaitForExit(cp, nullptr);
    // Reached only if the signal did not end this process; the test would then see a normal exit
    // with 3. _exit skips the exit handlers and buffers copied from the test program.
    _exit(3);
  }
  close(report[1]);
  char buffer[64] = { 0 };
  // One byte less than the buffer is read, so the zero at its end stays and sscanf gets a
  // terminated string.
  ssize_t n = read(report[0], buffer, sizeof(buffer) - 1);
  close(report[0]);
  int group = 0;
  int child = 0;
  ASSERT_GT(n, 0);
  ASSERT_EQ(2, sscanf(buffer, "%d %d", &group, &child)) << buffer;
  kill(parent, SIGTERM);
  int status = 0;
  ASSERT_EQ(parent, waitpid(parent, &status, 0));
  // The parent must still die of SIGTERM itself: passing the signal on may not swallow it, or a
  // caller would see the wrong status.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(ProcessEnds(child));
}

namespace {

// Starts "pgid" then "sleep:60" and returns the child's identifier, read
// from its first output; the environment gets entry while it starts.
int StartSleeper(plsysProcess* cp, const char* entry, int group)
{
  Command command{ "pgid", "sleep:60" };
  plsysProcess_SetCommand(cp, command.argv());
  plsysProcess_SetOption(cp, plsysProcess_Option_ProcessGroup, group);
  if (entry) {
    // putenv keeps the pointer and makes no copy, so entry must remain valid while it is in the
    // environment. The callers pass static arrays.
    putenv(const_cast<char*>(entry));
  }
  plsysProcess_Execute(cp);
  if (entry) {
    // Removed as soon as the child has its copy, so that children started later do not carry the
    // mark.
    unsetenv("PLSYS_GUARD_TEST");
  }
  char* data = nullptr;
  int length = 0;
  int pgid = 0;
  int pid = 0;
  if (plsysProcess_WaitForData(cp, &data, &length, nullptr) ==
      plsysProcess_Pipe_STDOUT) {
    sscanf(std::string(data, length).c_str(), "%d %d", &pgid, &pid);
  }
  // Stays 0 if no output came, which the callers rule out before using the pid in a kill.
  return pid;
}

} // namespace

TEST(Process, GuardEndsTheGroupsAndTheMarkedAndNothingElse)
{
  if (plsysProcess_StartGuard("PLSYS_GUARD_TEST=me.", 0.5) < 0) {
    GTEST_SKIP() << "no guard on this system";
  }
  // A second start while a guard is running does nothing and returns 0; a start that takes effect
  // returns 1.
  EXPECT_EQ(0, plsysProcess_StartGuard("PLSYS_GUARD_TEST=me.", 0.5));
  plsysProcess* marked = plsysProcess_New();
  plsysProcess* grouped = plsysProcess_New();
  plsysProcess* other = plsysProcess_New();
  // The guard looks for entries that begin with its text, so "me.1" matches "PLSYS_GUARD_TEST=me."
  // and "you.1" does not. The grouped child carries no mark and is guarded for its process group
  // alone.
  static char entry[] = "PLSYS_GUARD_TEST=me.1";
  static char foreign[] = "PLSYS_GUARD_TEST=you.1";
  int markedPid = StartSleeper(marked, entry, 0);
  int groupedPid = StartSleeper(grouped, nullptr, 1);
  int otherPid = StartSleeper(other, foreign, 0);
  ASSERT_GT(markedPid, 0);
  ASSERT_GT(groupedPid, 0);
  ASSERT_GT(otherPid, 0);
  // Stopped, the guard ends what it guards that still runs.
  plsysProcess_StopGuard();
  EXPECT_TRUE(ProcessEnds(markedPid));
  EXPECT_TRUE(ProcessEnds(groupedPid));
  // Signal 0 sends nothing and only asks whether the pid exists.
  EXPECT_EQ(0, kill(otherPid, 0));
  plsysProcess_Kill(other);
  // The handles did not end their children themselves, but must still read and reap them before
  // they are deleted.
  for (plsysProcess* cp : { marked, grouped, other }) {
    Finish(cp);
    plsysProcess_Delete(cp);
  }
  // Once stopped, one can start again.
  EXPECT_EQ(1, plsysProcess_StartGuard("PLSYS_GUARD_TEST=me.", 0.5));
  plsysProcess_StopGuard();
}

TEST(Process, GuardStartedWithAFullDescriptorTableStillGuards)
{
  // A tester whose descriptor table has room for the guard's socket pair
  // alone starts the guard, then a marked sleeper, and ends: the guard,
  // which has no free descriptor to move its socket to, must still see
  // the end and end the sleeper.
  int report[2];
  ASSERT_EQ(0, pipe(report));
  pid_t tester = fork();
  ASSERT_GE(tester, 0);
  if (tester == 0) {
    close(report[0]);
    // The limit is lowered in the forked process only; 64 keeps the filling below short.
    struct rlimit limit = { 64, 64 };
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<int> held;
    // Opening until it fails uses up the table. Close-on-exec keeps these descriptors out of the
    // programs started later.
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
      held.push_back(fd);
    }
    // Frees exactly two descriptors, the number a socket pair takes.
    for (int i = 0; i < 2; ++i, held.pop_back()) {
      close(held.back());
    }
    if (plsysProcess_StartGuard("PLSYS_GUARD_TEST=full.", 0.5) != 1) {
      _exit(2);
    }
    // With the guard running, up to 16 more are freed, because starting the sleeper needs pipes of
    // its own.
    for (int i = 0; i < 16 && !held.empty(); ++i, held.pop_back()) {
      close(held.back());
    }
    static char entry[] = "PLSYS_GUARD_TEST=full.1";
    plsysProcess* cp = plsysProcess_New();
    int pid = StartSleeper(cp, entry, 0);
    // The sleeper is given up and StopGuard is not called, so only the guard's notice of this
    // process's end can end the sleeper.
    plsysProcess_Disown(cp);
    ssize_t n = write(report[1], &pid, sizeof(pid));
    _exit(n == sizeof(pid) ? 0 : 3);
  }
  close(report[1]);
  int sleeper = 0;
  ssize_t n = read(report[0], &sleeper, sizeof(sleeper));
  close(report[0]);
  int status = 0;
  // The tester must have ended before the sleeper is looked at, since its end is what the guard
  // waits for. Exit 2 means that the guard did not start, 3 that the pid was not written.
  ASSERT_EQ(tester, waitpid(tester, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(n, static_cast<ssize_t>(sizeof(sleeper)));
  ASSERT_GT(sleeper, 0);
  EXPECT_TRUE(ProcessEnds(sleeper));
  // Clears up after a failure, so that the sleeper does not outlive the test for up to a minute.
  if (kill(sleeper, 0) == 0) {
    kill(sleeper, SIGKILL);
  }
}

TEST(Process, FileWithoutInterpreterLineRunsInTheShell)
{
  TempDir dir;
  std::string script = dir.File("plain-script");
  {
    // The inner block closes the file before it is run: its text is then written out, and Linux
    // refuses to execute a file that is open for writing.
    std::ofstream out(script);
    out << "echo from the shell \"$1\"\n";
  }
  ASSERT_EQ(0, chmod(script.c_str(), 0755));
  const char* const oldPath = getenv("PATH");
  // Copied, because the setenv calls below may invalidate the pointer that getenv returned.
  const std::string savedPath = oldPath ? oldPath : "";
  // By its path, and by its name through a search path whose empty entry
  // stands for the working directory.
  const struct
  {
    std::string Command;
    const char* Path;
  } cases[] = {
    { script, nullptr },
    { "plain-script", ":/usr/bin:/bin" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Command);
    if (c.Path) {
      setenv("PATH", c.Path, 1);
    }
    const char* argv[] = { c.Command.c_str(), "arg", nullptr };
    plsysProcess* cp = plsysProcess_New();
    plsysProcess_SetCommand(cp, argv);
    // The empty search path entry must mean this directory, the child's, and not the one the test
    // runs in; the script exists only here.
    plsysProcess_SetWorkingDirectory(cp, dir.Path.c_str());
    plsysProcess_Execute(cp);
    Result r = Finish(cp);
    // Put back before the checks and before the next case, so the changed path is in force for
    // this run only.
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ("from the shell arg\n", r.Out);
    EXPECT_EQ(plsysProcess_State_Exited, r.State);
    plsysProcess_Delete(cp);
  }
}

TEST(Process, ParentWithoutStandardStreamsStillGivesTheChildItsOwn)
{
  // In a process of its own with descriptors 0 to 2 closed, the pipes get
  // those numbers and must be moved into place without overwriting each
  // other.
  pid_t tester = fork();
  ASSERT_GE(tester, 0);
  if (tester == 0) {
    close(0);
    close(1);
    close(2);
    Result r = RunToEnd(Command{ "out:O", "err:E" });
    // With the standard streams closed no message could be seen, so the result goes back as the
    // exit code.
    _exit(r.Out == "O" && r.Err == "E" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(tester, waitpid(tester, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ProcessTime, Arithmetic)
{
  // Both fields are compared, so a result with the right total but a missed carry, such as 1
  // second and 1000000 microseconds for 2 seconds, fails.
  auto eq = [](ostraProcessTime t, long long s, long long us) {
    return t.tv_sec == s && t.tv_usec == us;
  };
  EXPECT_TRUE(eq(ostraProcessTimeAdd({ 1, 999999 }, { 0, 1 }), 2, 0));
  EXPECT_TRUE(eq(ostraProcessTimeAdd({ 1, 500000 }, { 2, 500000 }), 4, 0));
  EXPECT_TRUE(eq(ostraProcessTimeAdd({ 1, 2 }, { 3, 4 }), 4, 6));
  // Borrowing works the other way: 2.0 less one microsecond gives 1 second and 999999
  // microseconds.
  EXPECT_TRUE(eq(ostraProcessTimeSubtract({ 2, 0 }, { 0, 1 }), 1, 999999));
  EXPECT_TRUE(eq(ostraProcessTimeSubtract({ 1, 0 }, { 2, 0 }), -1, 0));
  EXPECT_TRUE(eq(ostraProcessTimeFromDouble(2.25), 2, 250000));
  // The microseconds stay between 0 and 999999 for negative times too, so -0.5 is held as -1
  // second plus 500000 microseconds.
  EXPECT_TRUE(eq(ostraProcessTimeFromDouble(-0.5), -1, 500000));
  // A value too large for the seconds field is cut to 10^12 seconds, as converting it directly
  // would be undefined.
  EXPECT_TRUE(eq(ostraProcessTimeFromDouble(1e300), 1000000000000LL, 0));
  EXPECT_DOUBLE_EQ(3.5, ostraProcessTimeToDouble({ 3, 500000 }));
  EXPECT_TRUE(ostraProcessTimeLess({ 1, 5 }, { 1, 6 }));
  EXPECT_TRUE(ostraProcessTimeLess({ 1, 999999 }, { 2, 0 }));
  // The comparison is strict: equal times are not less than each other.
  EXPECT_FALSE(ostraProcessTimeLess({ 2, 0 }, { 2, 0 }));
}
