#ifndef plFileTimeComparison_h
#define plFileTimeComparison_h

#include <memory>
#include <string_view>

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
  bool FileTimeCompare(std::string_view f1, std::string_view f2, int* result);

  // True when the times differ by a second or more, or either file
  // cannot be examined.
  bool FileTimesDiffer(std::string_view f1, std::string_view f2);

  // Whether the file can be examined; its status is kept for the
  // comparisons that follow.
  bool FileExists(std::string_view f);
  // Whether it can be examined and is no directory, as a header is found.
  bool FileIsFile(std::string_view f);
  // Drops what was read of the file (one this process removed).
  void Forget(std::string_view f);

  // The file's modification time in nanoseconds since the epoch; false
  // when the file cannot be examined.  Two times order as FileTimeCompare
  // orders their files.
  bool FileTime(std::string_view f, long long* nanoseconds);
  // The same, and its size in bytes.
  bool FileTimeAndSize(std::string_view f, long long* nanoseconds,
                       long long* size);

private:
  std::unique_ptr<plFileTimeComparisonInternal> Comparer;
};

#endif
