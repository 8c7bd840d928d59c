// Removals: a file by its name, and a tree (TreeRemoval).
#include "SystemTools.h"

#include "TreeRemoval.h"

#include <cerrno>
#include <string>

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

bool SystemTools::RemoveADirectory(const char* source)
{
  TreeRemoval::Failure failure;
  return TreeRemoval::Remove(source, failure);
}

} // namespace plsys
