#include "ostra/FileContents.h"

#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using plsys::FileContents;

// Bytes of every value, NULs included, longer than one piece of /proc.
std::string Pattern(std::size_t size)
{
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    text[i] = static_cast<char>(i * 7 % 251);
  }
  return text;
}

// A buffer fills from a pipe without waiting for its end once it is full;
// a pipe that ends first gives what came; a bad descriptor fails.
TEST(FileContents, ReadInto)
{
  int p[2];
  ASSERT_EQ(0, pipe(p));
  ASSERT_EQ(3, write(p[1], "abc", 3));
  ASSERT_EQ(3, write(p[1], "def", 3));
  char buffer[8];
  std::size_t got = 99;
  EXPECT_TRUE(FileContents::ReadInto(p[0], buffer, 4, got));
  EXPECT_EQ("abcd", std::string(buffer, got));
  close(p[1]);
  EXPECT_TRUE(FileContents::ReadInto(p[0], buffer, sizeof(buffer), got));
  EXPECT_EQ("ef", std::string(buffer, got));
  EXPECT_TRUE(FileContents::ReadInto(p[0], buffer, sizeof(buffer), got));
  EXPECT_EQ(0u, got);
  close(p[0]);
  EXPECT_FALSE(FileContents::ReadInto(-1, buffer, sizeof(buffer), got));
  EXPECT_EQ(EBADF, errno);
  EXPECT_EQ(0u, got);
}

// The file read into a text, or into memory of its own (buffer).
bool ReadAs(bool buffer, std::string const& path, std::string& text)
{
  if (!buffer) {
    return FileContents::Read(path.c_str(), text);
  }
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  if (!FileContents::Read(path.c_str(), data, size)) {
    return false;
  }
  text.assign(data.get(), size);
  return true;
}

// A regular file comes whole, into either form; so does a pipe, whose
// size says nothing, through more pieces than one; a missing file leaves
// the text alone.
TEST(FileContents, Read)
{
  sttest::TempDir tmp;
  std::string data = Pattern(200000);
  {
    std::ofstream out(tmp / "data", std::ios::binary);
    out << data;
  }
  {
    std::ofstream out(tmp / "empty", std::ios::binary);
  }
  for (bool buffer : { false, true }) {
    SCOPED_TRACE(buffer ? "buffer" : "text");
    std::string text = "old";
    ASSERT_TRUE(ReadAs(buffer, tmp / "data", text));
    EXPECT_TRUE(text == data);
    ASSERT_TRUE(ReadAs(buffer, tmp / "empty", text));
    EXPECT_EQ("", text);

    int p[2];
    ASSERT_EQ(0, pipe(p));
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(p[0]);
      for (std::size_t at = 0; at < data.size(); at += 1000) {
        if (write(p[1], data.data() + at, 1000) != 1000) {
          _exit(1);
        }
      }
      _exit(0);
    }
    close(p[1]);
    text.clear();
    EXPECT_TRUE(ReadAs(buffer, "/proc/self/fd/" + std::to_string(p[0]), text));
    close(p[0]);
    int status = 0;
    ASSERT_EQ(writer, waitpid(writer, &status, 0));
    EXPECT_EQ(data.size(), text.size());
    EXPECT_TRUE(text == data);

    text = "old";
    EXPECT_FALSE(ReadAs(buffer, tmp / "missing", text));
    EXPECT_EQ("old", text);
  }
}

// The identity a read saw is the file's own: the same file identifies
// as it did, and a file of the same time and size moved or copied in its
// place does not (its inode or change time differs).  Only a regular file
// has one.
TEST(FileContents, Identify)
{
  sttest::TempDir tmp;
  std::string const path = tmp / "h.h";
  std::string const other = tmp / "other.h";
  for (std::string const& p : { path, other }) {
    std::ofstream(p, std::ios::binary) << "#define H 1\n";
  }
  struct timespec const times[2] = { { 1000, 5 }, { 1000, 5 } };
  ASSERT_EQ(0, utimensat(AT_FDCWD, other.c_str(), times, 0));
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  FileContents::Identity read;
  ASSERT_TRUE(FileContents::ReadRegular(path.c_str(), data, size, read));
  EXPECT_EQ(1000000000005LL, read.ModifiedNanoseconds);
  EXPECT_EQ(12, read.Size);
  FileContents::Identity now;
  ASSERT_TRUE(FileContents::Identify(path.c_str(), now));
  EXPECT_TRUE(now == read);
  ASSERT_EQ(0, rename(other.c_str(), path.c_str()));
  ASSERT_TRUE(FileContents::Identify(path.c_str(), now));
  EXPECT_EQ(read.ModifiedNanoseconds, now.ModifiedNanoseconds);
  EXPECT_EQ(read.Size, now.Size);
  EXPECT_TRUE(now != read);
  ASSERT_EQ(0, mkfifo((tmp / "fifo").c_str(), 0644));
  EXPECT_FALSE(FileContents::Identify((tmp / "fifo").c_str(), now));
  EXPECT_FALSE(FileContents::Identify(tmp.Path.c_str(), now));
  EXPECT_FALSE(FileContents::Identify((tmp / "none").c_str(), now));
}

} // namespace

// Only a regular file is read: a FIFO without a writer, a folder and a
// device are refused at once.
TEST(FileContents, ReadRegular)
{
  sttest::TempDir tmp;
  {
    std::ofstream out(tmp / "data", std::ios::binary);
    out << "text";
  }
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  ASSERT_TRUE(FileContents::ReadRegular((tmp / "data").c_str(), data, size));
  EXPECT_EQ("text", std::string(data.get(), size));
  ASSERT_EQ(0, mkfifo((tmp / "fifo").c_str(), 0644));
  for (std::string path :
       { tmp / "fifo", tmp.Path, std::string("/dev/null") }) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(FileContents::ReadRegular(path.c_str(), data, size));
    EXPECT_EQ(EINVAL, errno);
  }
}
