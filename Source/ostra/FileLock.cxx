#include "FileLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
// /proc/locks names the holders of flock locks, /proc/PID/stat the parent
// of each process.
#define PLSYS_HAVE_PROC_LOCKS 1
#else
#define PLSYS_HAVE_PROC_LOCKS 0
#endif

namespace plsys {

namespace {

#if PLSYS_HAVE_PROC_LOCKS

// The processes holding an flock lock on the inode, waiters left out.
// Only the inode number is compared: the device numbers /proc/locks gives
// are not those of stat on every file system.
std::vector<long> flockHolders(ino_t inode)
{
  std::vector<long> holders;
  FILE* f = fopen("/proc/locks", "re");
  if (!f) {
    return holders;
  }
  char line[256];
  while (fgets(line, sizeof(line), f)) {
    // "1: FLOCK  ADVISORY  WRITE 27838 fe:00:10953262 0 EOF"; a waiter
    // has "->" before its kind.
    char kind[16];
    long pid;
    unsigned long long ino;
    if (sscanf(line, "%*d: %15s %*s %*s %ld %*x:%*x:%llu", kind, &pid,
               &ino) == 3 &&
        strcmp(kind, "FLOCK") == 0 && ino == inode && pid > 0) {
      holders.push_back(pid);
    }
  }
  fclose(f);
  return holders;
}

// 0 when the process is gone or its record cannot be read.
long parentOf(long pid)
{
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* f = fopen(path.c_str(), "re");
  if (!f) {
    return 0;
  }
  // "PID (NAME) STATE PPID ..."; the name may hold blanks and ")".
  char buffer[1024];
  size_t n = fread(buffer, 1, sizeof(buffer) - 1, f);
  fclose(f);
  buffer[n] = 0;
  const char* end = strrchr(buffer, ')');
  long parent = 0;
  if (!end || sscanf(end + 1, " %*c %ld", &parent) != 1) {
    return 0;
  }
  return parent;
}

#endif

} // namespace

FileLock::FileLock()
  : Descriptor(-1)
  , Held(false)
{
}

FileLock::~FileLock()
{
  this->Release();
}

FileLock::Result FileLock::TryLock(const char* path)
{
  this->Release();
  this->Descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (this->Descriptor < 0) {
    return Failed;
  }
  int r;
  do {
    r = flock(this->Descriptor, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r == 0) {
    this->Held = true;
    return Acquired;
  }
  if (errno == EWOULDBLOCK) {
    return Busy;
  }
  this->Release();
  return Failed;
}

FileLock::Result FileLock::Wait()
{
  if (this->Held) {
    return Acquired;
  }
  if (this->Descriptor < 0) {
    return Failed;
  }
  int r;
  do {
    r = flock(this->Descriptor, LOCK_EX);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    this->Release();
    return Failed;
  }
  this->Held = true;
  return Acquired;
}

void FileLock::Release()
{
  // Closing the only descriptor of the open file lets the lock go.
  if (this->Descriptor >= 0) {
    close(this->Descriptor);
  }
  this->Descriptor = -1;
  this->Held = false;
}

long FileLock::GetHolderAmongAncestors() const
{
#if PLSYS_HAVE_PROC_LOCKS
  struct stat st;
  if (this->Held || this->Descriptor < 0 || fstat(this->Descriptor, &st) != 0) {
    return 0;
  }
  std::vector<long> holders = flockHolders(st.st_ino);
  // The chain of parents ends at the first process, or where a record is
  // missing; the count stops a chain that a race made circular.
  long pid = getpid();
  for (int depth = 0; pid > 0 && depth < 4096; ++depth) {
    for (long holder : holders) {
      if (holder == pid) {
        return pid;
      }
    }
    pid = parentOf(pid);
  }
#endif
  return 0;
}

} // namespace plsys
