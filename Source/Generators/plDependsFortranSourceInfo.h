#ifndef plDependsFortranSourceInfo_h
#define plDependsFortranSourceInfo_h

#include <set>
#include <string>

// What the scan of one Fortran source found.  Module names are lower case;
// every set is ordered byte-wise.
struct plDependsFortranSourceInfo
{
  // The source as the pair list names it.
  std::string Source;
  // Modules defined outside interface blocks.
  std::set<std::string> Provides;
  // Modules used.
  std::set<std::string> Requires;
  // Full paths of the included files found, from every level.
  std::set<std::string> Includes;
  // Where an include found nowhere was looked for: the paths, and the
  // names looked for along the include path alone.
  std::set<std::string> Absent;
  std::set<std::string> Searched;
};

#endif
