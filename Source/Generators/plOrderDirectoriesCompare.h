#ifndef plOrderDirectoriesCompare_h
#define plOrderDirectoriesCompare_h

#include <utility>

// Conflict pairs (directory index, constraint index) that name the same
// directory are equal; used to drop repeated directories from a list.
struct plOrderDirectoriesCompare
{
  typedef std::pair<int, int> ConflictPair;
  bool operator()(ConflictPair const& l, ConflictPair const& r) const
  {
    return l.first == r.first;
  }
};

#endif
