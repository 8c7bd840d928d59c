/*
 * Checks the file streams and SystemTools::OpenForReading against real files, a FIFO, a device and
 * a directory. The tests write through one stream, close it by leaving its scope, and read the
 * result back through another, so the text is flushed before it is compared. Descriptor flags are
 * looked up in /proc/self/fd or with fcntl, because a stream does not show them.
 */
#include "ostra/FileStream.h"

#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using plsys::SystemTools;
using sttest::TempDir;

namespace {

std::string Slurp(const std::string& path)
{
  plsys::ifstream in(path);
  std::string all;
  // The delimiter is NUL, which the test texts do not contain, so one call reads to the end and
  // keeps the newlines. A file that cannot be opened gives an empty string.
  std::getline(in, all, '\0');
  return all;
}

// The descriptors of this process open on path, and whether each is
// closed at exec: "c" or "o" per descriptor.
std::string OpenOn(const std::string& path)
{
  std::string marks;
  DIR* d = opendir("/proc/self/fd");
  while (struct dirent* e = d ? readdir(d) : nullptr) {
    char target[4096];
    std::string link = std::string("/proc/self/fd/") + e->d_name;
    ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
    // readlink adds no terminating NUL, so the length must come from n. The entries "." and ".."
    // are not links; they give -1 and are passed over.
    if (n > 0 && std::string(target, static_cast<size_t>(n)) == path) {
      int flags = fcntl(atoi(e->d_name), F_GETFD);
      marks += flags >= 0 && (flags & FD_CLOEXEC) ? "c" : "o";
    }
  }
  if (d) {
    closedir(d);
  }
  return marks;
}

} // namespace

TEST(FileStream, OpensInTheModesOfTheStandardStreams)
{
  TempDir tmp;
  std::string f = tmp / "f.txt";
  {
    plsys::ofstream out(f);
    ASSERT_TRUE(out.is_open());
    out << "one\n";
  }
  {
    plsys::ofstream out(f, std::ios::app);
    out << "two\n";
  }
  EXPECT_EQ(Slurp(f), "one\ntwo\n");
  {
    // In and out together neither truncate nor create.
    plsys::fstream both(f, std::ios::in | std::ios::out);
    ASSERT_TRUE(both.is_open());
    // Position 1 is the "n" of "one", so a single byte changes and the rest shows that nothing was
    // truncated.
    both.seekp(1);
    both.put('N');
  }
  EXPECT_EQ(Slurp(f), "oNe\ntwo\n");
  plsys::fstream none(tmp / "none", std::ios::in | std::ios::out);
  EXPECT_FALSE(none.is_open());
  EXPECT_TRUE(none.fail());
  {
    // Output with ate still truncates, so only "x" remains; app is what keeps the old text.
    plsys::ofstream out(f, std::ios::out | std::ios::ate);
    out << "x";
  }
  EXPECT_EQ(Slurp(f), "x");
  // Opening an open stream fails; once closed it opens again.
  plsys::ifstream in(f);
  in.open(f);
  EXPECT_TRUE(in.fail());
  in.close();
  in.open(f);
  EXPECT_TRUE(in.good());
  errno = 0;
  plsys::ifstream missing(tmp / "missing");
  EXPECT_FALSE(missing);
  EXPECT_EQ(errno, ENOENT);
}

TEST(FileStream, NoProgramStartedInheritsTheFile)
{
  TempDir tmp;
  std::string f = tmp / "f.txt";
  plsys::ofstream out(f);
  plsys::ifstream in(f);
  plsys::fstream both(f, std::ios::in | std::ios::out);
  ASSERT_TRUE(out && in && both);
  // One mark for each of the three streams; an "o" would be a descriptor that stays open in a
  // started program.
  EXPECT_EQ(OpenOn(f), "ccc");
}

TEST(FileStream, ReadersWaitForNoWriterAndTakeTheKindsAsked)
{
  TempDir tmp;
  std::string fifo = tmp / "fifo";
  std::string file = tmp / "file";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  {
    plsys::ofstream out(file);
    out << "data";
  }
  // A hang here fails the whole run instead.
  alarm(20);
  plsys::ifstream pipe(fifo);
  EXPECT_TRUE(pipe.is_open());
  // A FIFO that no writer has open reads as end of file at once.
  EXPECT_EQ(pipe.get(), EOF);
  const struct
  {
    const std::string Path;
    SystemTools::ReadableKinds Kinds;
    int Errno; // 0: opens
  } cases[] = {
    { fifo, SystemTools::ReadAnyFile, 0 },
    { fifo, SystemTools::ReadRegularOrDevice, ENXIO },
    { fifo, SystemTools::ReadRegularOnly, ENXIO },
    { "/dev/null", SystemTools::ReadRegularOrDevice, 0 },
    { "/dev/null", SystemTools::ReadRegularOnly, ENXIO },
    { tmp.Path, SystemTools::ReadRegularOrDevice, EISDIR },
    { file, SystemTools::ReadRegularOnly, 0 },
  };
  for (const auto& c : cases) {
    errno = 0;
    int fd = SystemTools::OpenForReading(c.Path.c_str(), c.Kinds);
    EXPECT_EQ(fd >= 0, c.Errno == 0) << c.Path << " " << c.Kinds;
    if (fd >= 0) {
      // The descriptor comes back in blocking mode, so later reads wait for data as usual.
      EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << c.Path;
      EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC) << c.Path;
      close(fd);
    } else {
      EXPECT_EQ(errno, c.Errno) << c.Path << " " << c.Kinds;
    }
  }
  // A pending alarm would end the process during some later test.
  alarm(0);
}
