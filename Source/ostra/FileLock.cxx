#include "FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plsys {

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

} // namespace plsys
