#include "Process.h"

#include "FileContents.h"
#include "ProcessGuard.h"
#include "ProcessStat.h"
#include "System.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif
#if defined(PR_SET_CHILD_SUBREAPER) && defined(PR_GET_CHILD_SUBREAPER)
#define PLSYS_HAVE_CHILD_SUBREAPER 1
#else
#define PLSYS_HAVE_CHILD_SUBREAPER 0
#endif
// Indices into PipeReadEnds.
enum
{
  OSTRA_PIPE_STDOUT = 0,
  OSTRA_PIPE_STDERR = 1,
  OSTRA_PIPE_SIGNAL = 2,
  OSTRA_PIPE_COUNT = 3
};

// Size of ReadBuffer and of one error text; room for stray processes;
// adopted children ended at once, and rounds of their orphans.
enum
{
  OSTRA_PIPE_BUFFER_SIZE = 1024,
  OSTRA_STRAY_MAX = 16,
  OSTRA_ADOPTED_MAX = 256,
  OSTRA_ADOPTED_ROUNDS = 16
};

struct plsysProcess_s
{
  // One null-terminated vector of owned strings per pipeline command.
  char*** Commands;
  int CommandCount;

  // Watched read ends, indexed by OSTRA_PIPE_*; -1 when closed.
  int PipeReadEnds[OSTRA_PIPE_COUNT];
  int SignalPipeWriteEnd;

  // Every pipe read lands here; data handed out points into it.
  char ReadBuffer[OSTRA_PIPE_BUFFER_SIZE];

  // One per command; 0 once the child has been reaped.
  pid_t* ChildPids;

  int SelectFailed;
  double Timeout;
  char* WorkingDirectory;
  int DetachOption;
  int Detached;
  int VerbatimOption;
  int ProcessGroupOption;

  // Group of the running children with the process-group option, else 0.
  // Its leader, the first child, is reaped only after the group was last
  // signalled, so that the number cannot name another group meanwhile.
  pid_t ProcessGroup;
  // The leader when it has ended but is not reaped yet, else 0.
  pid_t EndedLeader;
  // Counted among the handles whose groups receive forwarded signals.
  int ForwardsSignals;
  // Holders of the output outside the group when it was killed.
  int StrayCount;
  pid_t Strays[OSTRA_STRAY_MAX];
  int StrayEnded[OSTRA_STRAY_MAX];

  ostraProcessTime StartTime;
  // StartTime + Timeout, computed at the first wait.
  ostraProcessTime Deadline;
  int DeadlinePassed;
  // When the children were seen to have ended; seconds -1 until then.
  ostraProcessTime ChildrenEnded;
  // Seconds the output is still read once the children have ended, then
  // what holds it is killed; negative: until it closes.
  double OutputGrace;
  // ChildrenEnded + OutputGrace with a grace set; it then replaces the
  // deadline.  Seconds -1 until then.
  ostraProcessTime OutputCut;

  // Watched pipes not yet closed.
  int OpenPipes;
  // Descriptors the last select reported ready and not yet served.
  fd_set ReadySet;
  int LiveChildren;

  int State;
  int ExitException;
  int ExitCode;
  int ExitValue;
  int Killed;
  char ErrorText[OSTRA_PIPE_BUFFER_SIZE + 1];
  char ExceptionText[OSTRA_PIPE_BUFFER_SIZE + 1];

  // Wait status of each reaped child, one per command.
  int* ChildStatuses;

  // Stream settings indexed by pipe identifier - 1; at most one of file,
  // shared and native is in force per stream.
  char* PipeFiles[3];
  int PipeShared[3];
  int PipeNative[3][2];

  int SavedDirectorySize;
  char* SavedDirectory;
};

namespace {

// One call of plsysProcess_WaitForData.
struct ostraProcessWait
{
  ostraProcessTime TimeoutTime;
  int User;
  double* UserTimeout;
  // When *UserTimeout ends; seconds -1 without one.
  ostraProcessTime UserTime;
  int PipeId;
  int Expired;
};

// Descriptors for starting one child.
struct ostraProcessCreateInformation
{
  int StdIn;
  int StdOut;
  int StdErr;
  int ErrorPipe[2];
};

// Handles that are executing and not detached, read by the SIGCHLD
// handler; replaced only while SIGCHLD is blocked.
struct ostraProcessInstances
{
  int Count;
  int Size;
  plsysProcess** Processes;
};

} // namespace

extern char** environ;

static ostraProcessInstances ostraProcesses;
static struct sigaction ostraProcessesOldSigChldAction;

// ORDER FORWARDED: the signals passed on to the children's groups, and the
// actions they replaced (only default actions are replaced).
static const int ostraProcessForwarded[] = { SIGHUP, SIGINT, SIGQUIT,
                                              SIGTERM };
enum
{
  OSTRA_FORWARDED_COUNT = 4
};
static struct sigaction ostraProcessesOldForwardActions[OSTRA_FORWARDED_COUNT];
static int ostraProcessesForwardInstalled[OSTRA_FORWARDED_COUNT];
// Registered handles with the process-group option.
static int ostraProcessesGroupCount;

static void ostraProcessesSignalHandler(int signum, siginfo_t* info,
                                        void* ucontext);

// ---------------------------------------------------------------------------
// Time arithmetic

static ostraProcessTime ostraProcessTimeGetCurrent()
{
  struct timeval tv;
  gettimeofday(&tv, 0);
  ostraProcessTime t = { tv.tv_sec, tv.tv_usec };
  return t;
}

double ostraProcessTimeToDouble(ostraProcessTime t)
{
  return static_cast<double>(t.tv_sec) +
    static_cast<double>(t.tv_usec) * 0.000001;
}

ostraProcessTime ostraProcessTimeFromDouble(double d)
{
  // Keep the conversion defined for absurd limits.
  const double limit = 1e12;
  if (d != d) {
    d = 0;
  } else if (d > limit) {
    d = limit;
  } else if (d < -limit) {
    d = -limit;
  }
  ostraProcessTime t;
  t.tv_sec = static_cast<long long>(d);
  t.tv_usec = static_cast<long long>((d - static_cast<double>(t.tv_sec)) *
                                     1000000);
  if (t.tv_usec < 0) {
    t.tv_usec += 1000000;
    --t.tv_sec;
  }
  return t;
}

int ostraProcessTimeLess(ostraProcessTime a, ostraProcessTime b)
{
  return a.tv_sec < b.tv_sec ||
    (a.tv_sec == b.tv_sec && a.tv_usec < b.tv_usec);
}

ostraProcessTime ostraProcessTimeAdd(ostraProcessTime a, ostraProcessTime b)
{
  ostraProcessTime t = { a.tv_sec + b.tv_sec, a.tv_usec + b.tv_usec };
  if (t.tv_usec >= 1000000) {
    t.tv_usec -= 1000000;
    ++t.tv_sec;
  }
  return t;
}

ostraProcessTime ostraProcessTimeSubtract(ostraProcessTime a,
                                          ostraProcessTime b)
{
  ostraProcessTime t = { a.tv_sec - b.tv_sec, a.tv_usec - b.tv_usec };
  if (t.tv_usec < 0) {
    t.tv_usec += 1000000;
    --t.tv_sec;
  }
  return t;
}

// ---------------------------------------------------------------------------
// Descriptors and texts

static void ostraProcessCleanupDescriptor(int* pfd)
{
  if (*pfd >= 0) {
    // Forget the number before closing: the signal handler reads it.
    int fd = *pfd;
    *pfd = -1;
    while (close(fd) < 0 && errno == EINTR) {
    }
  }
}

static int ostraProcessSetNonBlocking(int fd)
{
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) >= 0;
}

static int ostraProcessSetCloseOnExec(int fd)
{
  return fcntl(fd, F_SETFD, FD_CLOEXEC) >= 0;
}

static void ostraProcessSetText(char* text, const char* value)
{
  strncpy(text, value, OSTRA_PIPE_BUFFER_SIZE);
  text[OSTRA_PIPE_BUFFER_SIZE] = '\0';
}

static void ostraProcessSetErrorFromErrno(plsysProcess* cp)
{
  ostraProcessSetText(cp->ErrorText, strerror(errno));
}

static char* ostraProcessDuplicate(const char* text)
{
  size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(malloc(n));
  if (copy) {
    memcpy(copy, text, n);
  }
  return copy;
}

static void ostraProcessFreeCommand(char** command)
{
  for (char** arg = command; *arg; ++arg) {
    free(*arg);
  }
  free(command);
}

static int ostraProcessPipeIndex(int prPipe)
{
  if (prPipe < plsysProcess_Pipe_STDIN || prPipe > plsysProcess_Pipe_STDERR) {
    return -1;
  }
  return prPipe - plsysProcess_Pipe_STDIN;
}

// ---------------------------------------------------------------------------
// Handle and configuration

plsysProcess* plsysProcess_New(void)
{
  plsysProcess* cp =
    static_cast<plsysProcess*>(calloc(1, sizeof(plsysProcess)));
  if (!cp) {
    return 0;
  }
  cp->PipeShared[plsysProcess_Pipe_STDIN - 1] = 1;
  for (int i = 0; i < 3; ++i) {
    cp->PipeNative[i][0] = -1;
    cp->PipeNative[i][1] = -1;
  }
  for (int i = 0; i < OSTRA_PIPE_COUNT; ++i) {
    cp->PipeReadEnds[i] = -1;
  }
  cp->SignalPipeWriteEnd = -1;
  cp->OutputGrace = -1;
  cp->State = plsysProcess_State_Starting;
  return cp;
}

