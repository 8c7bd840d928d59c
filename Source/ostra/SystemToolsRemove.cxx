// Removals: a file by its name, and a tree through descriptors, judged by
// the directories it opens rather than by the names that led there.
#include "SystemTools.h"

#include "DirectoryWalk.h"
#include "MountInfo.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plsys {

bool SystemTools::IsFileSystemRoot(const std::string& path)
{
  std::string entry = SystemTools::GetEntryPath(path);
  struct stat st;
  bool exists = lstat(entry.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    return false;
  }
  if (SystemTools::RelatePath(entry, "/", Physical) == PathIsFolder) {
    return true;
  }
  // A folder bound from the root is the root under another name.
  struct stat root;
  return exists && stat("/", &root) == 0 && st.st_dev == root.st_dev &&
    st.st_ino == root.st_ino;
}

bool SystemTools::RemoveFile(const char* source)
{
  if (unlink(source) == 0) {
    return true;
  }
  // unlink never takes a directory, so the root shows only as a failure,
  // told as the refusal; a missing name is never the root.
  if (errno != ENOENT && errno != ENOTDIR &&
      SystemTools::IsFileSystemRoot(source)) {
    errno = EPERM;
  }
  return false;
}

bool SystemTools::RemoveEmptyDirectory(const char* path)
{
  struct stat st;
  return lstat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
    !SystemTools::IsFileSystemRoot(path) && rmdir(path) == 0;
}

std::string SystemTools::RemoveFailure::Reason() const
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

typedef SystemTools::RemoveFailure RemoveFailure;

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
  if (unlinkat(at, name, AT_REMOVEDIR) == 0) {
    return true;
  }
  if (errno == ENOTEMPTY || errno == EEXIST) {
    errno = reason;
  }
  return false;
}

