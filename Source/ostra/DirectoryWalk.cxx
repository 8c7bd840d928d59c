#include "DirectoryWalk.h"

#include "MountInfo.h"
#include "SystemTools.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  int descriptor = open(root.c_str(), openFlags(followLink));
  return descriptor >= 0 && this->Open(descriptor, root);
}

bool DirectoryWalk::Open(int descriptor, const std::string& root)
{
  for (auto& frame : this->Frames) {
    closeFrame(*frame);
  }
  this->Frames.clear();
  this->FirstOpen = 1;
  this->Path = root;
  this->Name.clear();
  // The root is never reopened, so how it was reached does not matter.
  return this->Push(descriptor, false);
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
  return this->EnterBelow(followLink, false);
}

bool DirectoryWalk::EnterOnSameMount()
{
  return this->EnterBelow(false, true);
}

bool DirectoryWalk::EnterBelow(bool followLink, bool sameMount)
{
  if (this->Frames.empty()) {
    errno = EINVAL;
    return false;
  }
  int parent = this->Frames.back()->Descriptor;
  int descriptor = this->OpenBelow(parent, this->Name, followLink);
  if (descriptor < 0) {
    return false;
  }
  if (sameMount && !MountInfo::SameMount(descriptor, parent)) {
    close(descriptor);
    errno = EXDEV;
    return false;
  }
  return this->Push(descriptor, this->Kind == Directory::KindSymlink);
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

MountInfo::Answer DirectoryWalk::IsMountPoint() const
{
  return MountInfo::IsMountPoint(this->GetDescriptor(), this->Name.c_str());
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
