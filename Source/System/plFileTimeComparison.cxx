#include "System/plFileTimeComparison.h"

#include "ostra/SystemTools.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace {

// Eight bytes at a time: the names of one build share long prefixes, so
// every byte counts, and most of them are looked up more than once.
std::uint64_t HashName(std::string_view name)
{
  std::uint64_t const k = 0x9e3779b97f4a7c15ull;
  std::uint64_t h = name.size() * k;
  const char* p = name.data();
  std::size_t n = name.size();
  for (; n > 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * k;
    h ^= h >> 32;
  }
  // The last eight bytes, some of them hashed already; a short name's
  // bytes one by one.
  std::uint64_t rest = 0;
  if (name.size() >= 8) {
    std::memcpy(&rest, p + n - 8, 8);
  } else {
    for (; n != 0; --n) {
      rest = (rest << 8) | static_cast<unsigned char>(p[n - 1]);
    }
  }
  // The product's low bits, which pick the slot, see only the low bits
  // of the word: the high ones are folded down.
  h = (h ^ rest) * k;
  h ^= h >> 32;
  h *= k;
  return h ^ (h >> 29);
}

// What was read of one name.  Name points into the comparer's store of
// names, with a NUL after its Size characters.
struct Entry
{
  const char* Name;
  std::size_t Size;
  std::uint64_t Hash;
  struct timespec Time;
  long long FileSize;
  bool Known; // false until a status was read, and once forgotten
  bool Directory;
};

} // namespace

class plFileTimeComparisonInternal
{
public:
  // Null, keeping no status, when the file cannot be examined.  An entry
  // stays where it is as long as the comparer lives.
  Entry const* Stat(std::string_view name);
  void Forget(std::string_view name);

private:
  static std::size_t const BlockSize = 256;

  // The slot holding the name, or the empty one where it would go.
  std::size_t Probe(std::string_view name, std::uint64_t hash) const;
  Entry& At(std::uint32_t slot) const
  {
    std::size_t i = slot - 1;
    return this->Entries[i / BlockSize][i % BlockSize];
  }
  Entry& Add(std::string_view name, std::uint64_t hash, std::size_t slot);
  const char* Keep(std::string_view name);
  void Grow();

  // Open addressing, probed one slot after another: an entry's number
  // plus one, 0 where there is none.  A power of two long, at most half
  // full.
  std::vector<std::uint32_t> Slots;
  // Blocks of BlockSize entries that never move, so that the entries
  // handed out stay valid and go in a few frees.
  std::vector<std::unique_ptr<Entry[]>> Entries;
  std::size_t Count = 0;
  // The names, one after another in blocks.
  std::vector<std::unique_ptr<char[]>> Names;
  char* NameEnd = nullptr;
  std::size_t NameRoom = 0;
};

std::size_t plFileTimeComparisonInternal::Probe(std::string_view name,
                                                std::uint64_t hash) const
{
  std::size_t mask = this->Slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    std::uint32_t slot = this->Slots[i];
    if (slot == 0) {
      return i;
    }
    Entry const& e = this->At(slot);
    if (e.Hash == hash && std::string_view(e.Name, e.Size) == name) {
      return i;
    }
  }
}

Entry const* plFileTimeComparisonInternal::Stat(std::string_view name)
{
  if (this->Slots.empty()) {
    this->Slots.assign(256, 0);
  }
  std::uint64_t hash = HashName(name);
  std::size_t slot = this->Probe(name, hash);
  Entry& e = this->Slots[slot] != 0 ? this->At(this->Slots[slot])
                                    : this->Add(name, hash, slot);
  if (!e.Known) {
    // A missing file is looked up again the next time.
    struct stat st;
    if (stat(e.Name, &st) != 0) {
      return nullptr;
    }
    e.Time = st.st_mtim;
    e.FileSize = st.st_size;
    e.Directory = S_ISDIR(st.st_mode);
    e.Known = true;
  }
  return &e;
}

void plFileTimeComparisonInternal::Forget(std::string_view name)
{
  if (this->Slots.empty()) {
    return;
  }
  std::size_t slot = this->Probe(name, HashName(name));
  if (this->Slots[slot] != 0) {
    this->At(this->Slots[slot]).Known = false;
  }
}

