#include "TemporaryName.h"

#include "Directory.h"
#include "FileContents.h"
#include "SystemTools.h"
#include "FileStream.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace plsys {

namespace {

const char Tag[] = ".plimo-";
const char UnknownMark[] = "0000000000000000";

// 64-bit FNV-1a.
unsigned long long Hash(const std::string& text)
{
  unsigned long long hash = 14695981039346656037ULL;
  for (unsigned char c : text) {
    hash = (hash ^ c) * 1099511628211ULL;
  }
  return hash;
}

std::string FirstLine(const char* path)
{
  plsys::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The running kernel is told by its boot id, which differs between
// machines and between boots of one; the process id namespace by the
// file that stands for it.
std::string ComputeMark()
{
  std::string boot = FirstLine("/proc/sys/kernel/random/boot_id");
  struct stat ns;
  if (boot.empty() || stat("/proc/self/ns/pid", &ns) != 0) {
    return UnknownMark;
  }
  unsigned long long hash =
    Hash(boot + "/" + std::to_string(ns.st_dev) + "/" +
         std::to_string(ns.st_ino));
  char text[17];
  snprintf(text, sizeof text, "%016llx", hash ? hash : 1);
  return text;
}

// The random parts of names, drawn from the kernel a block at a time: one
// system call for many names.  A child forked from the process that drew
// them draws its own.
const int RandomBlock = 32;
struct RandomValues
{
  unsigned long long Values[RandomBlock];
  int Left;
  pid_t Drawn;
};
RandomValues Random;

// getrandom, or /dev/urandom where a kernel or a filter refuses it.
bool DrawRandom(void* data, size_t size)
{
  ssize_t n;
  do {
    n = getrandom(data, size, 0);
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(size)) {
    return true;
  }
  int fd = open("/dev/urandom", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  size_t got = 0;
  bool ok = FileContents::ReadInto(fd, static_cast<char*>(data), size, got);
  close(fd);
  return ok && got == size;
}

// 64 bits no other process can tell beforehand.  With no random source at
// all, the clock and the process's addresses stand in: names harder to
// foresee than none, and the exclusive creation still holds.
unsigned long long RandomValue(pid_t pid)
{
  if (Random.Left == 0 || Random.Drawn != pid) {
    int reason = errno;
    if (!DrawRandom(Random.Values, sizeof Random.Values)) {
      struct timespec now;
      clock_gettime(CLOCK_REALTIME, &now);
      std::string seed = std::to_string(now.tv_sec) + "." +
        std::to_string(now.tv_nsec) + "/" + std::to_string(pid) + "/" +
        std::to_string(reinterpret_cast<unsigned long>(&now));
      for (int i = 0; i < RandomBlock; ++i) {
        Random.Values[i] = Hash(seed + "/" + std::to_string(i));
      }
    }
    errno = reason;
    Random.Left = RandomBlock;
    Random.Drawn = pid;
  }
  return Random.Values[--Random.Left];
}

// The part of a destination's name that its temporary names begin with:
// all of it, or as much as leaves room within the longest file name for
// the longest rest a temporary name can have, cut where a character
// begins.
std::string NamePart(const std::string& name)
{
  // ".plimo-", the mark, "-", a process id, "-", a count, "-", the random
  // digits, ".tmp".
  const size_t longestRest = 7 + 16 + 1 + 10 + 1 + 20 + 1 + 16 + 4;
  size_t keep = NAME_MAX - longestRest;
  if (name.size() <= keep) {
    return name;
  }
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xc0) == 0x80) {
    --keep;
  }
  return name.substr(0, keep);
}

// The digits of text[begin, end) as a number without a sign or a leading
// zero; 0 when they are not one, or more than ten.
unsigned long long NumberIn(const std::string& text, size_t begin,
                            size_t end)
{
  long long value = 0;
  if (begin >= end || text[begin] < '1' || text[begin] > '9' ||
      SystemTools::StringToInteger(text.substr(begin, end - begin), 1,
                                   9999999999LL,
                                   value) != SystemTools::IntegerOK) {
    return 0;
  }
  return static_cast<unsigned long long>(value);
}

bool ProcessGone(long pid)
{
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A folder's temporary files whose writer is gone, by the name of the
// destination each was for.
typedef std::map<std::string, std::vector<std::string>> StaleFiles;

StaleFiles FindStale(const std::string& dir, const std::string& mark)
{
  StaleFiles stale;
  Directory listing;
  if (mark == UnknownMark || !listing.Load(dir.empty() ? "." : dir.c_str())) {
    return stale;
  }
  std::string tag = Tag + mark + "-";
  for (unsigned long i = 0; i < listing.GetNumberOfFiles(); ++i) {
    std::string name = listing.GetFile(i);
    std::string::size_type at = name.rfind(tag);
    if (at == std::string::npos || at == 0 ||
        listing.GetFileKind(i) == Directory::KindDirectory ||
        listing.GetFileKind(i) == Directory::KindSymlink) {
      continue;
    }
    long owner = TemporaryName::Owner(name, name.substr(0, at), mark);
    if (owner > 0 && ProcessGone(owner)) {
      stale[name.substr(0, at)].push_back(name);
    }
  }
  return stale;
}

// The owner is looked at again: its id may have been given anew since the
// folder was read.
void RemoveStale(const std::string& dir, const std::string& destination,
                 std::vector<std::string> const& names,
                 const std::string& mark)
{
  for (std::string const& name : names) {
    std::string path = SystemTools::JoinFolderAndName(dir, name);
    struct stat st;
    if (ProcessGone(TemporaryName::Owner(name, destination, mark)) &&
        lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      unlink(path.c_str());
    }
  }
}

// The temporary files the signal handler removes.  A slot's name is
// written only while its flag is clear; the handler reads the names whose
// flag is set.  A name of PATH_MAX bytes or more is not noted.
const int NotedSlots = 64;
struct NotedFiles
{
  volatile sig_atomic_t Used[NotedSlots];
  char Names[NotedSlots][PATH_MAX];
  // The process that asked for the removal; a child forked from it, until
  // it runs another program, leaves the files to it.
  pid_t Owner;
  bool On;
  bool AtExit;
};
NotedFiles Noted;

int FreeSlot()
{
  for (int i = 0; i < NotedSlots; ++i) {
    if (!Noted.Used[i]) {
      return i;
    }
  }
  return -1;
}

// Frees the slots of files that are gone: renamed into place or removed.
void ForgetGone()
{
  int reason = errno;
  for (int i = 0; i < NotedSlots; ++i) {
    struct stat st;
    if (Noted.Used[i] && lstat(Noted.Names[i], &st) != 0 && errno == ENOENT) {
      Noted.Used[i] = 0;
    }
  }
  errno = reason;
}

// Notes from now on, for this process.
void StartNoting()
{
  Noted.Owner = getpid();
  Noted.On = true;
}

void RemoveNotedAtExit()
{
  TemporaryName::RemoveNoted();
}

} // namespace

void TemporaryName::RemoveAtExit()
{
  if (!Noted.AtExit) {
    Noted.AtExit = true;
    StartNoting();
    std::atexit(RemoveNotedAtExit);
  }
}

void TemporaryName::RemoveOnSignals()
{
  StartNoting();
  struct sigaction action;
  memset(&action, 0, sizeof(action));
  action.sa_handler = TemporaryName::EndBySignal;
  sigemptyset(&action.sa_mask);
  // A closed terminal or ssh session ends the run by SIGHUP.
  const int ended[] = { SIGHUP, SIGINT, SIGTERM };
  for (int sig : ended) {
    sigaddset(&action.sa_mask, sig);
  }
  for (int sig : ended) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) &&
        old.sa_handler == SIG_DFL) {
      sigaction(sig, &action, nullptr);
    }
  }
}