void plsysProcess_Delete(plsysProcess* cp)
{
  if (!cp) {
    return;
  }
  if (cp->State == plsysProcess_State_Executing && cp->Detached) {
    plsysProcess_Disown(cp);
  }
  // Detached children that were killed still need their pipes closed.
  if (cp->State == plsysProcess_State_Executing) {
    plsysProcess_WaitForExit(cp, 0);
  }
  plsysProcess_SetCommand(cp, 0);
  plsysProcess_SetWorkingDirectory(cp, 0);
  for (int p = plsysProcess_Pipe_STDIN; p <= plsysProcess_Pipe_STDERR; ++p) {
    plsysProcess_SetPipeFile(cp, p, 0);
  }
  free(cp->ChildPids);
  free(cp->ChildStatuses);
  free(cp->SavedDirectory);
  free(cp);
}

int plsysProcess_SetCommand(plsysProcess* cp, char const* const* command)
{
  if (!cp) {
    return 0;
  }
  for (int i = 0; i < cp->CommandCount; ++i) {
    ostraProcessFreeCommand(cp->Commands[i]);
  }
  cp->CommandCount = 0;
  free(cp->Commands);
  cp->Commands = 0;
  if (command) {
    return plsysProcess_AddCommand(cp, command);
  }
  return 1;
}

// Owned copy of a null-terminated vector, or null when out of memory.
static char** ostraProcessCopyCommand(char const* const* command)
{
  size_t n = 0;
  while (command[n]) {
    ++n;
  }
  char** copy = static_cast<char**>(calloc(n + 1, sizeof(char*)));
  if (!copy) {
    return 0;
  }
  for (size_t i = 0; i < n; ++i) {
    copy[i] = ostraProcessDuplicate(command[i]);
    if (!copy[i]) {
      ostraProcessFreeCommand(copy);
      return 0;
    }
  }
  return copy;
}

int plsysProcess_AddCommand(plsysProcess* cp, char const* const* command)
{
  if (!cp || !command || !command[0]) {
    return 0;
  }
  char** newCommand = cp->VerbatimOption
    ? plsysSystem_Parse_CommandForUnix(command[0], 0)
    : ostraProcessCopyCommand(command);
  if (!newCommand) {
    return 0;
  }
  // A command line of blanks splits into nothing there is to run.
  if (!newCommand[0]) {
    free(newCommand);
    return 0;
  }
  char*** newCommands = static_cast<char***>(
    realloc(cp->Commands, (cp->CommandCount + 1) * sizeof(char**)));
  if (!newCommands) {
    ostraProcessFreeCommand(newCommand);
    return 0;
  }
  cp->Commands = newCommands;
  cp->Commands[cp->CommandCount++] = newCommand;
  return 1;
}

void plsysProcess_SetOutputGrace(plsysProcess* cp, double seconds)
{
  if (cp) {
    cp->OutputGrace = seconds;
  }
}

void plsysProcess_SetTimeout(plsysProcess* cp, double timeout)
{
  if (!cp) {
    return;
  }
  cp->Timeout = timeout < 0 ? 0 : timeout;
}

int plsysProcess_SetWorkingDirectory(plsysProcess* cp, const char* dir)
{
  if (!cp) {
    return 0;
  }
  if (cp->WorkingDirectory == dir ||
      (cp->WorkingDirectory && dir && strcmp(cp->WorkingDirectory, dir) == 0)) {
    return 1;
  }
  char* copy = 0;
  if (dir && !(copy = ostraProcessDuplicate(dir))) {
    return 0;
  }
  free(cp->WorkingDirectory);
  cp->WorkingDirectory = copy;
  return 1;
}

int plsysProcess_SetPipeFile(plsysProcess* cp, int prPipe, const char* file)
{
  int i = ostraProcessPipeIndex(prPipe);
  if (!cp || i < 0) {
    return 0;
  }
  char* copy = 0;
  if (file && !(copy = ostraProcessDuplicate(file))) {
    return 0;
  }
  free(cp->PipeFiles[i]);
  cp->PipeFiles[i] = copy;
  if (copy) {
    plsysProcess_SetPipeNative(cp, prPipe, 0);
    cp->PipeShared[i] = 0;
  }
  return 1;
}

void plsysProcess_SetPipeShared(plsysProcess* cp, int prPipe, int shared)
{
  int i = ostraProcessPipeIndex(prPipe);
  if (!cp || i < 0) {
    return;
  }
  cp->PipeShared[i] = shared ? 1 : 0;
  if (shared) {
    plsysProcess_SetPipeFile(cp, prPipe, 0);
    plsysProcess_SetPipeNative(cp, prPipe, 0);
  }
}

void plsysProcess_SetPipeNative(plsysProcess* cp, int prPipe, const int p[2])
{
  int i = ostraProcessPipeIndex(prPipe);
  if (!cp || i < 0) {
    return;
  }
  cp->PipeNative[i][0] = p ? p[0] : -1;
  cp->PipeNative[i][1] = p ? p[1] : -1;
  if (p) {
    plsysProcess_SetPipeFile(cp, prPipe, 0);
    cp->PipeShared[i] = 0;
  }
}

int plsysProcess_GetOption(plsysProcess* cp, int optionId)
{
  if (!cp) {
    return 0;
  }
  switch (optionId) {
    case plsysProcess_Option_Detach:
      return cp->DetachOption;
    case plsysProcess_Option_Verbatim:
      return cp->VerbatimOption;
    case plsysProcess_Option_ProcessGroup:
      return cp->ProcessGroupOption;
    default:
      return 0;
  }
}

