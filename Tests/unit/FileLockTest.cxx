#include "ostra/FileLock.h"

#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A child that takes the lock is no ancestor; this process is one of the
// holders Wait would never outlast.
TEST(FileLock, HolderAmongAncestors)
{
#if !defined(__linux__)
  GTEST_SKIP() << "holders are read from /proc";
#endif
  sttest::TempDir dir;
  plsys::FileLock own;
  ASSERT_EQ(plsys::FileLock::Acquired, own.TryLock(dir.Path.c_str()));
  plsys::FileLock second;
  ASSERT_EQ(plsys::FileLock::Busy, second.TryLock(dir.Path.c_str()));
  EXPECT_EQ(static_cast<long>(getpid()), second.GetHolderAmongAncestors());
  own.Release();

  int ready[2];
  int release[2];
  ASSERT_EQ(0, pipe(ready));
  ASSERT_EQ(0, pipe(release));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int fd = open(dir.Path.c_str(), O_RDONLY);
    char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    _exit(write(ready[1], &c, 1) == 1 && read(release[0], &c, 1) >= 0 ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(1, read(ready[0], &c, 1));
  ASSERT_EQ('y', c);
  plsys::FileLock third;
  EXPECT_EQ(plsys::FileLock::Busy, third.TryLock(dir.Path.c_str()));
  EXPECT_EQ(0, third.GetHolderAmongAncestors());
  EXPECT_EQ(1, write(release[1], "x", 1));
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(plsys::FileLock::Acquired, third.Wait());
  for (int fd : { ready[0], ready[1], release[0], release[1] }) {
    close(fd);
  }
}

// Holders are those of an flock lock on the same device and inode: a lock
// of another file system on the same inode number is no holder.
TEST(FileLock, HoldersMatchDeviceAndInode)
{
  const std::string locks =
    "1: FLOCK  ADVISORY  WRITE 100 fe:00:12 0 EOF\n"
    "2: FLOCK  ADVISORY  WRITE 101 00:2c:12 0 EOF\n"
    "2: -> FLOCK  ADVISORY  WRITE 102 00:2c:12 0 EOF\n"
    "3: POSIX  ADVISORY  WRITE 103 00:2c:12 0 EOF\n"
    "4: FLOCK  ADVISORY  WRITE 104 00:2c:13 0 EOF\n"
    "5: FLOCK  ADVISORY  WRITE 105 103:2c:12 0 EOF\n"
    "6: FLOCK  ADVISORY  WRITE 106 00:2c:12 0 EOF";
  EXPECT_EQ(std::vector<long>({ 101, 106 }),
            plsys::FileLock::HoldersIn(locks, 0, 0x2c, 12));
  EXPECT_EQ(std::vector<long>({ 100 }),
            plsys::FileLock::HoldersIn(locks, 0xfe, 0, 12));
  EXPECT_EQ(std::vector<long>({ 105 }),
            plsys::FileLock::HoldersIn(locks, 0x103, 0x2c, 12));
  EXPECT_TRUE(plsys::FileLock::HoldersIn(locks, 0, 0x2d, 12).empty());
  EXPECT_TRUE(plsys::FileLock::HoldersIn("", 0, 0x2c, 12).empty());
}

} // namespace