Entry& plFileTimeComparisonInternal::Add(std::string_view name,
                                         std::uint64_t hash, std::size_t slot)
{
  std::size_t i = this->Count++;
  if (i % BlockSize == 0) {
    this->Entries.emplace_back(new Entry[BlockSize]);
  }
  Entry& e = this->Entries.back()[i % BlockSize];
  e.Name = this->Keep(name);
  e.Size = name.size();
  e.Hash = hash;
  e.Time = timespec();
  e.FileSize = 0;
  e.Known = false;
  e.Directory = false;
  this->Slots[slot] = static_cast<std::uint32_t>(i + 1);
  if (this->Count * 2 > this->Slots.size()) {
    this->Grow();
  }
  return e;
}

const char* plFileTimeComparisonInternal::Keep(std::string_view name)
{
  std::size_t need = name.size() + 1;
  if (need > this->NameRoom) {
    std::size_t size = need > 16384 ? need : 16384;
    this->Names.emplace_back(new char[size]);
    this->NameEnd = this->Names.back().get();
    this->NameRoom = size;
  }
  char* kept = this->NameEnd;
  if (!name.empty()) {
    std::memcpy(kept, name.data(), name.size());
  }
  kept[name.size()] = '\0';
  this->NameEnd += need;
  this->NameRoom -= need;
  return kept;
}

void plFileTimeComparisonInternal::Grow()
{
  std::vector<std::uint32_t> slots(this->Slots.size() * 2, 0);
  std::size_t mask = slots.size() - 1;
  for (std::size_t n = 1; n <= this->Count; ++n) {
    std::uint32_t slot = static_cast<std::uint32_t>(n);
    std::size_t i = this->At(slot).Hash & mask;
    while (slots[i] != 0) {
      i = (i + 1) & mask;
    }
    slots[i] = slot;
  }
  this->Slots.swap(slots);
}

plFileTimeComparison::plFileTimeComparison()
  : Comparer(new plFileTimeComparisonInternal)
{
}

plFileTimeComparison::~plFileTimeComparison() = default;

bool plFileTimeComparison::FileTimeCompare(std::string_view f1,
                                           std::string_view f2, int* result)
{
  Entry const* s1 = this->Comparer->Stat(f1);
  Entry const* s2 = s1 ? this->Comparer->Stat(f2) : nullptr;
  if (!s2) {
    *result = 0;
    return false;
  }
  struct timespec const& t1 = s1->Time;
  struct timespec const& t2 = s2->Time;
  if (t1.tv_sec != t2.tv_sec) {
    *result = t1.tv_sec < t2.tv_sec ? -1 : 1;
  } else if (t1.tv_nsec != t2.tv_nsec) {
    *result = t1.tv_nsec < t2.tv_nsec ? -1 : 1;
  } else {
    *result = 0;
  }
  return true;
}

bool plFileTimeComparison::FileExists(std::string_view f)
{
  return !f.empty() && this->Comparer->Stat(f);
}

bool plFileTimeComparison::FileIsFile(std::string_view f)
{
  Entry const* e = f.empty() ? nullptr : this->Comparer->Stat(f);
  return e && !e->Directory;
}

void plFileTimeComparison::Forget(std::string_view f)
{
  this->Comparer->Forget(f);
}

bool plFileTimeComparison::FileTime(std::string_view f,
                                    long long* nanoseconds)
{
  Entry const* e = this->Comparer->Stat(f);
  if (!e) {
    return false;
  }
  *nanoseconds = plsys::SystemTools::Nanoseconds(e->Time);
  return true;
}

bool plFileTimeComparison::FileTimeAndSize(std::string_view f,
                                           long long* nanoseconds,
                                           long long* size)
{
  Entry const* e = this->Comparer->Stat(f);
  if (!e) {
    return false;
  }
  *nanoseconds = plsys::SystemTools::Nanoseconds(e->Time);
  *size = e->FileSize;
  return true;
}

bool plFileTimeComparison::FileTimesDiffer(std::string_view f1,
                                           std::string_view f2)
{
  Entry const* s1 = this->Comparer->Stat(f1);
  Entry const* s2 = s1 ? this->Comparer->Stat(f2) : nullptr;
  if (!s2) {
    return true;
  }
  long long d = 0;
  if (__builtin_sub_overflow(plsys::SystemTools::Nanoseconds(s1->Time),
                             plsys::SystemTools::Nanoseconds(s2->Time), &d)) {
    return true;
  }
  return d >= 1000000000 || d <= -1000000000;
}