void plsysProcess_SetOption(plsysProcess* cp, int optionId, int value)
{
  if (!cp) {
    return;
  }
  switch (optionId) {
    case plsysProcess_Option_Detach:
      cp->DetachOption = value;
      break;
    case plsysProcess_Option_Verbatim:
      cp->VerbatimOption = value;
      break;
    case plsysProcess_Option_ProcessGroup:
      cp->ProcessGroupOption = value;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Queries

int plsysProcess_GetState(plsysProcess* cp)
{
  return cp ? cp->State : plsysProcess_State_Error;
}

int plsysProcess_GetExitException(plsysProcess* cp)
{
  return cp ? cp->ExitException : plsysProcess_Exception_Other;
}

int plsysProcess_GetExitCode(plsysProcess* cp)
{
  return cp ? cp->ExitCode : 0;
}

int plsysProcess_GetExitValue(plsysProcess* cp)
{
  return cp ? cp->ExitValue : -1;
}

const char* plsysProcess_GetErrorString(plsysProcess* cp)
{
  if (!cp) {
    return "Process management structure could not be allocated";
  }
  if (cp->State == plsysProcess_State_Error) {
    return cp->ErrorText;
  }
  return "Success";
}

const char* plsysProcess_GetExceptionString(plsysProcess* cp)
{
  if (!cp) {
    return "GetExceptionString called with NULL process management structure";
  }
  if (cp->State == plsysProcess_State_Exception) {
    return cp->ExceptionText;
  }
  return "No exception";
}

// ---------------------------------------------------------------------------
// Registry of executing handles and the SIGCHLD handler

// Blocks every signal whose handler reads the registry.
static void ostraProcessesBlock(sigset_t* oldset)
{
  sigset_t newset;
  sigemptyset(&newset);
  sigaddset(&newset, SIGCHLD);
  for (int sig : ostraProcessForwarded) {
    sigaddset(&newset, sig);
  }
  sigprocmask(SIG_BLOCK, &newset, oldset);
}

static void ostraProcessesUnblock(const sigset_t* oldset)
{
  sigprocmask(SIG_SETMASK, oldset, 0);
}

static void ostraProcessesInstall(const ostraProcessInstances* next)
{
  sigset_t oldset;
  ostraProcessesBlock(&oldset);
  ostraProcesses = *next;
  ostraProcessesUnblock(&oldset);
}

static int ostraProcessesUpdate(plsysProcess* cp)
{
  ostraProcessInstances next = ostraProcesses;
  if (next.Count == next.Size) {
    int newSize = next.Size ? next.Size * 2 : 4;
    plsysProcess** newArray =
      static_cast<plsysProcess**>(malloc(newSize * sizeof(plsysProcess*)));
    if (!newArray) {
      return 0;
    }
    for (int i = 0; i < next.Count; ++i) {
      newArray[i] = next.Processes[i];
    }
    next.Size = newSize;
    next.Processes = newArray;
  }
  next.Processes[next.Count++] = cp;
  plsysProcess** oldArray = ostraProcesses.Processes;
  ostraProcessesInstall(&next);
  if (oldArray != next.Processes) {
    free(oldArray);
  }
  return 1;
}

static int ostraProcessesMakeSignalPipe(plsysProcess* cp)
{
  int p[2];
  if (pipe2(p, O_CLOEXEC | O_NONBLOCK) < 0) {
    return 0;
  }
  cp->PipeReadEnds[OSTRA_PIPE_SIGNAL] = p[0];
  cp->SignalPipeWriteEnd = p[1];
  return 1;
}

// Passes a signal that ends this process on to the children's groups,
// then ends this process by it as the default action would.
static void ostraProcessesForwardSignal(int sig)
{
  int savedErrno = errno;
  for (int i = 0; i < ostraProcesses.Count; ++i) {
    pid_t group = ostraProcesses.Processes[i]->ProcessGroup;
    if (group > 0) {
      kill(-group, sig);
    }
  }
  for (int k = 0; k < OSTRA_FORWARDED_COUNT; ++k) {
    if (ostraProcessForwarded[k] == sig && ostraProcessesForwardInstalled[k]) {
      sigaction(sig, &ostraProcessesOldForwardActions[k], 0);
      ostraProcessesForwardInstalled[k] = 0;
    }
  }
  // Blocked until the handler returns; then the default action applies.
  raise(sig);
  errno = savedErrno;
}

// Signals that are ignored or handled by someone else stay as they are.
static void ostraProcessesInstallForwarding()
{
  struct sigaction action;
  memset(&action, 0, sizeof(action));
  action.sa_handler = ostraProcessesForwardSignal;
  sigemptyset(&action.sa_mask);
  for (int k = 0; k < OSTRA_FORWARDED_COUNT; ++k) {
    struct sigaction old;
    if (sigaction(ostraProcessForwarded[k], 0, &old) == 0 &&
        !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL &&
        sigaction(ostraProcessForwarded[k], &action,
                  &ostraProcessesOldForwardActions[k]) == 0) {
      ostraProcessesForwardInstalled[k] = 1;
    }
  }
}

static void ostraProcessesRemoveForwarding()
{
  for (int k = 0; k < OSTRA_FORWARDED_COUNT; ++k) {
    if (ostraProcessesForwardInstalled[k]) {
      sigaction(ostraProcessForwarded[k], &ostraProcessesOldForwardActions[k],
                0);
      ostraProcessesForwardInstalled[k] = 0;
    }
  }
}

static int ostraProcessesAdd(plsysProcess* cp)
{
  if (!ostraProcessesMakeSignalPipe(cp) || !ostraProcessesUpdate(cp)) {
    return 0;
  }
  if (ostraProcesses.Count == 1) {
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_sigaction = ostraProcessesSignalHandler;
    action.sa_flags = SA_NOCLDSTOP | SA_RESTART | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    while (sigaction(SIGCHLD, &action, &ostraProcessesOldSigChldAction) < 0 &&
           errno == EINTR) {
    }
  }
  if (cp->ProcessGroupOption) {
    cp->ForwardsSignals = 1;
    if (++ostraProcessesGroupCount == 1) {
      ostraProcessesInstallForwarding();
    }
  }
  return 1;
}

static void ostraProcessesRemove(plsysProcess* cp)
{
  int index = 0;
  while (index < ostraProcesses.Count &&
         ostraProcesses.Processes[index] != cp) {
    ++index;
  }
  if (index < ostraProcesses.Count) {
    if (ostraProcesses.Count == 1) {
      while (sigaction(SIGCHLD, &ostraProcessesOldSigChldAction, 0) < 0 &&
             errno == EINTR) {
      }
      memset(&ostraProcessesOldSigChldAction, 0,
             sizeof(ostraProcessesOldSigChldAction));
    }
    plsysProcess** unused = 0;
    sigset_t oldset;
    ostraProcessesBlock(&oldset);
    for (int i = index + 1; i < ostraProcesses.Count; ++i) {
      ostraProcesses.Processes[i - 1] = ostraProcesses.Processes[i];
    }
    if (--ostraProcesses.Count == 0) {
      unused = ostraProcesses.Processes;
      ostraProcesses.Processes = 0;
      ostraProcesses.Size = 0;
    }
    ostraProcessesUnblock(&oldset);
    free(unused);
  }
  if (cp->ForwardsSignals) {
    cp->ForwardsSignals = 0;
    if (--ostraProcessesGroupCount == 0) {
      ostraProcessesRemoveForwarding();
    }
  }
  ostraProcessCleanupDescriptor(&cp->SignalPipeWriteEnd);
}

static void ostraProcessesSignalHandler(int signum, siginfo_t* info,
                                        void* ucontext)
{
  (void)signum;
  (void)info;
  (void)ucontext;
  int savedErrno = errno;
  for (int i = 0; i < ostraProcesses.Count; ++i) {
    // Keep at most one unread byte in each signal pipe.
    plsysProcess* cp = ostraProcesses.Processes[i];
    char buf = 1;
    if (read(cp->PipeReadEnds[OSTRA_PIPE_SIGNAL], &buf, 1) < 0) {
    }
    buf = 1;
    if (write(cp->SignalPipeWriteEnd, &buf, 1) < 0) {
    }
  }
  errno = savedErrno;
}

// ---------------------------------------------------------------------------
// Signals and process trees

namespace {
struct ostraProcessSignalInfo
{
  int Signal;
  int Kind;
  const char* Text;
};
} // namespace

// Signals that ended a child, with the kind and text reported for them.
static const ostraProcessSignalInfo ostraProcessSignals[] = {
  { SIGSEGV, plsysProcess_Exception_Fault, "Segmentation fault" },
  { SIGBUS, plsysProcess_Exception_Fault, "Bus error" },
  { SIGFPE, plsysProcess_Exception_Numerical, "Floating-point exception" },
  { SIGILL, plsysProcess_Exception_Illegal, "Illegal instruction" },
  { SIGINT, plsysProcess_Exception_Interrupt, "User interrupt" },
  { SIGABRT, plsysProcess_Exception_Other, "Child aborted" },
  { SIGKILL, plsysProcess_Exception_Other, "Child killed" },
  { SIGTERM, plsysProcess_Exception_Other, "Child terminated" },
  { SIGHUP, plsysProcess_Exception_Other, "SIGHUP" },
  { SIGQUIT, plsysProcess_Exception_Other, "SIGQUIT" },
  { SIGTRAP, plsysProcess_Exception_Other, "SIGTRAP" },
  { SIGUSR1, plsysProcess_Exception_Other, "SIGUSR1" },
  { SIGUSR2, plsysProcess_Exception_Other, "SIGUSR2" },
  { SIGPIPE, plsysProcess_Exception_Other, "SIGPIPE" },
  { SIGALRM, plsysProcess_Exception_Other, "SIGALRM" },
  { SIGCHLD, plsysProcess_Exception_Other, "SIGCHLD" },
  { SIGCONT, plsysProcess_Exception_Other, "SIGCONT" },
  { SIGSTOP, plsysProcess_Exception_Other, "SIGSTOP" },
  { SIGTSTP, plsysProcess_Exception_Other, "SIGTSTP" },
  { SIGTTIN, plsysProcess_Exception_Other, "SIGTTIN" },
  { SIGTTOU, plsysProcess_Exception_Other, "SIGTTOU" },
  { SIGURG, plsysProcess_Exception_Other, "SIGURG" },
  { SIGXCPU, plsysProcess_Exception_Other, "SIGXCPU" },
  { SIGXFSZ, plsysProcess_Exception_Other, "SIGXFSZ" },
  { SIGVTALRM, plsysProcess_Exception_Other, "SIGVTALRM" },
  { SIGPROF, plsysProcess_Exception_Other, "SIGPROF" },
  { SIGWINCH, plsysProcess_Exception_Other, "SIGWINCH" },
#ifdef SIGPOLL
  { SIGPOLL, plsysProcess_Exception_Other, "SIGPOLL" },
#endif
#ifdef SIGPWR
  { SIGPWR, plsysProcess_Exception_Other, "SIGPWR" },
#endif
  { SIGSYS, plsysProcess_Exception_Other, "SIGSYS" },
};

static void ostraProcessSetExitException(plsysProcess* cp, int sig)
{
  for (const ostraProcessSignalInfo& info : ostraProcessSignals) {
    if (info.Signal == sig) {
      cp->ExitException = info.Kind;
      ostraProcessSetText(cp->ExceptionText, info.Text);
      return;
    }
  }
  cp->ExitException = plsysProcess_Exception_Other;
  snprintf(cp->ExceptionText, sizeof(cp->ExceptionText), "Signal %d", sig);
}

// The signals every child starts with at their default action.
static const int ostraProcessDefaultSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP,  SIGABRT,  SIGIOT,
    SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2,  SIGPIPE,  SIGALRM,
    SIGTERM, SIGCHLD, SIGCONT, SIGTSTP,   SIGTTIN,  SIGTTOU,  SIGURG,
    SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGWINCH, SIGSYS,
#ifdef SIGCLD
    SIGCLD,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// SIG_DFL or SIG_IGN for each of ostraProcessDefaultSignals.
static void ostraProcessSetSignalHandlers(void (*handler)(int))
{
  struct sigaction act;
  memset(&act, 0, sizeof(act));
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  for (int sig : ostraProcessDefaultSignals) {
    sigaction(sig, &act, 0);
  }
}

static void ostraProcessRestoreDefaultSignalHandlers()
{
  ostraProcessSetSignalHandlers(SIG_DFL);
}

static void ostraProcessExit()
{
  _exit(0);
}

// In a child whose exec failed: report errno's text and end.
static void ostraProcessChildErrorExit(int errorPipe)
{
  const char* text = strerror(errno);
  size_t n = strnlen(text, OSTRA_PIPE_BUFFER_SIZE);
  if (write(errorPipe, text, n) < 0) {
  }
  _exit(1);
}

static void ostraProcessKill(pid_t pid)
{
  // Stopped, the process cannot start more children while its tree is
  // searched.
  kill(pid, SIGSTOP);
  FILE* ps = popen("ps -e -o pid,ppid", "re");
  if (ps) {
    if (fscanf(ps, "%*[^\n]\n") != EOF) {
      int child = 0;
      int parent = 0;
      while (fscanf(ps, "%d %d\n", &child, &parent) == 2) {
        if (parent == pid && child != pid) {
          ostraProcessKill(child);
        }
      }
    }
    pclose(ps);
  }
  kill(pid, SIGKILL);
}

// Reaps a killed child; its identifier is then 0.  A group leader is left
// to ostraProcessReapLeader, after the group was last signalled.
static void ostraProcessReapBlocking(plsysProcess* cp, int i)
{
  if (i == 0 && cp->ProcessGroup > 0) {
    cp->EndedLeader = cp->ChildPids[0];
  } else {
    while (waitpid(cp->ChildPids[i], &cp->ChildStatuses[i], 0) < 0 &&
           errno == EINTR) {
    }
  }
  cp->ChildPids[i] = 0;
}

static void ostraProcessKillChildren(plsysProcess* cp)
{
  if (!cp->ChildPids) {
    return;
  }
  for (int i = 0; i < cp->CommandCount; ++i) {
    if (cp->ChildPids[i]) {
      ostraProcessKill(cp->ChildPids[i]);
      ostraProcessReapBlocking(cp, i);
    }
  }
}

// Reaps a group leader kept as a zombie; the group number is then given up.
static void ostraProcessReapLeader(plsysProcess* cp)
{
  if (cp->ProcessGroup > 0) {
    plsys::ProcessGuard::Note(-cp->ProcessGroup);
  }
  cp->ProcessGroup = 0;
  if (cp->EndedLeader) {
    while (waitpid(cp->EndedLeader, &cp->ChildStatuses[0], 0) < 0 &&
           errno == EINTR) {
    }
    cp->EndedLeader = 0;
  }
}

// The pipe numbers of the output streams still open, for finding their
// holders; returns how many.
static int ostraProcessOutputPipes(plsysProcess* cp, ino_t* inodes)
{
  int n = 0;
  for (int i = OSTRA_PIPE_STDOUT; i <= OSTRA_PIPE_STDERR; ++i) {
    struct stat st;
    if (cp->PipeReadEnds[i] >= 0 && fstat(cp->PipeReadEnds[i], &st) == 0 &&
        S_ISFIFO(st.st_mode)) {
      inodes[n++] = st.st_ino;
    }
  }
  return n;
}

// Whether the process has one of the pipes open, by /proc/PID/fd.
static int ostraProcessHoldsPipe(long pid, const ino_t* inodes, int count)
{
  char dir[64];
  snprintf(dir, sizeof(dir), "/proc/%ld/fd", pid);
  DIR* d = opendir(dir);
  if (!d) {
    return 0;
  }
  int found = 0;
  while (struct dirent* e = found ? 0 : readdir(d)) {
    char path[384];
    char link[64];
    snprintf(path, sizeof(path), "%s/%s", dir, e->d_name);
    ssize_t len = readlink(path, link, sizeof(link) - 1);
    unsigned long long inode = 0;
    if (len <= 0) {
      continue;
    }
    link[len] = '\0';
    if (sscanf(link, "pipe:[%llu]", &inode) != 1) {
      continue;
    }
    for (int k = 0; k < count; ++k) {
      found = found || inode == static_cast<unsigned long long>(inodes[k]);
    }
  }
  closedir(d);
  return found;
}

// Kills the processes outside the ended group that still hold its output,
// such as a child that made a session of its own, and notes them.
static void ostraProcessEndStrays(plsysProcess* cp, const ino_t* inodes,
                                  int count)
{
  DIR* d = count ? opendir("/proc") : 0;
  if (!d) {
    return;
  }
  long self = static_cast<long>(getpid());
  while (struct dirent* e = readdir(d)) {
    char* end = 0;
    long pid = strtol(e->d_name, &end, 10);
    if (*end || pid <= 0 || pid == self ||
        getpgid(static_cast<pid_t>(pid)) == cp->ProcessGroup ||
        !ostraProcessHoldsPipe(pid, inodes, count)) {
      continue;
    }
    int ended = kill(static_cast<pid_t>(pid), SIGKILL) == 0;
    if (cp->StrayCount < OSTRA_STRAY_MAX) {
      cp->Strays[cp->StrayCount] = static_cast<pid_t>(pid);
      cp->StrayEnded[cp->StrayCount] = ended;
      ++cp->StrayCount;
    }
  }
  closedir(d);
}

// ---------------------------------------------------------------------------
// Starting

static int ostraProcessInitialize(plsysProcess* cp)
{
  for (int i = 0; i < OSTRA_PIPE_COUNT; ++i) {
    cp->PipeReadEnds[i] = -1;
  }
  cp->SignalPipeWriteEnd = -1;
  cp->SelectFailed = 0;
  cp->DeadlinePassed = 0;
  cp->Killed = 0;
  cp->OpenPipes = 0;
  cp->LiveChildren = 0;
  cp->ProcessGroup = 0;
  cp->EndedLeader = 0;
  cp->StrayCount = 0;
  FD_ZERO(&cp->ReadySet);
  cp->StartTime.tv_sec = -1;
  cp->StartTime.tv_usec = -1;
  cp->Deadline = cp->StartTime;
  cp->ChildrenEnded = cp->StartTime;
  cp->OutputCut = cp->StartTime;
  cp->State = plsysProcess_State_Starting;
  cp->ExitException = plsysProcess_Exception_None;
  cp->ExitCode = 1;
  cp->ExitValue = 1;
  cp->ErrorText[0] = '\0';
  ostraProcessSetText(cp->ExceptionText, "No exception");

  free(cp->ChildPids);
  free(cp->ChildStatuses);
  free(cp->SavedDirectory);
  cp->ChildPids = static_cast<pid_t*>(calloc(cp->CommandCount, sizeof(pid_t)));
  cp->ChildStatuses = static_cast<int*>(calloc(cp->CommandCount, sizeof(int)));
  cp->SavedDirectory = 0;
  cp->SavedDirectorySize = 0;
  if (cp->WorkingDirectory) {
    cp->SavedDirectorySize = 4096;
    cp->SavedDirectory = static_cast<char*>(malloc(cp->SavedDirectorySize));
  }
  return cp->ChildPids && cp->ChildStatuses &&
    (!cp->WorkingDirectory || cp->SavedDirectory);
}

static void ostraProcessClosePipes(plsysProcess* cp)
{
  for (int i = 0; i < OSTRA_PIPE_COUNT; ++i) {
    int fd = cp->PipeReadEnds[i];
    if (fd < 0) {
      continue;
    }
    if (FD_ISSET(fd, &cp->ReadySet)) {
      // Drain what select saw so that a writer is not left hanging on it.
      FD_CLR(fd, &cp->ReadySet);
      while (read(fd, cp->ReadBuffer, OSTRA_PIPE_BUFFER_SIZE) < 0 &&
             errno == EINTR) {
      }
    }
    ostraProcessCleanupDescriptor(&cp->PipeReadEnds[i]);
    --cp->OpenPipes;
  }
}

static void ostraProcessChangeToSavedDirectory(plsysProcess* cp)
{
  if (cp->SavedDirectory) {
    while (chdir(cp->SavedDirectory) < 0 && errno == EINTR) {
    }
  }
}

static void ostraProcessCleanup(plsysProcess* cp, int error)
{
  if (error) {
    if (cp->ErrorText[0] == '\0') {
      ostraProcessSetErrorFromErrno(cp);
    }
    cp->State = plsysProcess_State_Error;
    ostraProcessKillChildren(cp);
    ostraProcessChangeToSavedDirectory(cp);
  }
  // Not registered when detached; removing anyway stays right if the
  // option changed while the children ran.
  ostraProcessesRemove(cp);
  ostraProcessReapLeader(cp);
  free(cp->ChildPids);
  cp->ChildPids = 0;
  free(cp->SavedDirectory);
  cp->SavedDirectory = 0;
  for (int i = 0; i < OSTRA_PIPE_COUNT; ++i) {
    ostraProcessCleanupDescriptor(&cp->PipeReadEnds[i]);
  }
}

// Replaces *writeEnd by a new file opened for writing.
static int ostraProcessSetupOutputPipeFile(int* writeEnd, const char* name)
{
  int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    return 0;
  }
  ostraProcessCleanupDescriptor(writeEnd);
  *writeEnd = fd;
  return 1;
}

// Replaces *writeEnd by a copy of the caller's pipe write end; the copy
// lets the parent close its end without closing the caller's.
static int ostraProcessSetupOutputPipeNative(int* writeEnd, const int p[2])
{
  // The caller may have closed the other end already.
  if (p[0] >= 0) {
    ostraProcessSetCloseOnExec(p[0]);
  }
  if (!ostraProcessSetCloseOnExec(p[1])) {
    return 0;
  }
  int fd = fcntl(p[1], F_DUPFD_CLOEXEC, 3);
  if (fd < 0) {
    return 0;
  }
  ostraProcessCleanupDescriptor(writeEnd);
  *writeEnd = fd;
  return 1;
}

// Applies the file, shared or native setting of output stream prPipe to
// the write end of the pipe just made for it.
static int ostraProcessSetupOutput(plsysProcess* cp, int prPipe,
                                   int* writeEnd, int sharedFd)
{
  int i = prPipe - 1;
  if (cp->PipeFiles[i]) {
    return ostraProcessSetupOutputPipeFile(writeEnd, cp->PipeFiles[i]);
  }
  if (cp->PipeShared[i]) {
    ostraProcessCleanupDescriptor(writeEnd);
    *writeEnd = sharedFd;
    return 1;
  }
  if (cp->PipeNative[i][1] >= 0) {
    return ostraProcessSetupOutputPipeNative(writeEnd, cp->PipeNative[i]);
  }
  return 1;
}

// Makes a pipe with both ends close-on-exec.
static int ostraProcessMakePipe(int p[2])
{
  return pipe2(p, O_CLOEXEC) == 0;
}

// Moves each standard descriptor into place, never clobbering a source
// that sits on another standard number.
static void ostraProcessChildSetupStreams(const ostraProcessCreateInformation* si)
{
  int fds[3] = { si->StdIn, si->StdOut, si->StdErr };
  for (int k = 0; k < 3; ++k) {
    if (fds[k] >= 0 && fds[k] < 3 && fds[k] != k) {
      fds[k] = fcntl(fds[k], F_DUPFD_CLOEXEC, 3);
    }
  }
  if (fds[0] < 0) {
    close(0);
  }
  for (int k = 0; k < 3; ++k) {
    if (fds[k] >= 0 && fds[k] != k) {
      dup2(fds[k], k);
    }
    fcntl(k, F_SETFD, 0);
  }
}

static void ostraProcessChildExecute(plsysProcess* cp, int index,
                                     const ostraProcessCreateInformation* si)
{
  close(si->ErrorPipe[0]);
  ostraProcessChildSetupStreams(si);
  ostraProcessRestoreDefaultSignalHandlers();
  execvp(cp->Commands[index][0], cp->Commands[index]);
  ostraProcessChildErrorExit(si->ErrorPipe[1]);
}

// The child forks again at once and the grandchild, which no one waits
// for, becomes the child.  The grandchild sends its own identifier before
// anything else goes into the error pipe, so that the text of a failed exec
// cannot overtake it.
static pid_t ostraProcessForkDetached(const ostraProcessCreateInformation* si)
{
  pid_t middle = fork();
  if (middle == 0) {
    if (fork() == 0) {
      int id = static_cast<int>(getpid());
      if (write(si->ErrorPipe[1], &id, sizeof(id)) < 0) {
      }
      return 0;
    }
    ostraProcessExit();
  }
  return middle;
}

// Parent side of a detached fork: the grandchild's identifier, or -1.
static pid_t ostraProcessReadDetachedPid(int errorPipe, pid_t middle)
{
  int id = 0;
  size_t n = 0;
  plsys::FileContents::ReadInto(errorPipe, reinterpret_cast<char*>(&id),
                                sizeof(id), n);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  if (n != sizeof(id)) {
    errno = EAGAIN;
    return -1;
  }
  return static_cast<pid_t>(id);
}

static int ostraProcessOpenInput(plsysProcess* cp, int index, int* readEnd,
                                 ostraProcessCreateInformation* si)
{
  const int i = plsysProcess_Pipe_STDIN - 1;
  si->StdIn = -1;
  if (index > 0) {
    si->StdIn = *readEnd;
    *readEnd = -1;
  } else if (cp->PipeFiles[i]) {
    si->StdIn = open(cp->PipeFiles[i], O_RDONLY | O_CLOEXEC);
    if (si->StdIn < 0) {
      return 0;
    }
  } else if (cp->PipeShared[i]) {
    si->StdIn = 0;
  } else if (cp->PipeNative[i][0] >= 0) {
    // The caller may have closed the write end already.
    if (cp->PipeNative[i][1] >= 0) {
      ostraProcessSetCloseOnExec(cp->PipeNative[i][1]);
    }
    if (!ostraProcessSetCloseOnExec(cp->PipeNative[i][0])) {
      return 0;
    }
    si->StdIn = cp->PipeNative[i][0];
  }
  return 1;
}

// Closes the parent's copies of the child's input and output.
static void ostraProcessCloseChildStreams(ostraProcessCreateInformation* si,
                                          int stdinShared)
{
  if (!stdinShared) {
    ostraProcessCleanupDescriptor(&si->StdIn);
  }
  if (si->StdOut != 1) {
    ostraProcessCleanupDescriptor(&si->StdOut);
  }
}

// A detached child: forks it and waits until it has exec'ed; the text a
// failed exec reports becomes ErrorText.
static int ostraProcessStartDetached(plsysProcess* cp, int index,
                                     ostraProcessCreateInformation* si)
{
  if (pipe2(si->ErrorPipe, O_CLOEXEC) < 0) {
    return 0;
  }
  pid_t pid = ostraProcessForkDetached(si);
  if (pid < 0) {
    return 0;
  }
  if (pid == 0) {
    ostraProcessChildExecute(cp, index, si);
  }
  ostraProcessCleanupDescriptor(&si->ErrorPipe[1]);
  pid = ostraProcessReadDetachedPid(si->ErrorPipe[0], pid);
  if (pid < 0) {
    return 0;
  }
  cp->ChildPids[index] = pid;
  ++cp->LiveChildren;
  size_t n = 0;
  plsys::FileContents::ReadInto(si->ErrorPipe[0], cp->ErrorText,
                                OSTRA_PIPE_BUFFER_SIZE, n);
  cp->ErrorText[n] = '\0';
  return n == 0;
}

// A file that is no program runs in the shell, as execvp runs it.
static int ostraProcessSpawnShell(pid_t* pid, char** argv,
                                  const posix_spawn_file_actions_t* actions,
                                  const posix_spawnattr_t* attr)
{
  char found[4096];
  const char* file = argv[0];
  const char* path = getenv("PATH");
  for (const char* dir = path ? path : "/bin:/usr/bin";
       !strchr(file, '/') && dir;) {
    const char* end = strchr(dir, ':');
    int len = end ? static_cast<int>(end - dir) : static_cast<int>(strlen(dir));
    // An empty entry stands for the working directory; the name found
    // holds a slash, which ends the search.
    snprintf(found, sizeof(found), "%.*s/%s", len ? len : 1, len ? dir : ".",
             argv[0]);
    if (access(found, X_OK) == 0) {
      file = found;
    }
    dir = end ? end + 1 : 0;
  }
  int n = 0;
  while (argv[n]) {
    ++n;
  }
  char** shell = static_cast<char**>(calloc(n + 2, sizeof(char*)));
  if (!shell) {
    return ENOMEM;
  }
  shell[0] = const_cast<char*>("/bin/sh");
  shell[1] = const_cast<char*>(file);
  for (int i = 1; i < n; ++i) {
    shell[i + 1] = argv[i];
  }
  int r = posix_spawn(pid, "/bin/sh", actions, attr, shell, environ);
  free(shell);
  return r;
}

// The child's standard streams as file actions.  A source on another
// standard number, or one that closes at exec, is first copied above them
// into moved[], which the caller closes after the start.
static int ostraProcessSpawnStreams(const ostraProcessCreateInformation* si,
                                    posix_spawn_file_actions_t* actions,
                                    int moved[3])
{
  int fds[3] = { si->StdIn, si->StdOut, si->StdErr };
  for (int k = 0; k < 3; ++k) {
    int fd = fds[k];
    int flags = fd >= 0 && fd < 3 ? fcntl(fd, F_GETFD) : 0;
    if (flags < 0) {
      // A closed standard descriptor of this process stays closed.
      fd = -1;
    } else if (fd >= 0 && fd < 3 && (fd != k || (flags & FD_CLOEXEC))) {
      fd = moved[k] = fcntl(fd, F_DUPFD_CLOEXEC, 3);
      if (fd < 0) {
        return errno;
      }
    }
    int r = 0;
    if (fd < 0 && fcntl(k, F_GETFD) >= 0) {
      r = posix_spawn_file_actions_addclose(actions, k);
    } else if (fd >= 0 && fd != k) {
      r = posix_spawn_file_actions_adddup2(actions, fd, k);
    }
    if (r != 0) {
      return r;
    }
  }
  return 0;
}

// Starts child index without copying this process: posix_spawn with the
// streams, the default signal actions and the group the child set-up
// needs.  Returns the identifier, or -1 with ErrorText set.
static pid_t ostraProcessSpawn(plsysProcess* cp, int index,
                               const ostraProcessCreateInformation* si)
{
  char** argv = cp->Commands[index];
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  int moved[3] = { -1, -1, -1 };
  pid_t pid = -1;
  int r = posix_spawn_file_actions_init(&actions);
  if (r == 0 && (r = posix_spawnattr_init(&attr)) != 0) {
    posix_spawn_file_actions_destroy(&actions);
  }
  if (r == 0) {
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : ostraProcessDefaultSignals) {
      sigaddset(&defaults, sig);
    }
    short flags = POSIX_SPAWN_SETSIGDEF;
    if (cp->ProcessGroupOption) {
      flags |= POSIX_SPAWN_SETPGROUP;
      r = posix_spawnattr_setpgroup(&attr, cp->ProcessGroup);
    }
    r = r ? r : posix_spawnattr_setsigdefault(&attr, &defaults);
    r = r ? r : posix_spawnattr_setflags(&attr, flags);
    r = r ? r : ostraProcessSpawnStreams(si, &actions, moved);
    r = r ? r : posix_spawnp(&pid, argv[0], &actions, &attr, argv, environ);
    if (r == ENOEXEC) {
      r = ostraProcessSpawnShell(&pid, argv, &actions, &attr);
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
  }
  for (int& fd : moved) {
    ostraProcessCleanupDescriptor(&fd);
  }
  if (r != 0) {
    ostraProcessSetText(cp->ErrorText, strerror(r));
    errno = r;
    return -1;
  }
  return pid;
}

// Starts child index; false with ErrorText set when it could not start.
static int ostraProcessStartChild(plsysProcess* cp, int index,
                                  ostraProcessCreateInformation* si)
{
  if (cp->DetachOption) {
    return ostraProcessStartDetached(cp, index, si);
  }
  pid_t pid = ostraProcessSpawn(cp, index, si);
  if (pid < 0) {
    return 0;
  }
  cp->ChildPids[index] = pid;
  ++cp->LiveChildren;
  if (cp->ProcessGroupOption && !cp->ProcessGroup) {
    // The first child leads the group; the spawn put it there already.
    cp->ProcessGroup = pid;
    plsys::ProcessGuard::Note(pid);
  }
  return 1;
}

static int ostraProcessCreate(plsysProcess* cp, int index,
                              ostraProcessCreateInformation* si, int* readEnd)
{
  int stdinShared = index == 0 && cp->PipeShared[0];
  int outPipe[2] = { -1, -1 };
  si->StdOut = -1;
  si->ErrorPipe[0] = -1;
  si->ErrorPipe[1] = -1;
  if (!ostraProcessOpenInput(cp, index, readEnd, si)) {
    return 0;
  }
  int ok = ostraProcessMakePipe(outPipe);
  if (ok) {
    *readEnd = outPipe[0];
    si->StdOut = outPipe[1];
    if (index == cp->CommandCount - 1) {
      ok = ostraProcessSetupOutput(cp, plsysProcess_Pipe_STDOUT, &si->StdOut,
                                   1);
    }
  }
  ok = ok && ostraProcessStartChild(cp, index, si);
  int savedErrno = errno;
  ostraProcessCleanupDescriptor(&si->ErrorPipe[0]);
  ostraProcessCleanupDescriptor(&si->ErrorPipe[1]);
  // A native standard input stays the caller's until a child has it.
  int nativeStdIn = index == 0 && !stdinShared && !cp->PipeFiles[0];
  ostraProcessCloseChildStreams(si, stdinShared || (!ok && nativeStdIn));
  errno = savedErrno;
  return ok;
}

// Standard-error pipe shared by all children; its write end in *writeEnd.
static int ostraProcessSetupStderr(plsysProcess* cp, int* writeEnd)
{
  int p[2];
  if (!ostraProcessMakePipe(p)) {
    return 0;
  }
  cp->PipeReadEnds[OSTRA_PIPE_STDERR] = p[0];
  *writeEnd = p[1];
  return ostraProcessSetNonBlocking(p[0]) &&
    ostraProcessSetupOutput(cp, plsysProcess_Pipe_STDERR, writeEnd, 2);
}

static int ostraProcessStartAll(plsysProcess* cp, int* stderrWrite,
                                int* readEnd)
{
  if (cp->WorkingDirectory) {
    if (!getcwd(cp->SavedDirectory, cp->SavedDirectorySize)) {
      // Nothing to go back to.
      free(cp->SavedDirectory);
      cp->SavedDirectory = 0;
      return 0;
    }
    int r;
    while ((r = chdir(cp->WorkingDirectory)) < 0 && errno == EINTR) {
    }
    if (r < 0) {
      return 0;
    }
  }
  if (!cp->DetachOption && !ostraProcessesAdd(cp)) {
    return 0;
  }
  if (!ostraProcessSetupStderr(cp, stderrWrite)) {
    return 0;
  }
  cp->StartTime = ostraProcessTimeGetCurrent();
  cp->Deadline.tv_sec = -1;
  cp->Deadline.tv_usec = -1;
  ostraProcessCreateInformation si;
  si.StdErr = *stderrWrite;
  for (int i = 0; i < cp->CommandCount; ++i) {
    if (!ostraProcessCreate(cp, i, &si, readEnd)) {
      return 0;
    }
  }
  if (!ostraProcessSetNonBlocking(*readEnd)) {
    return 0;
  }
  cp->PipeReadEnds[OSTRA_PIPE_STDOUT] = *readEnd;
  *readEnd = -1;
  return 1;
}

void plsysProcess_Execute(plsysProcess* cp)
{
  if (!cp || cp->State == plsysProcess_State_Executing) {
    return;
  }
  if (cp->CommandCount == 0) {
    ostraProcessSetText(cp->ErrorText, "No command");
    cp->State = plsysProcess_State_Error;
    return;
  }
  if (!ostraProcessInitialize(cp)) {
    ostraProcessSetText(cp->ErrorText, "Out of memory");
    cp->State = plsysProcess_State_Error;
    return;
  }
  int stderrWrite = -1;
  int readEnd = -1;
  if (!ostraProcessStartAll(cp, &stderrWrite, &readEnd)) {
    ostraProcessCleanup(cp, 1);
    ostraProcessCleanupDescriptor(&readEnd);
    if (stderrWrite != 2) {
      ostraProcessCleanupDescriptor(&stderrWrite);
    }
    return;
  }
  if (stderrWrite != 2) {
    ostraProcessCleanupDescriptor(&stderrWrite);
  }
  ostraProcessChangeToSavedDirectory(cp);
  free(cp->SavedDirectory);
  cp->SavedDirectory = 0;
  cp->OpenPipes = OSTRA_PIPE_COUNT;
  cp->State = plsysProcess_State_Executing;
  cp->Detached = cp->DetachOption;
}

// ---------------------------------------------------------------------------
// Waiting

// Whether the group leader has ended, leaving it unreaped: its number keeps
// naming the group.  Returns its identifier when it has, 0 when not, -1
// on failure.
static pid_t ostraProcessWaitLeader(plsysProcess* cp)
{
  siginfo_t info;
  memset(&info, 0, sizeof(info));
  int r;
  while ((r = waitid(P_PID, static_cast<id_t>(cp->ChildPids[0]), &info,
                     WEXITED | WNOHANG | WNOWAIT)) < 0 &&
         errno == EINTR) {
  }
  if (r < 0) {
    return -1;
  }
  if (info.si_pid != cp->ChildPids[0]) {
    return 0;
  }
  cp->EndedLeader = cp->ChildPids[0];
  return cp->EndedLeader;
}

static void ostraProcessNoteChildrenEnded(plsysProcess* cp)
{
  cp->ChildrenEnded = ostraProcessTimeGetCurrent();
  if (cp->OutputGrace >= 0) {
    cp->OutputCut = ostraProcessTimeAdd(
      cp->ChildrenEnded, ostraProcessTimeFromDouble(cp->OutputGrace));
  }
}

// The handle's own deadline: the end of the output grace once that runs,
// else the time limit.  False when there is none.
static int ostraProcessOwnDeadline(plsysProcess* cp, ostraProcessTime* t)
{
  if (cp->OutputCut.tv_sec >= 0) {
    *t = cp->OutputCut;
    return 1;
  }
  if (cp->Timeout > 0) {
    *t = ostraProcessTimeAdd(cp->StartTime,
                             ostraProcessTimeFromDouble(cp->Timeout));
    return 1;
  }
  return 0;
}

// Reaps every child that has ended.
static void ostraProcessDestroy(plsysProcess* cp)
{
  for (int i = 0; i < cp->CommandCount; ++i) {
    if (!cp->ChildPids[i]) {
      continue;
    }
    pid_t r;
    if (i == 0 && cp->ProcessGroup > 0) {
      r = ostraProcessWaitLeader(cp);
    } else {
      while ((r = waitpid(cp->ChildPids[i], &cp->ChildStatuses[i],
                          WNOHANG)) < 0 &&
             errno == EINTR) {
      }
    }
    if (r > 0) {
      cp->ChildPids[i] = 0;
      // With no child left the signal pipe reports end of file.
      if (--cp->LiveChildren == 0) {
        ostraProcessCleanupDescriptor(&cp->SignalPipeWriteEnd);
        ostraProcessNoteChildrenEnded(cp);
      }
    } else if (r < 0 && cp->State != plsysProcess_State_Error) {
      ostraProcessSetErrorFromErrno(cp);
      cp->State = plsysProcess_State_Error;
    }
  }
}

// Sets the end of the wait, again at each step: the children's end may
// start the output grace meanwhile.
static void ostraProcessGetTimeoutTime(plsysProcess* cp, ostraProcessWait* wd)
{
  if (cp->Timeout > 0 && cp->Deadline.tv_sec < 0) {
    cp->Deadline = ostraProcessTimeAdd(
      cp->StartTime, ostraProcessTimeFromDouble(cp->Timeout));
  }
  wd->TimeoutTime =
    cp->OutputCut.tv_sec >= 0 ? cp->OutputCut : cp->Deadline;
  wd->User = 0;
  if (wd->UserTime.tv_sec >= 0 &&
      (wd->TimeoutTime.tv_sec < 0 ||
       ostraProcessTimeLess(wd->UserTime, wd->TimeoutTime))) {
    wd->TimeoutTime = wd->UserTime;
    wd->User = 1;
  }
}

// Returns 1 when the deadline has passed, else stores the time left.
static int ostraProcessGetTimeoutLeft(const ostraProcessWait* wd,
                                      ostraProcessTime* left, int zeroIsExpired)
{
  *left = ostraProcessTimeSubtract(wd->TimeoutTime,
                                   ostraProcessTimeGetCurrent());
  if (left->tv_sec < 0 && wd->User && *wd->UserTimeout <= 0) {
    // The caller asked for a poll.
    left->tv_sec = 0;
    left->tv_usec = 0;
  }
  if (left->tv_sec < 0) {
    return 1;
  }
  return zeroIsExpired && left->tv_sec == 0 && left->tv_usec == 0;
}

// Serves the descriptors select left ready.  Returns 1 when data went to
// the caller.
static int ostraProcessServeReady(plsysProcess* cp, char** data, int* length,
                                  ostraProcessWait* wd)
{
  for (int i = 0; i < OSTRA_PIPE_COUNT; ++i) {
    int fd = cp->PipeReadEnds[i];
    if (fd < 0 || !FD_ISSET(fd, &cp->ReadySet)) {
      continue;
    }
    FD_CLR(fd, &cp->ReadySet);
    ssize_t n;
    while ((n = read(fd, cp->ReadBuffer, OSTRA_PIPE_BUFFER_SIZE)) < 0 &&
           errno == EINTR) {
    }
    if (n > 0) {
      if (i == OSTRA_PIPE_SIGNAL) {
        ostraProcessDestroy(cp);
      } else if (data) {
        *data = cp->ReadBuffer;
        *length = static_cast<int>(n);
        wd->PipeId = i == OSTRA_PIPE_STDOUT ? plsysProcess_Pipe_STDOUT
                                            : plsysProcess_Pipe_STDERR;
        return 1;
      }
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      ostraProcessCleanupDescriptor(&cp->PipeReadEnds[i]);
      --cp->OpenPipes;
    }
  }
  return 0;
}

// Puts every open read end into ReadySet; returns the highest, or -1.
static int ostraProcessFillReadySet(plsysProcess* cp)
{
  int maxfd = -1;
  FD_ZERO(&cp->ReadySet);
  for (int i = 0; i < OSTRA_PIPE_COUNT; ++i) {
    int fd = cp->PipeReadEnds[i];
    if (fd >= 0) {
      FD_SET(fd, &cp->ReadySet);
      maxfd = fd > maxfd ? fd : maxfd;
    }
  }
  return maxfd;
}

static int ostraProcessDescriptorsFitSelect(plsysProcess* cp)
{
  for (int i = 0; i < OSTRA_PIPE_COUNT; ++i) {
    if (cp->PipeReadEnds[i] >= FD_SETSIZE) {
      return 0;
    }
  }
  return 1;
}

// Waits for a read end to become ready; returns select's result, or -1
// with errno set.  With no read end open, returns -2.
static int ostraProcessSelect(plsysProcess* cp, struct timeval* timeout)
{
  if (!ostraProcessDescriptorsFitSelect(cp)) {
    errno = EBADF;
    return -1;
  }
  int r = -1;
  int maxfd;
  // A signal leaves the set undefined: fill it for every try.
  while ((maxfd = ostraProcessFillReadySet(cp)) >= 0 &&
         (r = select(maxfd + 1, &cp->ReadySet, 0, 0, timeout)) < 0 &&
         errno == EINTR) {
  }
  return maxfd < 0 ? -2 : r;
}

// One wait step; returns 1 to go on waiting, 0 when the wait is over.
static int ostraProcessWaitForPipe(plsysProcess* cp, char** data, int* length,
                                   ostraProcessWait* wd)
{
  if (ostraProcessServeReady(cp, data, length, wd)) {
    return 0;
  }
  ostraProcessGetTimeoutTime(cp, wd);
  FD_ZERO(&cp->ReadySet);
  struct timeval tv;
  struct timeval* timeout = 0;
  if (wd->TimeoutTime.tv_sec >= 0) {
    ostraProcessTime left;
    if (ostraProcessGetTimeoutLeft(wd, &left, 0)) {
      wd->Expired = 1;
      return 0;
    }
    tv.tv_sec = static_cast<time_t>(left.tv_sec);
    tv.tv_usec = static_cast<suseconds_t>(left.tv_usec);
    timeout = &tv;
  }
  int r = ostraProcessSelect(cp, timeout);
  if (r == -2) {
    FD_ZERO(&cp->ReadySet);
    return 0;
  }
  if (r == 0) {
    wd->Expired = 1;
    return 0;
  }
  if (r < 0) {
    ostraProcessSetErrorFromErrno(cp);
    FD_ZERO(&cp->ReadySet);
    plsysProcess_Kill(cp);
    cp->Killed = 0;
    cp->SelectFailed = 1;
  }
  return 1;
}

// At the end of the output grace: kills the rest of the children's group
// and what else still holds their output, and closes it.
static void ostraProcessEndHolders(plsysProcess* cp)
{
  ino_t inodes[2];
  int pipes = ostraProcessOutputPipes(cp, inodes);
  if (cp->ProcessGroup > 0) {
    kill(-cp->ProcessGroup, SIGKILL);
  }
  ostraProcessEndStrays(cp, inodes, pipes);
  ostraProcessClosePipes(cp);
}

int plsysProcess_WaitForData(plsysProcess* cp, char** data, int* length,
                             double* userTimeout)
{
  if (!cp || cp->State != plsysProcess_State_Executing || cp->Killed ||
      cp->DeadlinePassed) {
    return plsysProcess_Pipe_None;
  }
  ostraProcessWait wd;
  wd.TimeoutTime.tv_sec = -1;
  wd.TimeoutTime.tv_usec = -1;
  wd.User = 0;
  wd.UserTimeout = userTimeout;
  wd.PipeId = 0;
  wd.Expired = 0;
  wd.UserTime.tv_sec = -1;
  wd.UserTime.tv_usec = -1;
  ostraProcessTime userStartTime = { 0, 0 };
  if (userTimeout) {
    userStartTime = ostraProcessTimeGetCurrent();
    wd.UserTime = ostraProcessTimeAdd(
      userStartTime, ostraProcessTimeFromDouble(*userTimeout));
  }
  ostraProcessGetTimeoutTime(cp, &wd);
  while (cp->OpenPipes > 0 && ostraProcessWaitForPipe(cp, data, length, &wd)) {
  }
  if (userTimeout) {
    ostraProcessTime spent = ostraProcessTimeSubtract(
      ostraProcessTimeGetCurrent(), userStartTime);
    *userTimeout -= ostraProcessTimeToDouble(spent);
    if (*userTimeout < 0) {
      *userTimeout = 0;
    }
  }
  if (wd.PipeId) {
    return wd.PipeId;
  }
  if (!wd.Expired) {
    return plsysProcess_Pipe_None;
  }
  if (wd.User) {
    return plsysProcess_Pipe_Timeout;
  }
  if (cp->OutputCut.tv_sec >= 0) {
    ostraProcessEndHolders(cp);
    return plsysProcess_Pipe_None;
  }
  // The handle's own limit has passed.
  plsysProcess_Kill(cp);
  cp->Killed = 0;
  cp->DeadlinePassed = 1;
  return plsysProcess_Pipe_None;
}

// Whether a wait on the handle would return at once: it is not executing,
// select left a descriptor unserved, nothing is left to watch, or its own
// limit has passed.
static int ostraProcessReadyNow(plsysProcess* cp)
{
  if (cp->State != plsysProcess_State_Executing || cp->Killed ||
      cp->DeadlinePassed || cp->OpenPipes <= 0) {
    return 1;
  }
  for (int i = 0; i < OSTRA_PIPE_COUNT; ++i) {
    int fd = cp->PipeReadEnds[i];
    if (fd >= 0 && FD_ISSET(fd, &cp->ReadySet)) {
      return 1;
    }
  }
  ostraProcessTime deadline;
  return ostraProcessOwnDeadline(cp, &deadline) &&
    !ostraProcessTimeLess(ostraProcessTimeGetCurrent(), deadline);
}

// Adds the open read ends to the set; returns the new highest descriptor,
// or -2 when one does not fit a select set.
static int ostraProcessAddReadEnds(plsysProcess* cp, fd_set* set, int maxfd)
{
  for (int i = 0; i < OSTRA_PIPE_COUNT; ++i) {
    int fd = cp->PipeReadEnds[i];
    if (fd >= FD_SETSIZE) {
      return -2;
    }
    if (fd >= 0) {
      FD_SET(fd, set);
      maxfd = fd > maxfd ? fd : maxfd;
    }
  }
  return maxfd;
}

// The earliest own deadline of the handles, capped by the caller's wait.
static ostraProcessTime ostraProcessAnyDeadline(plsysProcess* const* cps,
                                                int count,
                                                ostraProcessTime until)
{
  for (int k = 0; k < count; ++k) {
    ostraProcessTime deadline;
    if (cps[k] && ostraProcessOwnDeadline(cps[k], &deadline) &&
        ostraProcessTimeLess(deadline, until)) {
      until = deadline;
    }
  }
  return until;
}

int plsysProcess_WaitForAny(plsysProcess* const* cps, int count,
                            double* timeout)
{
  ostraProcessTime start = ostraProcessTimeGetCurrent();
  ostraProcessTime until = ostraProcessAnyDeadline(
    cps, count,
    ostraProcessTimeAdd(start, ostraProcessTimeFromDouble(*timeout)));
  int ready = 0;
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    int maxfd = -1;
    for (int k = 0; k < count && !ready && maxfd != -2; ++k) {
      if (cps[k]) {
        ready = ostraProcessReadyNow(cps[k]);
        maxfd = ready ? maxfd : ostraProcessAddReadEnds(cps[k], &set, maxfd);
      }
    }
    if (ready || maxfd == -2) {
      ready = 1;
      break;
    }
    ostraProcessTime left =
      ostraProcessTimeSubtract(until, ostraProcessTimeGetCurrent());
    if (left.tv_sec < 0 || maxfd < 0) {
      break;
    }
    struct timeval tv;
    tv.tv_sec = static_cast<time_t>(left.tv_sec);
    tv.tv_usec = static_cast<suseconds_t>(left.tv_usec);
    int r = select(maxfd + 1, &set, 0, 0, &tv);
    if (r > 0 || (r < 0 && errno != EINTR)) {
      ready = 1;
      break;
    }
  }
  double spent = ostraProcessTimeToDouble(
    ostraProcessTimeSubtract(ostraProcessTimeGetCurrent(), start));
  *timeout = *timeout - spent < 0 ? 0 : *timeout - spent;
  return ready;
}

