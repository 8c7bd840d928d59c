// The physical form of a path, its links resolved and its "." and ".."
// collapsed, and the one rule of whether a path lies inside a folder.
#include "SystemTools.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace plsys {

namespace {

// Links followed on the way to one path, as the system allows.
const int MaximumLinksFollowed = 40;

// The names of a path after its root, as SplitLiteralPath gives them.
std::vector<std::string> NamesOf(const std::string& path, bool* full = nullptr)
{
  std::vector<std::string> names;
  SystemTools::SplitLiteralPath(path.c_str(), names);
  if (full) {
    *full = !names[0].empty();
  }
  names.erase(names.begin());
  return names;
}

} // namespace

std::string SystemTools::GetPhysicalPath(const std::string& path,
                                         const std::string& base)
{
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    std::string dir = base;
    if (dir.empty() || dir[0] != '/') {
      std::string cwd = SystemTools::GetCurrentWorkingDirectory(false);
      if (cwd.empty()) {
        return path;
      }
      dir = dir.empty() ? cwd : cwd + "/" + dir;
    }
    full = dir + "/" + full;
  }
  // Names still to walk, the next one last; resolved exists and holds no
  // link, missing are the names below it that do not.
  std::vector<std::string> pending = NamesOf(full);
  std::reverse(pending.begin(), pending.end());
  std::string resolved = "/";
  std::vector<std::string> missing;
  int links = 0;
  while (!pending.empty()) {
    std::string name = std::move(pending.back());
    pending.pop_back();
    if (name.empty() || name == ".") {
      continue;
    }
    if (name == ".." || !missing.empty()) {
      if (name != "..") {
        missing.push_back(name);
      } else if (!missing.empty()) {
        missing.pop_back();
      } else {
        resolved = SystemTools::GetLiteralFilenamePath(resolved);
      }
      continue;
    }
    std::string next = SystemTools::JoinFolderAndName(resolved, name);
    struct stat st;
    std::string target;
    if (lstat(next.c_str(), &st) != 0) {
      missing.push_back(name);
    } else if (!S_ISLNK(st.st_mode)) {
      resolved = next;
    } else if (++links > MaximumLinksFollowed || !SystemTools::ReadSymlink(next.c_str(), target)) {
      missing.push_back(name);
    } else {
      std::vector<std::string> more = NamesOf(target);
      pending.insert(pending.end(), more.rbegin(), more.rend());
      if (!target.empty() && target[0] == '/') {
        resolved = "/";
      }
    }
  }
  for (std::string const& name : missing) {
    resolved = SystemTools::JoinFolderAndName(resolved, name);
  }
  return resolved;
}

std::string SystemTools::GetPhysicalEntryPath(const std::string& path,
                                              const std::string& base)
{
  std::string entry = SystemTools::GetEntryPath(path);
  std::string name = SystemTools::GetFilenameName(entry);
  if (name.empty() || name == "." || name == "..") {
    return SystemTools::GetPhysicalPath(entry, base);
  }
  std::string folder = SystemTools::GetLiteralFilenamePath(entry);
  return SystemTools::JoinFolderAndName(
    SystemTools::GetPhysicalPath(folder, base), name);
}

namespace {

// Walks a path's names as written, empty and "." ones skipped, without
// copying them.
class NameCursor
{
public:
  explicit NameCursor(const std::string& path)
    : Next(path.c_str())
    , End(path.c_str() + strlen(path.c_str()))
  {
  }

  bool Full() const { return *this->Next == '/'; }

  // The next name in name and size; false after the last.
  bool Step(const char*& name, size_t& size)
  {
    while (this->Next < this->End) {
      const char* first = this->Next;
      const char* slash = static_cast<const char*>(
        memchr(first, '/', static_cast<size_t>(this->End - first)));
      const char* last = slash ? slash : this->End;
      this->Next = slash ? slash + 1 : this->End;
      size = static_cast<size_t>(last - first);
      if (size > 1 || (size == 1 && *first != '.')) {
        name = first;
        return true;
      }
    }
    return false;
  }

private:
  const char* Next;
  const char* End;
};

SystemTools::PathRelation RelateAsWritten(const std::string& path,
                                          const std::string& folder)
{
  NameCursor p(path);
  NameCursor f(folder);
  if (p.Full() != f.Full()) {
    return SystemTools::PathOutside;
  }
  const char* pn;
  const char* fn;
  size_t ps;
  size_t fs;
  while (f.Step(fn, fs)) {
    if (!p.Step(pn, ps) || ps != fs || memcmp(pn, fn, fs) != 0) {
      return SystemTools::PathOutside;
    }
  }
  return p.Step(pn, ps) ? SystemTools::PathBelowFolder
                        : SystemTools::PathIsFolder;
}

} // namespace

SystemTools::PathRelation SystemTools::RelatePath(const std::string& path,
                                                  const std::string& folder,
                                                  PathForm form)
{
  if (path.empty() || folder.empty()) {
    return PathOutside;
  }
  if (form == Physical) {
    return RelateAsWritten(GetPhysicalPath(path), GetPhysicalPath(folder));
  }
  return RelateAsWritten(path, folder);
}

bool SystemTools::LiesInside(const std::string& path,
                             const std::string& folder, PathForm form)
{
  return SystemTools::RelatePath(path, folder, form) != PathOutside;
}

} // namespace plsys
