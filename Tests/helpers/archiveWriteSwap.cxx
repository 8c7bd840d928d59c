// Adds one file to a tar archive while a named pipe takes its place between
// the archive writer's look at the file and its open of it: this program's
// open() swaps the file for a pipe the first time it is asked to open it.
// Prints the writer's error text; exits 0 when the file was refused, 1 when
// it was added, 2 on a bad command line.
#include "System/plArchiveWrite.h"

#include <cstdarg>
#include <cstring>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char* SwapPath = nullptr;

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  if (SwapPath && std::strcmp(path, SwapPath) == 0) {
    SwapPath = nullptr;
    if (unlink(path) != 0 || mkfifo(path, 0644) != 0) {
      std::cout << "cannot swap in a named pipe\n";
      _exit(2);
    }
  }
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: archiveWriteSwap <file>\n";
    return 2;
  }
  std::ostringstream out;
  plArchiveWrite archive(out, plArchiveWrite::NoCompression);
  SwapPath = argv[1];
  bool added = archive.Add(argv[1]);
  std::cout << archive.GetErrorText() << "\n";
  return added ? 1 : 0;
}
