#include "Generators/plDependsFolders.h"

#include "Generators/plDependsInternal.h"
#include "System/plFileTimeComparison.h"
#include "ostra/SystemTools.h"

#include <climits>
#include <cstring>
#include <utility>

plDependsFolders::plDependsFolders(std::vector<std::string> folders,
                                   plFileTimeComparison* ftc)
  : Folders(std::move(folders))
  , Comparer(ftc)
{
}

std::string plDependsFolders::PathOf(std::string const& folder,
                                     std::string_view name) const
{
  // The scan takes a name alone in the working directory.
  if (folder == ".") {
    return std::string(name);
  }
  std::string path = folder;
  path += '/';
  path.append(name.data(), name.size());
  return path;
}

long long plDependsFolders::Newest(std::string_view name)
{
  std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) {
    if (!this->TopKnown) {
      this->TopKnown = true;
      this->Top = this->NewestBelow(std::string_view());
    }
    return this->Top;
  }
  std::string part(name.substr(0, slash));
  auto known = this->Times.find(part);
  if (known != this->Times.end()) {
    return known->second;
  }
  long long newest = this->NewestBelow(part);
  this->Times.emplace(std::move(part), newest);
  return newest;
}

long long plDependsFolders::NewestOf(std::string_view searched)
{
  // The lists of one target mostly repeat the names of the one before.
  if (!this->LastText.empty() && searched == this->LastText) {
    return this->LastTime;
  }
  this->LastText = searched;
  // Most names are of the folders themselves: no name needs a look.
  if (!std::memchr(searched.data(), '/', searched.size())) {
    return this->LastTime = this->Newest(std::string_view());
  }
  auto known = this->TextTimes.find(searched);
  if (known != this->TextTimes.end()) {
    return this->LastTime = known->second;
  }
  std::vector<std::string_view> names;
  plDependsInternal::SplitSearched(searched, names);
  long long newest = LLONG_MIN;
  for (std::string_view name : names) {
    long long time = this->Newest(name);
    newest = time > newest ? time : newest;
  }
  this->TextTimes.emplace(searched, newest);
  return this->LastTime = newest;
}

long long plDependsFolders::NewestBelow(std::string_view part)
{
  // A file of the name would be in part below each folder.  It comes by a
  // change of the folder that holds it or, moved in with a folder of its
  // own, of a folder above: the newest of the folders from the include
  // folder down to the deepest of part that exists, or the nearest above
  // an include folder that is not there.
  long long newest = LLONG_MIN;
  for (std::string const& folder : this->Folders) {
    long long time = 0;
    if (!FolderTime(this->Comparer, this->PathOf(folder, "x"), &time)) {
      continue;
    }
    newest = time > newest ? time : newest;
    std::size_t begin = 0;
    while (begin < part.size()) {
      std::size_t slash = part.find('/', begin);
      std::size_t end = slash == std::string_view::npos ? part.size() : slash;
      if (!this->Comparer->FileTime(this->PathOf(folder, part.substr(0, end)),
                                    &time)) {
        break;
      }
      newest = time > newest ? time : newest;
      begin = end + 1;
    }
  }
  return newest;
}

bool plDependsFolders::Appeared(std::string_view name)
{
  auto known = this->Found.find(std::string(name));
  if (known != this->Found.end()) {
    return known->second;
  }
  bool found = false;
  for (std::string const& folder : this->Folders) {
    if (this->Comparer->FileIsFile(this->PathOf(folder, name))) {
      found = true;
      break;
    }
  }
  this->Found.emplace(std::string(name), found);
  return found;
}

std::string_view plDependsFolders::FirstAppeared(std::string_view searched)
{
  auto known = this->TextFound.find(searched);
  if (known != this->TextFound.end()) {
    return known->second;
  }
  std::vector<std::string_view> names;
  plDependsInternal::SplitSearched(searched, names);
  std::string_view found;
  for (std::string_view name : names) {
    if (this->Appeared(name)) {
      found = name;
      break;
    }
  }
  this->TextFound.emplace(searched, found);
  return found;
}

bool plDependsFolders::IsFile(std::string_view path)
{
  auto known = this->Files.find(path);
  if (known == this->Files.end()) {
    known = this->Files.emplace(path, this->Comparer->FileIsFile(path)).first;
  }
  return known->second;
}

bool plDependsFolders::FolderTime(plFileTimeComparison* ftc,
                                  std::string const& path, long long* time)
{
  std::string folder = plsys::SystemTools::GetLiteralFilenamePath(path);
  while (!folder.empty()) {
    if (ftc->FileTime(folder, time)) {
      return true;
    }
    std::string up = plsys::SystemTools::GetLiteralFilenamePath(folder);
    if (up == folder) {
      break;
    }
    folder = up;
  }
  // A relative path's folders end at the working directory.
  return ftc->FileTime(".", time);
}
