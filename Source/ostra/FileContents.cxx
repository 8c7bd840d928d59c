#include "FileContents.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plsys {

bool FileContents::ReadInto(int descriptor, char* buffer, std::size_t size,
                            std::size_t& got)
{
  got = 0;
  while (got < size) {
    ssize_t n = read(descriptor, buffer + got, size - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return n == 0;
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileContents::Read(const char* path, std::string& text)
{
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  text.clear();
  struct stat st;
  std::size_t chunk = 65536;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    // One byte more than the size: the piece that comes short shows the
    // end, and no second piece is asked for.
    chunk = static_cast<std::size_t>(st.st_size) + 1;
  }
  bool ok;
  for (;;) {
    std::size_t had = text.size();
    std::size_t got = 0;
    text.resize(had + chunk);
    ok = ReadInto(fd, &text[had], chunk, got);
    text.resize(had + got);
    if (!ok || got < chunk) {
      break;
    }
  }
  int reason = errno;
  close(fd);
  errno = reason;
  return ok;
}

} // namespace plsys
