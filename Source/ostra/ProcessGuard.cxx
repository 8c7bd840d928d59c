#include "ProcessGuard.h"

#include "ProcessStat.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif
// The guard finds what it ends by the group and the environment that /proc
// shows of every process, waits on its socket with the signal mask of the
// wait, and names itself.
#if defined(__linux__) && defined(PR_SET_NAME)
#define PLSYS_HAVE_CHILD_GUARD 1
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#else
#define PLSYS_HAVE_CHILD_GUARD 0
#endif
// A handle on a process that names no other once it has ended, through
// which it is signalled.
#if PLSYS_HAVE_CHILD_GUARD && defined(SYS_pidfd_open) &&                     \
  defined(SYS_pidfd_send_signal)
#define PLSYS_HAVE_PIDFD 1
#else
#define PLSYS_HAVE_PIDFD 0
#endif
// One call that closes a range of descriptors.
#if PLSYS_HAVE_CHILD_GUARD && defined(SYS_close_range)
#define PLSYS_HAVE_CLOSE_RANGE 1
#else
#define PLSYS_HAVE_CLOSE_RANGE 0
#endif

namespace plsys {

namespace {

// The guard and the write end of the socket it watches, through which
// each new group of children is announced (its number) and each given-up
// one withdrawn (its negation); 0 and -1 while none runs.
pid_t GuardPid;
int GuardSocket = -1;

} // namespace

#if PLSYS_HAVE_CHILD_GUARD

namespace {

// The name the guard gives itself, for those who list processes.
const char GuardName[] = "plsys-guard";

// The descriptor the guard keeps its socket at, above the streams.
const int SocketSlot = 3;

// Set by the SIGTERM handler of the guard: told to stop, it ends what it
// guards at once.  The guard of a run that another guard guards is told so
// with the rest, and ends its own before that one's SIGKILL comes.
volatile sig_atomic_t Terminated;

// A process the sweep looks at: opened before its records are read, so
// that a signal reaches the process they describe, or none when it has
// ended meanwhile, never another that took its number.
struct Target
{
  pid_t Pid;
  int Handle; // -1 where the system has no such handle
};

int OpenTarget(Target* t, pid_t pid)
{
  t->Pid = pid;
  t->Handle = -1;
#if PLSYS_HAVE_PIDFD
  long fd = syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    t->Handle = static_cast<int>(fd);
    return 1;
  }
  // Without the call (an older kernel, or one that forbids it) the number
  // is all there is; else the process has ended.
  return errno == ENOSYS || errno == EPERM;
#else
  return 1;
#endif
}

void SignalTarget(const Target* t, int sig)
{
#if PLSYS_HAVE_PIDFD
  if (t->Handle >= 0) {
    syscall(SYS_pidfd_send_signal, t->Handle, sig, 0, 0);
    return;
  }
#endif
  kill(t->Pid, sig);
}

void CloseTarget(Target* t)
{
  if (t->Handle >= 0) {
    close(t->Handle);
  }
  t->Handle = -1;
}

// Whether the live process belongs to one of the groups or its environment
// holds an entry that begins with marker.
int Guards(pid_t pid, const pid_t* groups, int count, const char* marker)
{
  ProcessStat stat;
  // Kernel threads, in group 0, are left alone with the rest.
  if (!stat.Read(pid) || stat.HasEnded() || stat.Group == 0) {
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    if (groups[i] == stat.Group) {
      return 1;
    }
  }
  return ProcessStat::ReadEnvironmentEntry(pid, marker, true) == 1;
}

// Sends sig (0: none) to every process the guard guards; returns how many.
int Sweep(const pid_t* groups, int count, const char* marker, int sig)
{
  DIR* d = opendir("/proc");
  if (!d) {
    return 0;
  }
  long self = static_cast<long>(getpid());
  int found = 0;
  while (struct dirent* e = readdir(d)) {
    char* end = 0;
    long pid = strtol(e->d_name, &end, 10);
    Target t;
    if (*end || pid <= 0 || pid == self ||
        !OpenTarget(&t, static_cast<pid_t>(pid))) {
      continue;
    }
    if (Guards(t.Pid, groups, count, marker)) {
      ++found;
      if (sig) {
        SignalTarget(&t, sig);
        SignalTarget(&t, SIGCONT);
      }
    }
    CloseTarget(&t);
  }
  closedir(d);
  return found;
}

// Seconds on a clock that no one sets.
double Now()
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// SIGTERM to what is guarded, then, once it has ended or after grace
// seconds, SIGKILL until a sweep finds nothing: what the killed started
// meanwhile is found by the next.
void EndGuarded(const pid_t* groups, int count, const char* marker,
                double grace)
{
  if (Sweep(groups, count, marker, SIGTERM) > 0) {
    double deadline = Now() + grace;
    while (Now() < deadline && Sweep(groups, count, marker, 0) > 0) {
      usleep(20000);
    }
  }
  for (int round = 0;
       round < 100 && Sweep(groups, count, marker, SIGKILL) > 0; ++round) {
    usleep(10000);
  }
}

void OnTerminate(int)
{
  Terminated = 1;
}

// Closes the descriptors from first to last; false when the system has no
// one call for it.
bool CloseRange(int first, unsigned int last)
{
#if PLSYS_HAVE_CLOSE_RANGE
  return syscall(SYS_close_range, first, last, 0) == 0;
#else
  (void)first;
  (void)last;
  return false;
#endif
}

// The same for every descriptor from 3 on but keep.
bool CloseRangesBut(int keep)
{
  if (keep < SocketSlot) {
    return CloseRange(SocketSlot, ~0U);
  }
  return (keep == SocketSlot || CloseRange(SocketSlot, keep - 1)) &&
    CloseRange(keep + 1, ~0U);
}

// Closes every descriptor from 3 on but keep; the system's one call where
// there is one, else those /proc lists, in rounds so that nothing need be
// kept, else every number below the limit.
void CloseAllBut(int keep)
{
  if (CloseRangesBut(keep)) {
    return;
  }
  for (int closed = 1; closed > 0;) {
    DIR* d = opendir("/proc/self/fd");
    if (!d) {
      long limit = sysconf(_SC_OPEN_MAX);
      for (long fd = SocketSlot; fd < limit; ++fd) {
        if (fd != keep) {
          close(static_cast<int>(fd));
        }
      }
      return;
    }
    int own = dirfd(d);
    int fds[64];
    int n = 0;
    while (struct dirent* e = n < 64 ? readdir(d) : 0) {
      int fd = atoi(e->d_name);
      if (e->d_name[0] != '.' && fd >= SocketSlot && fd != own &&
          fd != keep) {
        fds[n++] = fd;
      }
    }
    closedir(d);
    for (int i = 0; i < n; ++i) {
      close(fds[i]);
    }
    closed = n;
  }
}

// Points the standard streams but keep at /dev/null, or closes them when
// it cannot be opened.
void SilenceStreams(int keep)
{
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int k = 0; k < SocketSlot; ++k) {
    if (k == keep || k == null) {
      continue;
    }
    if (null < 0 || dup2(null, k) < 0) {
      close(k);
    }
  }
  if (null >= SocketSlot) {
    close(null);
  }
}

