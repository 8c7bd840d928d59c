#include "Directory.h"

#include <dirent.h>
#include <sys/types.h>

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
  // On 64-bit hosts and with large-file builds readdir is the large-file form.
  while (struct dirent* e = readdir(d)) {
    this->Internal->entryNames.push_back(e->d_name);
    this->Internal->entryKinds.push_back(KindOf(e));
  }
  this->Internal->listedPath = dir;
  closedir(d);
  return true;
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

} // namespace plsys
