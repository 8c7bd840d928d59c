#include "System/plFileTimeComparison.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include <sys/stat.h>

namespace {

struct NameHash
{
  size_t operator()(std::string const& name) const
  {
    size_t h = 0;
    for (char c : name) {
      h = 5 * h + static_cast<size_t>(static_cast<signed char>(c));
    }
    return h;
  }
};

int64_t NanosecondsOf(struct stat const& st)
{
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 +
    st.st_mtim.tv_nsec;
}

} // namespace

class plFileTimeComparisonInternal
{
public:
  plFileTimeComparisonInternal()
    : StatusCache(100)
  {
  }

  // Fails, caching nothing, when the file cannot be examined.
  bool Stat(std::string const& fname, struct stat* st);
  void Forget(std::string const& fname) { this->StatusCache.erase(fname); }

private:
  // Only successful reads are kept, so a missing file is looked up again.
  std::unordered_map<std::string, struct stat, NameHash> StatusCache;
};

bool plFileTimeComparisonInternal::Stat(std::string const& fname,
                                        struct stat* st)
{
  auto it = this->StatusCache.find(fname);
  if (it != this->StatusCache.end()) {
    *st = it->second;
    return true;
  }
  if (stat(fname.c_str(), st) != 0) {
    return false;
  }
  this->StatusCache.emplace(fname, *st);
  return true;
}

plFileTimeComparison::plFileTimeComparison()
  : Comparer(new plFileTimeComparisonInternal)
{
}

plFileTimeComparison::~plFileTimeComparison() = default;

bool plFileTimeComparison::FileTimeCompare(std::string const& f1,
                                           std::string const& f2, int* result)
{
  struct stat s1;
  struct stat s2;
  if (!this->Comparer->Stat(f1, &s1) || !this->Comparer->Stat(f2, &s2)) {
    *result = 0;
    return false;
  }
  struct timespec const& t1 = s1.st_mtim;
  struct timespec const& t2 = s2.st_mtim;
  if (t1.tv_sec != t2.tv_sec) {
    *result = t1.tv_sec < t2.tv_sec ? -1 : 1;
  } else if (t1.tv_nsec != t2.tv_nsec) {
    *result = t1.tv_nsec < t2.tv_nsec ? -1 : 1;
  } else {
    *result = 0;
  }
  return true;
}

bool plFileTimeComparison::FileExists(std::string const& f)
{
  struct stat st;
  return !f.empty() && this->Comparer->Stat(f, &st);
}

bool plFileTimeComparison::FileIsFile(std::string const& f)
{
  struct stat st;
  return !f.empty() && this->Comparer->Stat(f, &st) && !S_ISDIR(st.st_mode);
}

void plFileTimeComparison::Forget(std::string const& f)
{
  this->Comparer->Forget(f);
}

bool plFileTimeComparison::FileTime(std::string const& f,
                                    long long* nanoseconds)
{
  struct stat st;
  if (!this->Comparer->Stat(f, &st)) {
    return false;
  }
  *nanoseconds = NanosecondsOf(st);
  return true;
}

bool plFileTimeComparison::FileTimesDiffer(std::string const& f1,
                                           std::string const& f2)
{
  struct stat s1;
  struct stat s2;
  if (!this->Comparer->Stat(f1, &s1) || !this->Comparer->Stat(f2, &s2)) {
    return true;
  }
  int64_t d = NanosecondsOf(s1) - NanosecondsOf(s2);
  if (d < 0) {
    d = -d;
  }
  return d >= 1000000000;
}