// Every handler of the process that forked the guard is dropped: ignored
// for a moment, what was sent to the group of that process while the
// guard still was in it is dropped too.
void ResetSignals()
{
  struct sigaction act;
  memset(&act, 0, sizeof(act));
  sigemptyset(&act.sa_mask);
  void (*const handlers[])(int) = { SIG_IGN, SIG_DFL };
  for (void (*handler)(int) : handlers) {
    act.sa_handler = handler;
    for (int sig = 1; sig < NSIG; ++sig) {
      if (sig != SIGKILL && sig != SIGSTOP) {
        sigaction(sig, &act, 0);
      }
    }
  }
  act.sa_handler = OnTerminate;
  sigaction(SIGTERM, &act, 0);
}

// The guard's own streams, descriptors and directory: none that another
// process waits to see closed, and no directory held busy.  Returns the
// descriptor of the socket, kept: at 3 unless the limit leaves no room
// there, else where it was.  Every signal is blocked on entry; once the
// handlers of the process that forked it are gone, all but SIGTERM are
// let in.
int Detach(int keep)
{
  setsid();
  prctl(PR_SET_NAME, GuardName, 0, 0, 0);
  ResetSignals();
  // dup2 takes no free descriptor: a table that is full still has room.
  if (keep != SocketSlot && dup2(keep, SocketSlot) == SocketSlot) {
    keep = SocketSlot;
  }
  CloseAllBut(keep);
  SilenceStreams(keep);
  if (chdir("/") < 0) {
  }
  // SIGTERM only while the guard waits (Wait).
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_SETMASK, &term, 0);
  return keep;
}