static void ostraProcessRecordStatus(plsysProcess* cp)
{
  int status = cp->ChildStatuses[cp->CommandCount - 1];
  if (WIFEXITED(status)) {
    cp->State = plsysProcess_State_Exited;
    cp->ExitException = plsysProcess_Exception_None;
    cp->ExitCode = status;
    cp->ExitValue = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    cp->State = plsysProcess_State_Exception;
    cp->ExitCode = status;
    ostraProcessSetExitException(cp, WTERMSIG(status));
  } else {
    ostraProcessSetText(cp->ErrorText, "Error getting child return code.");
    cp->State = plsysProcess_State_Error;
  }
}

int plsysProcess_WaitForExit(plsysProcess* cp, double* userTimeout)
{
  if (!cp || cp->State != plsysProcess_State_Executing) {
    return 1;
  }
  int prPipe;
  while ((prPipe = plsysProcess_WaitForData(cp, 0, 0, userTimeout)) !=
         plsysProcess_Pipe_None) {
    if (prPipe == plsysProcess_Pipe_Timeout) {
      return 0;
    }
  }
  // The group is not signalled any more; the status of the leader is
  // needed.
  ostraProcessReapLeader(cp);
  if (cp->State != plsysProcess_State_Error) {
    if (cp->SelectFailed) {
      cp->State = plsysProcess_State_Error;
    } else if (cp->Killed) {
      cp->State = plsysProcess_State_Killed;
    } else if (cp->DeadlinePassed) {
      cp->State = plsysProcess_State_Expired;
    } else {
      ostraProcessRecordStatus(cp);
    }
  }
  ostraProcessCleanup(cp, 0);
  return 1;
}

