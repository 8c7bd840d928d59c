#ifndef plFileTimeComparison_h
#define plFileTimeComparison_h

#include <memory>

class plFileTimeComparisonInternal;

// Compares modification times of files, reading each name's status once.
// Names are cached exactly as given; the cache is never refreshed.
class plFileTimeComparison
{
public:
  plFileTimeComparison();
  ~plFileTimeComparison();
  plFileTimeComparison(plFileTimeComparison const&) = delete;
  plFileTimeComparison& operator=(plFileTimeComparison const&) = delete;

  // Sets *result to -1, 0 or 1 as f1 is older, as old or newer than f2.
  // Returns false, with *result 0, when either file cannot be examined.
  bool FileTimeCompare(const char* f1, const char* f2, int* result);

  // True when the times differ by a second or more, or either file
  // cannot be examined.
  bool FileTimesDiffer(const char* f1, const char* f2);

  // Whether the file can be examined; its status is kept for the
  // comparisons that follow.
  bool FileExists(const char* f);

private:
  std::unique_ptr<plFileTimeComparisonInternal> Comparer;
};

#endif
