#include "DirectoryWalk.h"

#include "SystemTools.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The mount a name lies on, and whether it is the root of one.
#if defined(__linux__) && defined(STATX_MNT_ID) &&                            \
  defined(STATX_ATTR_MOUNT_ROOT)
#define PLSYS_HAVE_STATX 1
#else
#define PLSYS_HAVE_STATX 0
#endif
// The mount of an open file, in /proc/self/fdinfo.
#if defined(__linux__)
#define PLSYS_HAVE_FDINFO_MOUNT 1
#include <cstdio>
#include <cstdlib>
#include <cstring>
#else
#define PLSYS_HAVE_FDINFO_MOUNT 0
#endif

namespace plsys {

struct DirectoryWalkFrame
{
  std::string Name;         // of the entry in the parent; empty for the root
  bool ThroughLink = false; // entered through a symbolic link
  dev_t Device = 0;
  ino_t Inode = 0;
  int Descriptor = -1; // -1 while closed
  Directory Listing;
  unsigned long NextIndex = 0;           // of the next entry of Listing
  std::string::size_type PathLength = 0; // of the parent's path
};

namespace {

// Directory descriptors open at once, the root's included.
const std::size_t DescriptorBudget = 32;

int openFlags(bool followLink)
{
  return O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
}

bool outOfDescriptors()
{
  return errno == EMFILE || errno == ENFILE;
}

// Whether the descriptor is open on the frame's directory.
bool sameDirectory(int descriptor, DirectoryWalkFrame const& frame)
{
  struct stat st;
  return fstat(descriptor, &st) == 0 && st.st_dev == frame.Device &&
    st.st_ino == frame.Inode;
}

void closeFrame(DirectoryWalkFrame& frame)
{
  if (frame.Descriptor >= 0) {
    close(frame.Descriptor);
  }
  frame.Descriptor = -1;
}

// Where a name lies: its device and, where the system tells, its mount and
// whether it is the root of one.
struct MountPlace
{
  dev_t Device = 0;
  bool HasMountId = false;
  unsigned long long MountId = 0;
  bool MountRoot = false;
};

#if PLSYS_HAVE_FDINFO_MOUNT
// The "mnt_id:" line of the descriptor's fdinfo; false when it cannot be
// read (no /proc).
bool fdinfoMountId(int descriptor, unsigned long long& id)
{
  char path[64];
  snprintf(path, sizeof(path), "/proc/self/fdinfo/%d", descriptor);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  char text[1024];
  ssize_t n = read(fd, text, sizeof(text) - 1);
  close(fd);
  if (n <= 0) {
    return false;
  }
  text[n] = '\0';
  const char* line = strstr(text, "mnt_id:");
  if (!line) {
    return false;
  }
  char* end;
  id = strtoull(line + 7, &end, 10);
  return end != line + 7;
}

// The mount of the name, a link not followed, from an O_PATH descriptor.
bool mountIdOf(int at, const char* name, int flags, unsigned long long& id)
{
  if (flags & AT_EMPTY_PATH) {
    return fdinfoMountId(at, id);
  }
  int fd = openat(at, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  bool known = fdinfoMountId(fd, id);
  close(fd);
  return known;
}
#endif

bool placeOf(int at, const char* name, int flags, MountPlace& place)
{
  flags |= AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
#if PLSYS_HAVE_STATX
  struct statx sx;
  if (statx(at, name, flags, STATX_MNT_ID, &sx) == 0 &&
      (sx.stx_mask & STATX_MNT_ID)) {
    place.Device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    place.HasMountId = true;
    place.MountId = sx.stx_mnt_id;
    place.MountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
      (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return true;
  }
#endif
  // The call refused (a filter may answer EPERM), missing or too old to
  // give the mount: the device, and the mount from fdinfo where it can be
  // read.
  struct stat st;
  if (fstatat(at, name, &st, flags) != 0) {
    return false;
  }
  place.Device = st.st_dev;
#if PLSYS_HAVE_FDINFO_MOUNT
  place.HasMountId = mountIdOf(at, name, flags, place.MountId);
#endif
  return true;
}

} // namespace

DirectoryWalk::DirectoryWalk()
  : FirstOpen(1)
  , Kind(Directory::KindUnknown)
{
}

DirectoryWalk::~DirectoryWalk()
{
  for (auto& frame : this->Frames) {
    closeFrame(*frame);
  }
}

bool DirectoryWalk::Open(const std::string& root, bool followLink)
{
  for (auto& frame : this->Frames) {
    closeFrame(*frame);
  }
  this->Frames.clear();
  this->FirstOpen = 1;
  this->Path = root;
  this->Name.clear();
  int descriptor = open(root.c_str(), openFlags(followLink));
  return descriptor >= 0 && this->Push(descriptor, followLink);
}

DirectoryWalk::Step DirectoryWalk::Next()
{
  if (this->Frames.empty()) {
    return End;
  }
  std::size_t top = this->Frames.size() - 1;
  if (this->Frames[top]->Descriptor < 0 && !this->Reopen(top)) {
    int reason = errno;
    this->Pop();
    errno = reason;
    return Failed;
  }
  if (this->NextEntry()) {
    return Entry;
  }
  if (top == 0) {
    closeFrame(*this->Frames[0]);
    this->Frames.clear();
    this->Name.clear();
    return End;
  }
  // The parent is made ready while the child is open: its ".." leads there.
  if (this->Frames[top - 1]->Descriptor < 0 && !this->Reopen(top - 1)) {
    int reason = errno;
    this->Pop();
    this->Pop();
    errno = reason;
    return Failed;
  }
  this->Pop();
  return Leave;
}

bool DirectoryWalk::NextEntry()
{
  DirectoryWalkFrame& frame = *this->Frames.back();
  while (frame.NextIndex < frame.Listing.GetNumberOfFiles()) {
    unsigned long index = frame.NextIndex++;
    const char* name = frame.Listing.GetFile(index);
    if (Directory::IsDotOrDotDot(name)) {
      continue;
    }
    Directory::Kind kind = frame.Listing.GetFileKind(index);
    if (kind == Directory::KindUnknown) {
      struct stat st;
      if (fstatat(frame.Descriptor, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        continue; // gone since the listing
      }
      kind = S_ISDIR(st.st_mode) ? Directory::KindDirectory
        : S_ISLNK(st.st_mode)    ? Directory::KindSymlink
                                 : Directory::KindOther;
    }
    this->Name = name;
    this->Kind = kind;
    return true;
  }
  return false;
}

bool DirectoryWalk::Enter(bool followLink)
{
  if (this->Frames.empty()) {
    errno = EINVAL;
    return false;
  }
  int descriptor =
    this->OpenBelow(this->Frames.back()->Descriptor, this->Name, followLink);
  return descriptor >= 0 &&
    this->Push(descriptor, this->Kind == Directory::KindSymlink);
}

// Takes the descriptor, which is closed when the directory cannot be listed.
bool DirectoryWalk::Push(int descriptor, bool throughLink)
{
  std::unique_ptr<DirectoryWalkFrame> frame(new DirectoryWalkFrame);
  struct stat st;
  bool listed =
    fstat(descriptor, &st) == 0 && frame->Listing.LoadDescriptor(descriptor);
  if (!listed && outOfDescriptors() && this->ReleaseSpareDescriptors()) {
    listed = frame->Listing.LoadDescriptor(descriptor);
  }
  if (!listed) {
    int reason = errno;
    close(descriptor);
    errno = reason;
    return false;
  }
  frame->Name = this->Name;
  frame->ThroughLink = throughLink;
  frame->Device = st.st_dev;
  frame->Inode = st.st_ino;
  frame->Descriptor = descriptor;
  frame->PathLength = this->Path.size();
  if (!this->Frames.empty()) {
    this->Path = SystemTools::JoinFolderAndName(this->Path, this->Name);
  }
  this->Frames.push_back(std::move(frame));
  // The shallowest directories wait closed until the walk gets back.
  while (this->Frames.size() - this->FirstOpen + 1 > DescriptorBudget &&
         this->FirstOpen + 1 < this->Frames.size()) {
    closeFrame(*this->Frames[this->FirstOpen++]);
  }
  return true;
}

// Leaves the top directory: its entry becomes the current one.
void DirectoryWalk::Pop()
{
  DirectoryWalkFrame& frame = *this->Frames.back();
  closeFrame(frame);
  this->Name = frame.Name;
  this->Kind = frame.ThroughLink ? Directory::KindSymlink
                                 : Directory::KindDirectory;
  this->Path.resize(frame.PathLength);
  this->Frames.pop_back();
  // The root is never left this way, so one frame at least remains.
  if (this->FirstOpen > this->Frames.size()) {
    this->FirstOpen = this->Frames.size();
  }
}

// Opens a closed frame (never the root) again: through the ".." of its
// child when that was a real entry of it, else down from the root by the
// names; each step must come to the directory first entered.
bool DirectoryWalk::Reopen(std::size_t index)
{
  DirectoryWalkFrame& frame = *this->Frames[index];
  int descriptor = -1;
  if (index + 1 < this->Frames.size()) {
    DirectoryWalkFrame& child = *this->Frames[index + 1];
    if (!child.ThroughLink && child.Descriptor >= 0) {
      descriptor = this->OpenBelow(child.Descriptor, "..", false);
      if (descriptor >= 0 && !sameDirectory(descriptor, frame)) {
        close(descriptor);
        descriptor = -1;
      }
    }
  }
  int root = this->Frames[0]->Descriptor;
  int at = root;
  for (std::size_t i = 1; descriptor < 0 && i <= index; ++i) {
    DirectoryWalkFrame& step = *this->Frames[i];
    int next = this->OpenBelow(at, step.Name, step.ThroughLink);
    int reason = errno;
    if (next >= 0 && !sameDirectory(next, step)) {
      close(next);
      next = -1;
      reason = ENOENT; // moved away while the walk was below it
    }
    if (at != root) {
      close(at);
    }
    if (next < 0) {
      errno = reason;
      return false;
    }
    at = next;
    if (i == index) {
      descriptor = next;
    }
  }
  frame.Descriptor = descriptor;
  this->FirstOpen = index;
  return true;
}

// Closes every frame but the root and the top; false when none was open.
bool DirectoryWalk::ReleaseSpareDescriptors()
{
  bool released = false;
  while (this->FirstOpen + 1 < this->Frames.size()) {
    closeFrame(*this->Frames[this->FirstOpen++]);
    released = true;
  }
  return released;
}

int DirectoryWalk::OpenBelow(int parent, const std::string& name,
                             bool followLink)
{
  int descriptor = openat(parent, name.c_str(), openFlags(followLink));
  if (descriptor < 0 && outOfDescriptors() &&
      this->ReleaseSpareDescriptors()) {
    descriptor = openat(parent, name.c_str(), openFlags(followLink));
  }
  return descriptor;
}

const std::string& DirectoryWalk::GetName() const
{
  return this->Name;
}

std::string DirectoryWalk::GetPath() const
{
  return this->Name.empty()
    ? this->Path
    : SystemTools::JoinFolderAndName(this->Path, this->Name);
}

Directory::Kind DirectoryWalk::GetKind() const
{
  return this->Kind;
}

bool DirectoryWalk::IsDirectory() const
{
  if (this->Kind != Directory::KindSymlink) {
    return this->Kind == Directory::KindDirectory;
  }
  struct stat st;
  return fstatat(this->GetDescriptor(), this->Name.c_str(), &st, 0) == 0 &&
    S_ISDIR(st.st_mode);
}

bool DirectoryWalk::LeadsBack() const
{
  struct stat st;
  if (fstatat(this->GetDescriptor(), this->Name.c_str(), &st, 0) != 0) {
    return false;
  }
  for (auto const& frame : this->Frames) {
    if (frame->Device == st.st_dev && frame->Inode == st.st_ino) {
      return true;
    }
  }
  return false;
}

bool DirectoryWalk::IsMountPoint() const
{
  MountPlace here;
  MountPlace entry;
  int at = this->GetDescriptor();
  // What cannot be examined counts as mounted: it is kept, never entered.
  if (!placeOf(at, "", AT_EMPTY_PATH, here) ||
      !placeOf(at, this->Name.c_str(), 0, entry)) {
    return true;
  }
  // A folder bound from elsewhere on the same file system keeps the
  // device, and a btrfs subvolume has a device of its own on the same
  // mount: only the mount tells.
  if (entry.HasMountId && here.HasMountId) {
    return entry.MountRoot || entry.MountId != here.MountId;
  }
#if PLSYS_HAVE_FDINFO_MOUNT
  // A folder bound from the same file system keeps the device: without
  // the mounts nothing tells.
  return true;
#else
  return entry.Device != here.Device || entry.MountRoot;
#endif
}

int DirectoryWalk::GetDescriptor() const
{
  return this->Frames.empty() ? -1 : this->Frames.back()->Descriptor;
}

std::size_t DirectoryWalk::GetDepth() const
{
  return this->Frames.empty() ? 0 : this->Frames.size() - 1;
}

} // namespace plsys