void plsysProcess_Kill(plsysProcess* cp)
{
  if (!cp || cp->State != plsysProcess_State_Executing) {
    return;
  }
  ino_t inodes[2];
  int pipes = cp->ProcessGroup > 0 ? ostraProcessOutputPipes(cp, inodes) : 0;
  ostraProcessCleanupDescriptor(&cp->SignalPipeWriteEnd);
  ostraProcessClosePipes(cp);
  cp->Killed = 1;
  if (cp->ProcessGroup > 0) {
    // Stopped, the group cannot start more processes meanwhile.
    kill(-cp->ProcessGroup, SIGSTOP);
  }
  ostraProcessKillChildren(cp);
  if (cp->ProcessGroup > 0) {
    kill(-cp->ProcessGroup, SIGKILL);
    ostraProcessEndStrays(cp, inodes, pipes);
  }
  cp->LiveChildren = 0;
}

double plsysProcess_GetRunTime(plsysProcess* cp)
{
  if (!cp || cp->ChildrenEnded.tv_sec < 0) {
    return -1;
  }
  return ostraProcessTimeToDouble(
    ostraProcessTimeSubtract(cp->ChildrenEnded, cp->StartTime));
}

int plsysProcess_GetStrayCount(plsysProcess* cp)
{
  return cp ? cp->StrayCount : 0;
}