// Waits for the socket to be readable: 1, or 0 once the guard is told to
// stop.  SIGTERM is let in only here, so none is missed.
int Wait(int watched)
{
  sigset_t none;
  sigemptyset(&none);
  while (!Terminated) {
    struct pollfd p = { watched, POLLIN, 0 };
    if (ppoll(&p, 1, 0, &none) >= 0 || errno != EINTR) {
      return 1;
    }
  }
  return 0;
}

// Adds a group announced, or removes one withdrawn (negated).
void Record(pid_t group, pid_t*& groups, int& count, int& size)
{
  if (group < 0) {
    for (int k = 0; k < count; ++k) {
      if (groups[k] == -group) {
        groups[k] = groups[--count];
        break;
      }
    }
  } else if (count < size) {
    groups[count++] = group;
  } else if (pid_t* more = static_cast<pid_t*>(
               realloc(groups, (size ? 2 * size : 64) * sizeof(pid_t)))) {
    groups = more;
    size = size ? 2 * size : 64;
    groups[count++] = group;
  }
}

// The guard: notes the groups announced on the socket until it closes,
// which it does when the process that started the guard ends, or until it
// is told to stop; then ends what is guarded.
void Run(int watched, const char* marker, double grace)
{
  watched = Detach(watched);
  pid_t* groups = 0;
  int count = 0;
  int size = 0;
  int records[256];
  while (Wait(watched)) {
    ssize_t n = read(watched, records, sizeof(records));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    // A packet socket: a send that does not block sends its record
    // whole or not at all, and a read returns whole records.
    for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof(int)); ++i) {
      Record(static_cast<pid_t>(records[i]), groups, count, size);
    }
  }
  EndGuarded(groups, count, marker, Terminated ? 0 : grace);
  _exit(0);
}

} // namespace

int ProcessGuard::Start(const char* marker, double grace)
{
  if (GuardPid > 0) {
    return 0;
  }
  int pair[2];
  if (!marker ||
      socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) < 0) {
    return -1;
  }
  // No handler of this process runs in the guard, not even in its first
  // instant.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &old);
  pid_t pid = fork();
  if (pid == 0) {
    Run(pair[0], marker, grace);
  }
  sigprocmask(SIG_SETMASK, &old, 0);
  close(pair[0]);
  if (pid < 0) {
    close(pair[1]);
    return -1;
  }
  GuardPid = pid;
  GuardSocket = pair[1];
  return 1;
}

void ProcessGuard::Stop()
{
  if (GuardPid <= 0) {
    return;
  }
  close(GuardSocket);
  GuardSocket = -1;
  while (waitpid(GuardPid, 0, 0) < 0 && errno == EINTR) {
  }
  GuardPid = 0;
}

void ProcessGuard::Note(long group)
{
  if (GuardSocket >= 0) {
    int record = static_cast<int>(group);
    // Lost when the guard is gone or does not keep up: its sweep of the
    // marked processes still finds the group's leader.
    if (send(GuardSocket, &record, sizeof(record),
             MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
    }
  }
}

#else

int ProcessGuard::Start(const char*, double)
{
  return -1;
}

void ProcessGuard::Stop()
{
}

void ProcessGuard::Note(long)
{
}

#endif

long ProcessGuard::Id()
{
  return static_cast<long>(GuardPid);
}

} // namespace plsys
