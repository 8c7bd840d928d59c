#include "MountInfo.h"

#include "FileContents.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The mount a name lies on, and whether it is the root of one.
#if defined(__linux__) && defined(STATX_MNT_ID) &&                           \
  defined(STATX_ATTR_MOUNT_ROOT)
#define PLSYS_HAVE_STATX 1
#else
#define PLSYS_HAVE_STATX 0
#endif
// The mount of an open file, in /proc/self/fdinfo.
#if defined(__linux__)
#define PLSYS_HAVE_FDINFO_MOUNT 1
#else
#define PLSYS_HAVE_FDINFO_MOUNT 0
#endif

namespace plsys {

namespace {

// Where a name lies: its device and, where the system tells, its mount and
// whether it is the root of one.
struct MountPlace
{
  dev_t Device = 0;
  bool HasMountId = false;
  unsigned long long MountId = 0;
  bool MountRoot = false;
};

#if PLSYS_HAVE_STATX
// The empty name stands for at itself.
bool statxPlace(int at, const char* name, MountPlace& place)
{
  int flags =
    AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
  struct statx sx;
  if (statx(at, name, flags, STATX_MNT_ID, &sx) != 0 ||
      !(sx.stx_mask & STATX_MNT_ID)) {
    return false;
  }
  place.Device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  place.HasMountId = true;
  place.MountId = sx.stx_mnt_id;
  place.MountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
    (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
  return true;
}
#endif

#if PLSYS_HAVE_FDINFO_MOUNT
bool fdinfoMount(int descriptor, unsigned long long& id)
{
  std::string fdinfo;
  return FileContents::Read(
           ("/proc/self/fdinfo/" + std::to_string(descriptor)).c_str(),
           fdinfo) &&
    MountInfo::ParseFdinfoMount(fdinfo, id);
}
#endif

// The empty name stands for at itself.
bool placeOf(int at, const char* name, MountPlace& place)
{
#if PLSYS_HAVE_STATX
  if (statxPlace(at, name, place)) {
    return true;
  }
#endif
  // The call refused (a filter may answer EPERM), missing or too old to
  // give the mount: the device, and the mount from fdinfo where it can be
  // read.
  int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
  struct stat st;
  if ((*name ? fstatat(at, name, &st, flags) : fstat(at, &st)) != 0) {
    return false;
  }
  place.Device = st.st_dev;
#if PLSYS_HAVE_FDINFO_MOUNT
  if (!*name) {
    place.HasMountId = fdinfoMount(at, place.MountId);
  } else {
    int fd = openat(at, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      place.HasMountId = fdinfoMount(fd, place.MountId);
      close(fd);
    }
  }
#endif
  return true;
}

} // namespace

MountInfo::Answer MountInfo::IsMountPoint(int at, const char* name)
{
  MountPlace here;
  MountPlace entry;
  if (!placeOf(at, "", here) || !placeOf(at, name, entry)) {
    return CannotTell;
  }
  // A folder bound from elsewhere on the same file system keeps the
  // device, and a btrfs subvolume has a device of its own on the same
  // mount: only the mount tells.
  if (entry.HasMountId && here.HasMountId) {
    return entry.MountRoot || entry.MountId != here.MountId ? Yes : No;
  }
#if PLSYS_HAVE_FDINFO_MOUNT
  // A folder bound from the same file system keeps the device: without
  // the mounts nothing tells.
  return CannotTell;
#else
  return entry.Device != here.Device || entry.MountRoot ? Yes : No;
#endif
}

bool MountInfo::SameMount(int first, int second)
{
  MountPlace a;
  MountPlace b;
  if (!placeOf(first, "", a) || !placeOf(second, "", b)) {
    return false;
  }
  return a.HasMountId && b.HasMountId ? a.MountId == b.MountId
                                      : a.Device == b.Device;
}

bool MountInfo::MountOf(int descriptor, unsigned long long& id)
{
  MountPlace place;
  if (!placeOf(descriptor, "", place) || !place.HasMountId) {
    return false;
  }
  id = place.MountId;
  return true;
}

bool MountInfo::DeviceOf(unsigned long long id, unsigned& devMajor,
                         unsigned& devMinor)
{
  std::string mountinfo;
  return FileContents::Read("/proc/self/mountinfo", mountinfo) &&
    ParseMountDevice(mountinfo, id, devMajor, devMinor);
}

bool MountInfo::ParseFdinfoMount(const std::string& fdinfo,
                                 unsigned long long& id)
{
  static const char field[] = "mnt_id:";
  for (std::size_t pos = 0; pos < fdinfo.size();) {
    std::size_t eol = fdinfo.find('\n', pos);
    if (fdinfo.compare(pos, sizeof(field) - 1, field) == 0) {
      const char* digits = fdinfo.c_str() + pos + sizeof(field) - 1;
      digits += strspn(digits, " \t");
      if (!isdigit(static_cast<unsigned char>(*digits))) {
        return false;
      }
      id = strtoull(digits, nullptr, 10);
      return true;
    }
    pos = eol == std::string::npos ? fdinfo.size() : eol + 1;
  }
  return false;
}

bool MountInfo::ParseMountDevice(const std::string& mountinfo,
                                 unsigned long long id, unsigned& devMajor,
                                 unsigned& devMinor)
{
  for (std::size_t pos = 0; pos < mountinfo.size();) {
    std::size_t eol = mountinfo.find('\n', pos);
    std::string line = mountinfo.substr(pos, eol - pos);
    pos = eol == std::string::npos ? mountinfo.size() : eol + 1;
    // "36 35 98:0 /mnt1 /mnt2 rw ..."; the device numbers are decimal.
    unsigned long long mount;
    unsigned ma;
    unsigned mi;
    if (sscanf(line.c_str(), "%llu %*u %u:%u", &mount, &ma, &mi) == 3 &&
        mount == id) {
      devMajor = ma;
      devMinor = mi;
      return true;
    }
  }
  return false;
}

} // namespace plsys