int plsysProcess_GetStrayPid(plsysProcess* cp, int index, int* ended)
{
  if (!cp || index < 0 || index >= cp->StrayCount) {
    return 0;
  }
  if (ended) {
    *ended = cp->StrayEnded[index];
  }
  return static_cast<int>(cp->Strays[index]);
}

void plsysProcess_Disown(plsysProcess* cp)
{
  if (!cp || !cp->Detached || cp->State != plsysProcess_State_Executing ||
      cp->DeadlinePassed || cp->Killed) {
    return;
  }
  ostraProcessClosePipes(cp);
  ostraProcessCleanup(cp, 0);
  cp->State = plsysProcess_State_Disowned;
}

// ---------------------------------------------------------------------------
// Adopted orphans

int plsysProcess_AdoptOrphans(int on)
{
#if PLSYS_HAVE_CHILD_SUBREAPER
  int was = 0;
  if (prctl(PR_GET_CHILD_SUBREAPER, &was, 0, 0, 0) < 0 ||
      prctl(PR_SET_CHILD_SUBREAPER, on ? 1 : 0, 0, 0, 0) < 0) {
    return -1;
  }
  return was != 0;
#else
  (void)on;
  return -1;
#endif
}

int plsysProcess_GetOwnId(void)
{
  return static_cast<int>(getpid());
}


