#include "Directory.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace plsys {

struct DirectoryListing
{
  // In the order readdir returned them; neither sorted nor filtered.
  std::vector<std::string> entryNames;
  // One per name.
  std::vector<Directory::Kind> entryKinds;
  std::string listedPath;
};

namespace {

Directory::Kind KindOf(struct dirent const* e)
{
#ifdef _DIRENT_HAVE_D_TYPE
  switch (e->d_type) {
    case DT_UNKNOWN:
      return Directory::KindUnknown;
    case DT_DIR:
      return Directory::KindDirectory;
    case DT_LNK:
      return Directory::KindSymlink;
    default:
      return Directory::KindOther;
  }
#else
  (void)e;
  return Directory::KindUnknown;
#endif
}

// Reads the stream to its end and closes it; false, with the reason in
// errno, when reading failed.
bool readAll(DIR* d, DirectoryListing& listing)
{
  // On 64-bit hosts and with large-file builds readdir is the large-file form.
  errno = 0;
  while (struct dirent* e = readdir(d)) {
    listing.entryNames.push_back(e->d_name);
    listing.entryKinds.push_back(KindOf(e));
  }
  int reason = errno;
  closedir(d);
  errno = reason;
  return reason == 0;
}

} // namespace

Directory::Directory()
  : Internal(new DirectoryListing)
{
}

Directory::~Directory() = default;

bool Directory::Load(const char* dir)
{
  this->Clear();
  if (!dir) {
    return false;
  }
  DIR* d = opendir(dir);
  if (!d) {
    return false;
  }
  readAll(d, *this->Internal);
  this->Internal->listedPath = dir;
  return true;
}

bool Directory::LoadDescriptor(int descriptor)
{
  this->Clear();
  // The stream takes a descriptor of its own, which sets out from the
  // first entry.
  int own = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    return false;
  }
  DIR* d = fdopendir(own);
  if (!d) {
    int reason = errno;
    close(own);
    errno = reason;
    return false;
  }
  rewinddir(d);
  return readAll(d, *this->Internal);
}

unsigned long Directory::GetNumberOfFiles() const
{
  return static_cast<unsigned long>(this->Internal->entryNames.size());
}

const char* Directory::GetFile(unsigned long index) const
{
  if (index >= this->Internal->entryNames.size()) {
    return nullptr;
  }
  return this->Internal->entryNames[index].c_str();
}

Directory::Kind Directory::GetFileKind(unsigned long index) const
{
  if (index >= this->Internal->entryKinds.size()) {
    return KindUnknown;
  }
  return this->Internal->entryKinds[index];
}

const char* Directory::GetPath() const
{
  return this->Internal->listedPath.c_str();
}

void Directory::Clear()
{
  this->Internal->listedPath.clear();
  this->Internal->entryNames.clear();
  this->Internal->entryKinds.clear();
}

bool Directory::IsDotOrDotDot(const char* name)
{
  return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

unsigned long Directory::GetNumberOfFilesInDirectory(const char* dir)
{
  if (!dir) {
    return 0;
  }
  DIR* d = opendir(dir);
  if (!d) {
    return 0;
  }
  unsigned long count = 0;
  while (readdir(d)) {
    ++count;
  }
  closedir(d);
  return count;
}

bool Directory::ReadNames(const char* dir, std::string& names)
{
  names.clear();
  DIR* d = opendir(dir);
  if (!d) {
    return false;
  }
  // Room doubled as it fills, the names copied in without a check each.
  std::size_t used = 0;
  names.resize(16384);
  errno = 0;
  while (struct dirent* e = readdir(d)) {
    std::size_t n = strlen(e->d_name) + 1;
    if (used + n > names.size()) {
      names.resize(names.size() * 2 + n);
    }
    memcpy(&names[used], e->d_name, n);
    used += n;
  }
  names.resize(used);
  int reason = errno;
  closedir(d);
  errno = reason;
  return reason == 0;
}

} // namespace plsys
