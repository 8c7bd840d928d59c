#ifndef plDependsFolders_h
#define plDependsFolders_h

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class plFileTimeComparison;

// The include folders a scan looked along for the names it did not find,
// and what they say now.  A folder's time changes when a file is added to
// it or taken away, so the files of a name are looked at only after one of
// its folders changed: one status a folder, whatever the number of names.
class plDependsFolders
{
public:
  // The folders as the scan named them ("." for the working directory);
  // the comparer is not owned.
  plDependsFolders(std::vector<std::string> folders,
                   plFileTimeComparison* ftc);

  // The newest time of the folders a file of the name would be in (each
  // the nearest that exists); the oldest time there is without folders.
  long long Newest(std::string_view name);
  // The same for all names of a "#searched" text, which must outlive
  // this object.
  long long NewestOf(std::string_view searched);
  // The first name of a "#searched" text that is a file in one of the
  // folders now; empty when none is.  The text must outlive this object.
  std::string_view FirstAppeared(std::string_view searched);
  // Whether the path names a file now; each path is looked at once.
  bool IsFile(std::string_view path);
  // The time of the folder that holds the path, or of the nearest one
  // above it that exists; false when there is none.
  static bool FolderTime(plFileTimeComparison* ftc, std::string const& path,
                         long long* time);

private:
  // Whether the name is a file in one of the folders now.
  bool Appeared(std::string_view name);
  std::string PathOf(std::string const& folder, std::string_view name) const;
  long long NewestBelow(std::string_view part);

  std::vector<std::string> Folders;
  plFileTimeComparison* Comparer;
  // The folders themselves, once known, and by the folder part of a
  // name.
  bool TopKnown = false;
  long long Top = 0;
  std::unordered_map<std::string, long long> Times;
  std::unordered_map<std::string_view, long long> TextTimes;
  std::string_view LastText;
  long long LastTime = 0;
  std::unordered_map<std::string_view, std::string_view> TextFound;
  std::unordered_map<std::string, bool> Found;
  std::unordered_map<std::string_view, bool> Files; // views of the caller's
};

#endif