#if PLSYS_HAVE_CHILD_SUBREAPER

// Whether an executing handle started the process and has not reaped it.
static int ostraProcessIsHandleChild(pid_t pid)
{
  for (int i = 0; i < ostraProcesses.Count; ++i) {
    plsysProcess* cp = ostraProcesses.Processes[i];
    if (cp->EndedLeader == pid) {
      return 1;
    }
    for (int k = 0; cp->ChildPids && k < cp->CommandCount; ++k) {
      if (cp->ChildPids[k] == pid) {
        return 1;
      }
    }
  }
  return 0;
}

// Also when it is gone.
static int ostraProcessIsZombie(pid_t pid)
{
  plsys::ProcessStat stat;
  return !stat.Read(pid) || stat.HasEnded();
}

// Whether the environment of the process holds the entry.  A process in
// the middle of an exec shows no environment for a moment: it is asked
// again, unless it has ended.
static int ostraProcessHasEntry(pid_t pid, const char* entry)
{
  for (int tries = 0; tries < 10; ++tries) {
    int found = plsys::ProcessStat::ReadEnvironmentEntry(pid, entry, false);
    if (found >= 0) {
      return found;
    }
    if (ostraProcessIsZombie(pid)) {
      return 0;
    }
    usleep(2000);
  }
  return 0;
}

