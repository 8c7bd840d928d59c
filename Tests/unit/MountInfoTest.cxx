#include "ostra/FileContents.h"
#include "ostra/MountInfo.h"

#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using plsys::MountInfo;

// The field is read only at the start of a line, and only with digits.
TEST(MountInfo, FdinfoMount)
{
  struct Case
  {
    const char* Text;
    bool Found;
    unsigned long long Id;
  } const cases[] = {
    { "pos:\t0\nflags:\t0100000\nmnt_id:\t29\nino:\t1234\n", true, 29 },
    { "mnt_id:\t7", true, 7 },
    { "pos:\t0\nflags:\t0100000\nino:\t1234\n", false, 0 },
    { "xmnt_id:\t5\n", false, 0 },
    { "mnt_id:\t\n", false, 0 },
    { "", false, 0 },
  };
  for (const Case& c : cases) {
    unsigned long long id = 0;
    EXPECT_EQ(c.Found, MountInfo::ParseFdinfoMount(c.Text, id)) << c.Text;
    EXPECT_EQ(c.Id, id) << c.Text;
  }
}

TEST(MountInfo, MountDevice)
{
  const std::string mountinfo =
    "22 1 0:21 / / rw,relatime shared:1 - btrfs /dev/sda2 rw\n"
    "36 22 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw\n"
    "361 22 0:63 / /tmp rw - tmpfs tmpfs rw";
  unsigned ma = 0;
  unsigned mi = 0;
  EXPECT_TRUE(MountInfo::ParseMountDevice(mountinfo, 36, ma, mi));
  EXPECT_EQ(98u, ma);
  EXPECT_EQ(0u, mi);
  EXPECT_TRUE(MountInfo::ParseMountDevice(mountinfo, 361, ma, mi));
  EXPECT_EQ(0u, ma);
  EXPECT_EQ(63u, mi);
  // 3 is no mount, though "36" begins with it.
  EXPECT_FALSE(MountInfo::ParseMountDevice(mountinfo, 3, ma, mi));
  EXPECT_FALSE(MountInfo::ParseMountDevice("", 22, ma, mi));
}

// A plain folder is no mount point and lies on its parent's mount, /proc
// on another; the mount of an open file is the one its fdinfo names; an
// entry that is gone cannot be told.
TEST(MountInfo, ThisSystem)
{
#if !defined(__linux__)
  GTEST_SKIP() << "mounts are read from /proc";
#endif
  sttest::TempDir tmp;
  ASSERT_EQ(0, mkdir((tmp / "sub").c_str(), 0755));
  int at = open(tmp.Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(at, 0);
  EXPECT_EQ(MountInfo::No, MountInfo::IsMountPoint(at, "sub"));
  EXPECT_EQ(MountInfo::CannotTell, MountInfo::IsMountPoint(at, "gone"));
  int sub = open((tmp / "sub").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(sub, 0);
  ASSERT_GE(proc, 0);
  EXPECT_TRUE(MountInfo::SameMount(sub, at));
  EXPECT_FALSE(MountInfo::SameMount(proc, at));
  EXPECT_FALSE(MountInfo::SameMount(-1, at));
  close(sub);
  close(proc);
  unsigned long long id = 0;
  unsigned long long listed = 0;
  EXPECT_TRUE(MountInfo::MountOf(at, id));
  std::string fdinfo;
  ASSERT_TRUE(plsys::FileContents::Read(
    ("/proc/self/fdinfo/" + std::to_string(at)).c_str(), fdinfo));
  EXPECT_TRUE(MountInfo::ParseFdinfoMount(fdinfo, listed));
  EXPECT_EQ(listed, id);
  unsigned ma = 0;
  unsigned mi = 0;
  EXPECT_TRUE(MountInfo::DeviceOf(id, ma, mi));
  close(at);
}

} // namespace
