// A tree goes through descriptors: every directory is opened relative to
// its parent, a link never followed, and judged once open.  An entry found
// gone (ENOENT) was taken by another removal of the same tree and counts
// as removed; whatever truly stays shows when its folder cannot go.
#include "TreeRemoval.h"

#include "DirectoryWalk.h"
#include "MountInfo.h"
#include "SystemTools.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plsys {

std::string TreeRemoval::Failure::Reason() const
{
  switch (this->Why) {
    case Root:
      return "it is the root of the file system";
    case UnknownMount:
      return "cannot tell whether it is a mount point";
    case SystemError:
      break;
  }
  return strerror(this->Error);
}

namespace {

typedef TreeRemoval::Failure Failure;

#ifdef O_PATH
const int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
const int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
const int TreeFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

bool sameFile(const struct stat& a, const struct stat& b)
{
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the entry name of the folder at (a directory with flags
// AT_REMOVEDIR); one already gone counts as removed.
bool removeAt(int at, const char* name, int flags)
{
  return unlinkat(at, name, flags) == 0 || errno == ENOENT;
}

// So that the entries of the open directory can go.
void addOwnerWrite(int descriptor, const struct stat& st)
{
  if (!(st.st_mode & S_IWUSR)) {
    fchmod(descriptor, (st.st_mode & 07777) | S_IWUSR);
  }
}

// An empty directory goes even when it cannot be listed; for one that is
// not empty the reason it could not be listed is told.
bool removeUnlisted(int at, const char* name, int reason)
{
  if (removeAt(at, name, AT_REMOVEDIR)) {
    return true;
  }
  if (errno == ENOTEMPTY || errno == EEXIST) {
    errno = reason;
  }
  return false;
}

// False, with the failure told and in errno.
bool fail(Failure& failure, Failure::Cause why, int error,
          const std::string& path)
{
  failure.Why = why;
  failure.Error = error;
  failure.Path = path;
  errno = error;
  return false;
}

// The entry a removal takes away at its end: the folder that holds it,
// open, and its name there.  A path whose last name is "." or "..", or
// that is "/", has no such entry: the folder is then -1.
class TopEntry
{
public:
  TopEntry() = default;
  TopEntry(const TopEntry&) = delete;
  TopEntry& operator=(const TopEntry&) = delete;
  ~TopEntry()
  {
    if (this->Folder >= 0) {
      close(this->Folder);
    }
  }

  // False, with the reason in errno, when the folder cannot be opened.
  bool Open(const std::string& entry)
  {
    std::string::size_type slash = entry.rfind('/');
    this->Name = slash == std::string::npos ? entry : entry.substr(slash + 1);
    if (this->Name.empty() || this->Name == "." || this->Name == "..") {
      return true;
    }
    std::string folder = slash == std::string::npos ? "."
      : slash == 0                                  ? "/"
                                                    : entry.substr(0, slash);
    this->Folder = open(folder.c_str(), FolderFlags);
    return this->Folder >= 0;
  }

  int Folder = -1;
  std::string Name;
};

// A folder that stays because of what may be mounted there.
struct KeptFolder
{
  std::string Path;
  bool Unknown; // nothing told whether it is a mount point
};

// The emptying of one open directory.  The root of the file system is
// refused in every directory it enters, and a mount is kept, not entered.
class Emptying
{
public:
  Emptying(const struct stat& root, Failure& failure)
    : Root(root)
    , Report(failure)
  {
  }

  // Starts at the directory open as descriptor, which it takes; path
  // names it.  False, with the reason in errno, when it cannot be listed.
  bool Open(int descriptor, const struct stat& st, const std::string& path);
  // Removes what lies below it.  False, with the failure told, when
  // something stays.
  bool Empty();
  // What stays because of a mount below, after Empty; null when nothing.
  const KeptFolder* FirstKept() const
  {
    return this->Kept.empty() ? nullptr : &this->Kept.front();
  }

private:
  bool RemoveEntry(DirectoryWalk::Step step);
  bool LeaveDirectory();
  bool EnterDirectory();
  bool Keep(bool unknown);
  bool HoldsKept(const std::string& path) const;

  const struct stat& Root;
  Failure& Report;
  DirectoryWalk Walk;
  std::vector<KeptFolder> Kept;
};

bool Emptying::Open(int descriptor, const struct stat& st,
                    const std::string& path)
{
  if (!this->Walk.Open(descriptor, path)) {
    return false;
  }
  addOwnerWrite(this->Walk.GetDescriptor(), st);
  return true;
}

bool Emptying::Empty()
{
  for (;;) {
    DirectoryWalk::Step step = this->Walk.Next();
    if (step == DirectoryWalk::End) {
      return true;
    }
    if (step == DirectoryWalk::Failed || !this->RemoveEntry(step)) {
      int reason = errno;
      if (this->Report.Why == Failure::Root) {
        return false;
      }
      return fail(this->Report, Failure::SystemError, reason,
                  this->Walk.GetPath());
    }
  }
}

// Whether one of the kept paths lies below path; both are paths of one
// walk, which joins names to one root, so their text tells.
bool Emptying::HoldsKept(const std::string& path) const
{
  for (const KeptFolder& k : this->Kept) {
    if (SystemTools::RelatePath(k.Path, path, SystemTools::Textual) ==
        SystemTools::PathBelowFolder) {
      return true;
    }
  }
  return false;
}

// Removes the walk's current entry, or enters it when it is a directory;
// false, with the reason in errno, when it stays.  A mount point stays
// with what is mounted there, and so do the directories above it: they
// are kept, and the removal goes on.
bool Emptying::RemoveEntry(DirectoryWalk::Step step)
{
  if (step == DirectoryWalk::Leave) {
    return this->LeaveDirectory();
  }
  int at = this->Walk.GetDescriptor();
  const char* name = this->Walk.GetName().c_str();
  if (this->Walk.GetKind() != Directory::KindDirectory) {
    if (removeAt(at, name, 0)) {
      return true;
    }
    // A file mounted over this one is kept as such.
    return errno == EBUSY && this->Keep(false);
  }
  switch (this->Walk.IsMountPoint()) {
    case MountInfo::No:
      return this->EnterDirectory();
    case MountInfo::Yes:
      return this->Keep(false);
    case MountInfo::CannotTell:
      break;
  }
  return this->Keep(true);
}

// The directory just emptied goes, unless a kept one lies below it.
bool Emptying::LeaveDirectory()
{
  if (removeAt(this->Walk.GetDescriptor(), this->Walk.GetName().c_str(),
               AT_REMOVEDIR)) {
    return true;
  }
  int reason = errno;
  bool holdsKept = (reason == ENOTEMPTY || reason == EEXIST) &&
    this->HoldsKept(this->Walk.GetPath());
  errno = reason;
  return holdsKept;
}

bool Emptying::EnterDirectory()
{
  int at = this->Walk.GetDescriptor();
  std::string name = this->Walk.GetName();
  // A directory above mounted below would be emptied from here.
  if (this->Walk.LeadsBack()) {
    errno = ELOOP;
    return false;
  }
  // A mount made since the test above shows on the folder opened.
  if (!this->Walk.EnterOnSameMount()) {
    return errno == EXDEV ? this->Keep(false)
                          : removeUnlisted(at, name.c_str(), errno);
  }
  struct stat st;
  if (fstat(this->Walk.GetDescriptor(), &st) != 0) {
    return false;
  }
  if (sameFile(st, this->Root)) {
    return fail(this->Report, Failure::Root, EPERM, this->Walk.GetPath());
  }
  addOwnerWrite(this->Walk.GetDescriptor(), st);
  return true;
}

// Keeps the current entry, which may be a mount point; always true.
bool Emptying::Keep(bool unknown)
{
  this->Kept.push_back({ this->Walk.GetPath(), unknown });
  return true;
}

// The source that is no directory, or cannot be opened as one: a link
// goes as a link; an empty directory that cannot be listed goes too.
bool removeUnopened(const TopEntry& top, const std::string& entry,
                    Failure& failure)
{
  int reason = errno;
  struct stat st;
  bool removed;
  if (top.Folder >= 0 &&
      fstatat(top.Folder, top.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(st.st_mode)) {
    removed = removeAt(top.Folder, top.Name.c_str(), 0);
  } else if (top.Folder >= 0) {
    removed = removeUnlisted(top.Folder, top.Name.c_str(), reason);
  } else {
    removed = removeUnlisted(AT_FDCWD, entry.c_str(), reason);
  }
  int why = errno;
  return removed || fail(failure, Failure::SystemError, why, failure.Path);
}

// Removes the emptied source, judged: from the folder that held it, and
// only while the name there still names the directory that was emptied.
bool removeTop(const TopEntry& top, const std::string& entry,
               const struct stat& emptied)
{
  if (top.Folder < 0) {
    // The system removes no directory by a last name of "." or "..", nor
    // "/", whatever the path before it leads to.
    return removeAt(AT_FDCWD, entry.c_str(), AT_REMOVEDIR);
  }
  struct stat st;
  if (fstatat(top.Folder, top.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT;
  }
  if (!sameFile(st, emptied)) {
    errno = ENOENT; // moved away while it was emptied
    return false;
  }
  return removeAt(top.Folder, top.Name.c_str(), AT_REMOVEDIR);
}

} // namespace

bool TreeRemoval::Remove(const char* source, Failure& failure)
{
  failure = Failure();
  failure.Path = source;
  if (SystemTools::IsFileSystemRoot(source)) {
    return fail(failure, Failure::Root, EPERM, source);
  }
  struct stat root;
  std::string entry = SystemTools::GetEntryPath(source);
  TopEntry top;
  if (stat("/", &root) != 0 || !top.Open(entry)) {
    int reason = errno;
    return reason == ENOENT ||
      fail(failure, Failure::SystemError, reason, source);
  }
  // The name is opened once; what it led to is what is judged and walked.
  int descriptor = top.Folder >= 0
    ? openat(top.Folder, top.Name.c_str(), TreeFlags | O_NOFOLLOW)
    : open(entry.c_str(), TreeFlags);
  if (descriptor < 0) {
    return removeUnopened(top, entry, failure);
  }
  struct stat st;
  if (fstat(descriptor, &st) != 0) {
    int reason = errno;
    close(descriptor);
    return fail(failure, Failure::SystemError, reason, source);
  }
  if (sameFile(st, root)) {
    close(descriptor);
    return fail(failure, Failure::Root, EPERM, source);
  }
  Emptying removal(root, failure);
  if (!removal.Open(descriptor, st, entry)) {
    return removeUnopened(top, entry, failure);
  }
  if (!removal.Empty()) {
    return false;
  }
  // A source that is a mount point itself stays, with EBUSY.
  if (removeTop(top, entry, st)) {
    return true;
  }
  int reason = errno;
  const KeptFolder* kept = removal.FirstKept();
  if (kept && (reason == ENOTEMPTY || reason == EEXIST)) {
    return fail(failure,
                kept->Unknown ? Failure::UnknownMount : Failure::SystemError,
                EBUSY, kept->Path);
  }
  return fail(failure, Failure::SystemError, reason, source);
}

} // namespace plsys
