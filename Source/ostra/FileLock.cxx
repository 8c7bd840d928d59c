#include "FileLock.h"

#include "FileContents.h"
#include "MountInfo.h"
#include "ProcessStat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
// /proc/locks names the holders of flock locks, /proc/PID/stat the parent
// of each process, the mounts the device of a file.
#define PLSYS_HAVE_PROC_LOCKS 1
#include <sys/sysmacros.h>
#else
#define PLSYS_HAVE_PROC_LOCKS 0
#endif

namespace plsys {

namespace {

#if PLSYS_HAVE_PROC_LOCKS

// The device of the file system that holds the open file, as the lock list
// names it: that of its mount, for stat gives another on some file
// systems, such as the subvolumes of btrfs; else that of stat.
void lockDevice(int fd, const struct stat& st, unsigned* devMajor,
                unsigned* devMinor)
{
  unsigned long long mount;
  if (!MountInfo::MountOf(fd, mount) ||
      !MountInfo::DeviceOf(mount, *devMajor, *devMinor)) {
    *devMajor = major(st.st_dev);
    *devMinor = minor(st.st_dev);
  }
}

// 0 when the process is gone or its record cannot be read.
long parentOf(long pid)
{
  ProcessStat stat;
  return stat.Read(pid) ? stat.Parent : 0;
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
  unsigned devMajor;
  unsigned devMinor;
  lockDevice(this->Descriptor, st, &devMajor, &devMinor);
  std::string locks;
  FileContents::Read("/proc/locks", locks);
  std::vector<long> holders = HoldersIn(locks, devMajor, devMinor, st.st_ino);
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

std::vector<long> FileLock::HoldersIn(const std::string& locks,
                                      unsigned devMajor, unsigned devMinor,
                                      unsigned long long inode)
{
  std::vector<long> holders;
  for (size_t pos = 0; pos < locks.size();) {
    size_t eol = locks.find('\n', pos);
    std::string line = locks.substr(pos, eol - pos);
    pos = eol == std::string::npos ? locks.size() : eol + 1;
    // "1: FLOCK  ADVISORY  WRITE 27838 fe:00:10953262 0 EOF", the device
    // numbers in hex; a waiter has "->" before its kind.
    char kind[16];
    long pid;
    unsigned ma;
    unsigned mi;
    unsigned long long ino;
    if (sscanf(line.c_str(), "%*d: %15s %*s %*s %ld %x:%x:%llu", kind, &pid,
               &ma, &mi, &ino) == 5 &&
        strcmp(kind, "FLOCK") == 0 && pid > 0 && ma == devMajor &&
        mi == devMinor && ino == inode) {
      holders.push_back(pid);
    }
  }
  return holders;
}

} // namespace plsys
