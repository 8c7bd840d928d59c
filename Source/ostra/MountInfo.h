#ifndef plsys_MountInfo_h
#define plsys_MountInfo_h

#include <string>

namespace plsys {

// What the system tells of mounts: the mount that holds an open file
// (statx, else /proc/self/fdinfo where statx is refused or too old), the
// device of a mount (/proc/self/mountinfo), and whether a name is a mount
// point.  The one reader of those files.
class MountInfo
{
public:
  enum Answer
  {
    No,
    Yes,
    CannotTell // the entry cannot be examined, or the system tells no mounts
  };

  // Whether the entry name of the open directory at, a link not followed,
  // lies on another mount than at: another file system, or a folder
  // mounted there from elsewhere on the same one; not a btrfs subvolume,
  // which has a device of its own on the same mount.
  static Answer IsMountPoint(int at, const char* name);

  // Whether two open files lie on one mount: their mount ids where the
  // system tells both, else their devices; false when either cannot be
  // examined.
  static bool SameMount(int first, int second);

  // The id of the mount that holds the open file, as mountinfo numbers
  // it; false when the system does not tell it.
  static bool MountOf(int descriptor, unsigned long long& id);

  // The device of the file system mounted as id, as mountinfo lists it;
  // false when it is not listed or cannot be read.
  static bool DeviceOf(unsigned long long id, unsigned& devMajor,
                       unsigned& devMinor);

  // The "mnt_id:" field of the text of an fdinfo file; false when it has
  // none.
  static bool ParseFdinfoMount(const std::string& fdinfo,
                               unsigned long long& id);
  // The device of mount id in the text of a mountinfo file; false when no
  // line lists it.
  static bool ParseMountDevice(const std::string& mountinfo,
                               unsigned long long id, unsigned& devMajor,
                               unsigned& devMinor);
};

} // namespace plsys

#endif
