#include "FileStream.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace plsys {

int OpenFileStreamDescriptor(const char* name, std::ios_base::openmode mode,
                             SystemTools::ReadableKinds kinds)
{
  typedef std::ios_base io;
  bool in = (mode & io::in) != 0;
  bool out = (mode & (io::out | io::app | io::trunc)) != 0;
  if (in && !out) {
    return SystemTools::OpenForReading(name, kinds);
  }
  // The table of the standard streams: out alone truncates, app appends,
  // in and out together leave the file as it is unless trunc is given.
  int flags = (in ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOCTTY;
  if (mode & io::app) {
    flags |= O_CREAT | O_APPEND;
  } else if ((mode & io::trunc) || !in) {
    flags |= O_CREAT | O_TRUNC;
  }
  return open(name, flags, 0666);
}

void CloseFileStreamDescriptor(int fd)
{
  int reason = errno;
  close(fd);
  errno = reason;
}

} // namespace plsys