// False, with the failure told and in errno.
bool fail(RemoveFailure& failure, RemoveFailure::Cause why, int error,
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

// The removal of what lies below one open directory.  Every directory it
// enters is opened relative to its parent, a link never followed, and is
// judged once open: the root of the file system is refused there.
class TreeRemoval
{
public:
  TreeRemoval(const struct stat& root, RemoveFailure& failure)
    : Root(root)
    , Failure(failure)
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
  bool EnterDirectory();
  bool HoldsKept(const std::string& path) const;

  const struct stat& Root;
  RemoveFailure& Failure;
  DirectoryWalk Walk;
  std::vector<KeptFolder> Kept;
};

bool TreeRemoval::Open(int descriptor, const struct stat& st,
                       const std::string& path)
{
  if (!this->Walk.Open(descriptor, path)) {
    return false;
  }
  addOwnerWrite(this->Walk.GetDescriptor(), st);
  return true;
}

bool TreeRemoval::Empty()
{
  for (;;) {
    DirectoryWalk::Step step = this->Walk.Next();
    if (step == DirectoryWalk::End) {
      return true;
    }
    if (step == DirectoryWalk::Failed || !this->RemoveEntry(step)) {
      int reason = errno;
      if (this->Failure.Why == RemoveFailure::Root) {
        return false;
      }
      return fail(this->Failure, RemoveFailure::SystemError, reason,
                  this->Walk.GetPath());
    }
  }
}

// Whether one of the kept paths lies below path; both are paths of one
// walk, which joins names to one root, so their text tells.
bool TreeRemoval::HoldsKept(const std::string& path) const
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
bool TreeRemoval::RemoveEntry(DirectoryWalk::Step step)
{
  int at = this->Walk.GetDescriptor();
  const char* name = this->Walk.GetName().c_str();
  if (step == DirectoryWalk::Leave) {
    if (unlinkat(at, name, AT_REMOVEDIR) == 0) {
      return true;
    }
    int reason = errno;
    bool holdsKept = (reason == ENOTEMPTY || reason == EEXIST) &&
      this->HoldsKept(this->Walk.GetPath());
    errno = reason;
    return holdsKept;
  }
  MountInfo::Answer mount = MountInfo::No;
  if (this->Walk.GetKind() != Directory::KindDirectory) {
    if (unlinkat(at, name, 0) == 0) {
      return true;
    }
    if (errno != EBUSY) {
      return false; // a file mounted over this one is kept as such
    }
    mount = MountInfo::Yes;
  } else {
    mount = this->Walk.IsMountPoint();
    if (mount == MountInfo::No) {
      return this->EnterDirectory();
    }
  }
  this->Kept.push_back(
    { this->Walk.GetPath(), mount == MountInfo::CannotTell });
  return true;
}

bool TreeRemoval::EnterDirectory()
{
  int at = this->Walk.GetDescriptor();
  std::string name = this->Walk.GetName();
  // A directory above mounted below would be emptied from here.
  if (this->Walk.LeadsBack()) {
    errno = ELOOP;
    return false;
  }
  if (!this->Walk.Enter(false)) {
    return removeUnlisted(at, name.c_str(), errno);
  }
  struct stat st;
  if (fstat(this->Walk.GetDescriptor(), &st) != 0) {
    return false;
  }
  if (sameFile(st, this->Root)) {
    return fail(this->Failure, RemoveFailure::Root, EPERM,
                this->Walk.GetPath());
  }
  addOwnerWrite(this->Walk.GetDescriptor(), st);
  return true;
}

// The source that is no directory, or cannot be opened as one: a link
// goes as a link; an empty directory that cannot be listed goes too.
bool removeUnopened(const TopEntry& top, const std::string& entry,
                    RemoveFailure& failure)
{
  int reason = errno;
  struct stat st;
  bool removed;
  if (top.Folder >= 0 &&
      fstatat(top.Folder, top.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(st.st_mode)) {
    removed = unlinkat(top.Folder, top.Name.c_str(), 0) == 0;
  } else if (top.Folder >= 0) {
    removed = removeUnlisted(top.Folder, top.Name.c_str(), reason);
  } else {
    removed = removeUnlisted(AT_FDCWD, entry.c_str(), reason);
  }
  int why = errno;
  return removed ||
    fail(failure, RemoveFailure::SystemError, why, failure.Path);
}

// Removes the emptied source, judged: from the folder that held it, and
// only while the name there still names the directory that was emptied.
bool removeTop(const TopEntry& top, const std::string& entry,
               const struct stat& emptied)
{
  if (top.Folder < 0) {
    // The system removes no directory by a last name of "." or "..", nor
    // "/", whatever the path before it leads to.
    return unlinkat(AT_FDCWD, entry.c_str(), AT_REMOVEDIR) == 0;
  }
  struct stat st;
  if (fstatat(top.Folder, top.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return false;
  }
  if (!sameFile(st, emptied)) {
    errno = ENOENT; // moved away while it was emptied
    return false;
  }
  return unlinkat(top.Folder, top.Name.c_str(), AT_REMOVEDIR) == 0;
}

} // namespace

bool SystemTools::RemoveADirectory(const char* source)
{
  RemoveFailure failure;
  return SystemTools::RemoveADirectory(source, failure);
}

bool SystemTools::RemoveADirectory(const char* source, RemoveFailure& failure)
{
  failure = RemoveFailure();
  failure.Path = source;
  if (SystemTools::IsFileSystemRoot(source)) {
    return fail(failure, RemoveFailure::Root, EPERM, source);
  }
  struct stat root;
  std::string entry = SystemTools::GetEntryPath(source);
  TopEntry top;
  if (stat("/", &root) != 0 || !top.Open(entry)) {
    int reason = errno;
    return fail(failure, RemoveFailure::SystemError, reason, source);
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
    return fail(failure, RemoveFailure::SystemError, reason, source);
  }
  if (sameFile(st, root)) {
    close(descriptor);
    return fail(failure, RemoveFailure::Root, EPERM, source);
  }
  TreeRemoval removal(root, failure);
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
                kept->Unknown ? RemoveFailure::UnknownMount
                              : RemoveFailure::SystemError,
                EBUSY, kept->Path);
  }
  return fail(failure, RemoveFailure::SystemError, reason, source);
}

} // namespace plsys