// The adopted children, as plsysProcess_EndAdopted chooses them, from the
// child lists of this process's threads; at most OSTRA_ADOPTED_MAX.
static int ostraProcessAdopted(const char* marker, pid_t* pids)
{
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) {
    return 0;
  }
  int n = 0;
  while (struct dirent* t = readdir(tasks)) {
    char path[384];
    snprintf(path, sizeof(path), "/proc/self/task/%s/children", t->d_name);
    FILE* f = t->d_name[0] == '.' ? 0 : fopen(path, "re");
    long pid;
    while (f && n < OSTRA_ADOPTED_MAX && fscanf(f, "%ld", &pid) == 1) {
      pid_t child = static_cast<pid_t>(pid);
      // The guard is no orphan, and it outlives the children.
      if (!ostraProcessIsHandleChild(child) &&
          child != plsys::ProcessGuard::Id() &&
          (!marker || ostraProcessHasEntry(child, marker))) {
        pids[n++] = child;
      }
    }
    if (f) {
      fclose(f);
    }
  }
  closedir(tasks);
  return n;
}

// Terminates the children, waits up to grace seconds for them, kills
// those still there and reaps them all.
static void ostraProcessEndChildren(const pid_t* pids, int n, double grace)
{
  int reaped[OSTRA_ADOPTED_MAX] = { 0 };
  for (int i = 0; i < n; ++i) {
    kill(pids[i], SIGTERM);
    kill(pids[i], SIGCONT);
  }
  ostraProcessTime deadline = ostraProcessTimeAdd(
    ostraProcessTimeGetCurrent(), ostraProcessTimeFromDouble(grace));
  for (int left = n; left > 0;) {
    for (int i = 0; i < n; ++i) {
      if (!reaped[i] && waitpid(pids[i], 0, WNOHANG) != 0) {
        reaped[i] = 1;
        --left;
      }
    }
    if (left == 0 ||
        !ostraProcessTimeLess(ostraProcessTimeGetCurrent(), deadline)) {
      break;
    }
    usleep(10000);
  }
  for (int i = 0; i < n; ++i) {
    if (!reaped[i]) {
      kill(pids[i], SIGKILL);
      while (waitpid(pids[i], 0, 0) < 0 && errno == EINTR) {
      }
    }
  }
}

int plsysProcess_EndAdopted(const char* marker, double grace, int* ended,
                            int size)
{
  int count = 0;
  for (int round = 0; round < OSTRA_ADOPTED_ROUNDS; ++round) {
    pid_t pids[OSTRA_ADOPTED_MAX];
    int n = ostraProcessAdopted(marker, pids);
    if (n == 0) {
      break;
    }
    ostraProcessEndChildren(pids, n, grace);
    for (int i = 0; i < n; ++i, ++count) {
      if (ended && count < size) {
        ended[count] = static_cast<int>(pids[i]);
      }
    }
  }
  return count;
}

#else

int plsysProcess_EndAdopted(const char* marker, double grace, int* ended,
                            int size)
{
  (void)marker;
  (void)grace;
  (void)ended;
  (void)size;
  return 0;
}

#endif

int plsysProcess_StartGuard(const char* marker, double grace)
{
  return plsys::ProcessGuard::Start(marker, grace);
}

void plsysProcess_StopGuard(void)
{
  plsys::ProcessGuard::Stop();
}