void TemporaryName::Note(const std::string& name)
{
  if (!Noted.On || name.empty()) {
    return;
  }
  std::string full = name;
  if (name[0] != '/') {
    full = SystemTools::JoinFolderAndName(
      SystemTools::GetCurrentWorkingDirectory(false), name);
  }
  if (full.size() >= PATH_MAX) {
    return;
  }
  int slot = FreeSlot();
  if (slot < 0) {
    ForgetGone();
    slot = FreeSlot();
  }
  if (slot < 0) {
    return;
  }
  memcpy(Noted.Names[slot], full.c_str(), full.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  Noted.Used[slot] = 1;
}

void TemporaryName::Forget(const std::string& name)
{
  if (!Noted.On) {
    return;
  }
  std::string last = "/" + SystemTools::GetFilenameName(name);
  for (int i = 0; i < NotedSlots; ++i) {
    if (!Noted.Used[i]) {
      continue;
    }
    size_t length = strlen(Noted.Names[i]);
    if (length >= last.size() &&
        last.compare(Noted.Names[i] + length - last.size()) == 0) {
      Noted.Used[i] = 0;
      return;
    }
  }
}

void TemporaryName::RemoveNoted()
{
  int reason = errno;
  if (Noted.On && getpid() == Noted.Owner) {
    for (int i = 0; i < NotedSlots; ++i) {
      if (Noted.Used[i]) {
        unlink(Noted.Names[i]);
      }
    }
  }
  errno = reason;
}

void TemporaryName::EndBySignal(int sig)
{
  int reason = errno;
  TemporaryName::RemoveNoted();
  struct sigaction action;
  memset(&action, 0, sizeof(action));
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  // Blocked until the handler returns; then the default action ends the
  // process.
  raise(sig);
  errno = reason;
}

std::string TemporaryName::SystemMark()
{
  static const std::string mark = ComputeMark();
  return mark;
}

long TemporaryName::Owner(const std::string& name,
                          const std::string& destination,
                          const std::string& mark)
{
  std::string prefix = NamePart(destination) + Tag + mark + "-";
  const std::string suffix = ".tmp";
  const size_t randomDigits = 16;
  if (destination.empty() ||
      name.size() < prefix.size() + 4 + randomDigits + suffix.size() ||
      name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return 0;
  }
  // The process id, "-", the count, "-", the random digits.
  size_t random = name.size() - suffix.size() - randomDigits;
  size_t pidEnd = name.find('-', prefix.size());
  if (name[random - 1] != '-' || pidEnd >= random - 1 ||
      NumberIn(name, pidEnd + 1, random - 1) == 0 ||
      name.find_first_not_of("0123456789abcdef", random) !=
        name.size() - suffix.size()) {
    return 0;
  }
  unsigned long long pid = NumberIn(name, prefix.size(), pidEnd);
  return pid <= 0x7fffffff ? static_cast<long>(pid) : 0;
}

std::string TemporaryName::Unique(const std::string& path)
{
  const std::string mark = TemporaryName::SystemMark();
  // Each folder is read once, by its full name, when the first name in it
  // is given: a run writing many files into one folder reads it once.
  static std::map<std::string, StaleFiles> folders;
  std::string dir = SystemTools::GetLiteralFilenamePath(path);
  std::string base = SystemTools::GetFilenameName(path);
  std::string full = dir;
  if (dir.empty() || dir[0] != '/') {
    full = SystemTools::JoinFolderAndName(
      SystemTools::GetCurrentWorkingDirectory(false), dir);
  }
  int reason = errno;
  auto folder = folders.find(full);
  if (folder == folders.end()) {
    folder = folders.emplace(full, FindStale(dir, mark)).first;
  }
  std::string part = NamePart(base);
  auto stale = folder->second.find(part);
  if (stale != folder->second.end()) {
    RemoveStale(dir, part, stale->second, mark);
    folder->second.erase(stale);
  }
  errno = reason;
  // Two writers of one file, in two processes or in one, never share the
  // temporary file they replace it from.
  static unsigned long count = 0;
  pid_t pid = getpid();
  std::string name = path.substr(0, path.size() - base.size()) + part + Tag +
    mark + "-" + std::to_string(pid) + "-" + std::to_string(++count) + "-";
  unsigned long long random = RandomValue(pid);
  for (int shift = 60; shift >= 0; shift -= 4) {
    name += "0123456789abcdef"[(random >> shift) & 0xf];
  }
  return name + ".tmp";
}

} // namespace plsys
