// Child program for the process tests.  Runs its arguments as actions, in
// order:
//   out:TEXT err:TEXT  write TEXT to stdout or stderr ("\0" and "\n" are
//                      a NUL byte and a line feed)
//   lines:N            write N lines to stdout
//   bytes:N            write N bytes 'x' to stdout
//   count              read stdin, print the number of lines read
//   stdin              print "open" or "closed" for descriptor 0
//   pwd                print the working directory
//   touch:PATH         create the file PATH
//   sleep:SECONDS      sleep
//   fork:SECONDS       fork a grandchild that prints its pid and sleeps;
//                      the child then sleeps as well
//   bg:SECONDS         fork a grandchild that prints its pid and sleeps,
//                      keeping the output open; the child goes on
//   setsid:SECONDS     the same with a grandchild in a session of its own
//   pgid               print the process group and the pid
//   exit:N             exit with value N
//   signal:N           end by signal N
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <string>

static void WriteAll(int fd, const std::string& text)
{
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      exit(100);
    }
    done += static_cast<size_t>(n);
  }
}

static std::string Unescape(const char* text)
{
  std::string result;
  for (const char* c = text; *c; ++c) {
    if (c[0] == '\\' && c[1] == '0') {
      result += '\0';
      ++c;
    } else if (c[0] == '\\' && c[1] == 'n') {
      result += '\n';
      ++c;
    } else {
      result += *c;
    }
  }
  return result;
}

static void Sleep(double seconds)
{
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - ts.tv_sec) * 1e9);
  while (nanosleep(&ts, &ts) < 0) {
  }
}

static void CountLines()
{
  char buffer[4096];
  long lines = 0;
  ssize_t n;
  while ((n = read(0, buffer, sizeof(buffer))) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      lines += buffer[i] == '\n';
    }
  }
  WriteAll(1, std::to_string(lines) + "\n");
}

static void ForkSleeper(double seconds)
{
  pid_t pid = fork();
  if (pid == 0) {
    WriteAll(1, std::to_string(getpid()) + "\n");
    Sleep(seconds);
    _exit(0);
  }
  Sleep(seconds);
}

static void ForkHolder(double seconds, bool ownSession)
{
  int ready[2];
  if (pipe(ready) < 0) {
    exit(103);
  }
  if (fork() == 0) {
    if (ownSession) {
      setsid();
    }
    close(ready[0]);
    WriteAll(1, std::to_string(getpid()) + "\n");
    close(ready[1]);
    Sleep(seconds);
    _exit(0);
  }
  // Return once the grandchild has printed.
  close(ready[1]);
  char c;
  while (read(ready[0], &c, 1) > 0) {
  }
  close(ready[0]);
}

static void EndBySignal(int sig)
{
  // No core files, and no sanitizer handler in the way.
  struct rlimit none = { 0, 0 };
  setrlimit(RLIMIT_CORE, &none);
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, 0);
  kill(getpid(), sig);
  Sleep(5);
  exit(101);
}

static void RunAction(const std::string& action)
{
  size_t colon = action.find(':');
  std::string name = action.substr(0, colon);
  const char* value = colon == std::string::npos ? "" : action.c_str() + colon + 1;
  if (name == "out" || name == "err") {
    WriteAll(name == "out" ? 1 : 2, Unescape(value));
  } else if (name == "lines") {
    for (int i = 0; i < atoi(value); ++i) {
      WriteAll(1, "line " + std::to_string(i) + "\n");
    }
  } else if (name == "bytes") {
    WriteAll(1, std::string(static_cast<size_t>(atol(value)), 'x'));
  } else if (name == "count") {
    CountLines();
  } else if (name == "stdin") {
    WriteAll(1, fcntl(0, F_GETFD) < 0 ? "closed" : "open");
  } else if (name == "pwd") {
    char buffer[4096];
    WriteAll(1, getcwd(buffer, sizeof(buffer)) ? buffer : "?");
  } else if (name == "touch") {
    FILE* f = fopen(value, "w");
    if (f) {
      fclose(f);
    }
  } else if (name == "sleep") {
    Sleep(atof(value));
  } else if (name == "fork") {
    ForkSleeper(atof(value));
  } else if (name == "bg" || name == "setsid") {
    ForkHolder(atof(value), name == "setsid");
  } else if (name == "pgid") {
    WriteAll(1, std::to_string(getpgrp()) + " " + std::to_string(getpid()));
  } else if (name == "exit") {
    exit(atoi(value));
  } else if (name == "signal") {
    EndBySignal(atoi(value));
  } else {
    WriteAll(2, "unknown action " + action + "\n");
    exit(102);
  }
}

int main(int argc, char* argv[])
{
  for (int i = 1; i < argc; ++i) {
    RunAction(argv[i]);
  }
  return 0;
}
