#include "FileContents.h"

#include "SystemTools.h"

#include <cerrno>
#include <cstring>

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

namespace {

// The first piece to ask for: one byte more than the size, so that the
// piece that comes short shows the end and no second piece is asked for;
// a file whose size says nothing (one of /proc) in pieces.
std::size_t FirstPiece(int descriptor)
{
  struct stat st;
  if (fstat(descriptor, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    return static_cast<std::size_t>(st.st_size) + 1;
  }
  return 65536;
}

// Reads the open file to its end, each piece into the room that
// room(had, piece) makes after the bytes in, and closes it; total counts
// the bytes in.
template <typename Room>
bool ReadPieces(int descriptor, Room room, std::size_t& total)
{
  std::size_t piece = FirstPiece(descriptor);
  total = 0;
  bool ok;
  for (;;) {
    std::size_t got = 0;
    ok = FileContents::ReadInto(descriptor, room(total, piece), piece, got);
    total += got;
    if (!ok || got < piece) {
      break;
    }
  }
  int reason = errno;
  close(descriptor);
  errno = reason;
  return ok;
}

} // namespace

bool FileContents::Read(const char* path, std::string& text)
{
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  text.clear();
  std::size_t total = 0;
  bool ok = ReadPieces(
    fd,
    [&text](std::size_t had, std::size_t piece) {
      text.resize(had + piece);
      return &text[had];
    },
    total);
  text.resize(total);
  return ok;
}

bool FileContents::Read(const char* path, std::unique_ptr<char[]>& data,
                        std::size_t& size)
{
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  return fd >= 0 && ReadBuffer(fd, data, size);
}

bool FileContents::ReadRegular(const char* path,
                               std::unique_ptr<char[]>& data,
                               std::size_t& size)
{
  Identity identity;
  return ReadRegular(path, data, size, identity);
}

namespace {

void IdentityOf(struct stat const& st, FileContents::Identity& identity)
{
  identity.ModifiedNanoseconds = SystemTools::Nanoseconds(st.st_mtim);
  identity.Size = static_cast<long long>(st.st_size);
  identity.Device = static_cast<unsigned long long>(st.st_dev);
  identity.Inode = static_cast<unsigned long long>(st.st_ino);
  identity.ChangedNanoseconds = SystemTools::Nanoseconds(st.st_ctim);
}

} // namespace

bool FileContents::Identity::operator==(Identity const& other) const
{
  return this->ModifiedNanoseconds == other.ModifiedNanoseconds &&
    this->Size == other.Size && this->Device == other.Device &&
    this->Inode == other.Inode &&
    this->ChangedNanoseconds == other.ChangedNanoseconds;
}

bool FileContents::ReadRegular(const char* path,
                               std::unique_ptr<char[]>& data,
                               std::size_t& size, Identity& identity)
{
  // Opening a FIFO without O_NONBLOCK waits for a writer.
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  IdentityOf(st, identity);
  return ReadBuffer(fd, data, size);
}

bool FileContents::Identify(const char* path, Identity& identity)
{
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
    return false;
  }
  IdentityOf(st, identity);
  return true;
}

bool FileContents::ReadBuffer(int descriptor, std::unique_ptr<char[]>& data,
                              std::size_t& size)
{
  std::unique_ptr<char[]> buffer;
  std::size_t room = 0;
  bool ok = ReadPieces(
    descriptor,
    [&buffer, &room](std::size_t had, std::size_t piece) {
      if (had + piece > room) {
        std::unique_ptr<char[]> more(new char[had + piece]);
        if (had != 0) {
          std::memcpy(more.get(), buffer.get(), had);
        }
        buffer = std::move(more);
        room = had + piece;
      }
      return buffer.get() + had;
    },
    size);
  data = std::move(buffer);
  return ok;
}

} // namespace plsys
