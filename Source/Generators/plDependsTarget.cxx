#include "Generators/plDependsTarget.h"

#include "Generators/plDependsFolders.h"
#include "Generators/plDependsInternal.h"
#include "Generators/plDependsStep.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plSystemTools.h"
#include "ostra/Directory.h"

#include <cstdint>
#include <cstring>

namespace {

// Whether the full path below dir, written plainly (no empty, "." or ".."
// names, no backslash), is the rest of its text after dir and a "/".
bool PlainBelow(std::string_view path, std::string const& dir)
{
  if (path.size() <= dir.size() + 1 || path[dir.size()] != '/' ||
      path.compare(0, dir.size(), dir) != 0) {
    return false;
  }
  std::string_view rest = path.substr(dir.size());
  return rest.find("//") == std::string_view::npos &&
    rest.find("/./") == std::string_view::npos &&
    rest.find("/../") == std::string_view::npos &&
    rest.find('\\') == std::string_view::npos && rest.back() != '/' &&
    !(rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "/.") == 0) &&
    !(rest.size() >= 3 && rest.compare(rest.size() - 3, 3, "/..") == 0);
}

std::string Quoted(std::string_view text)
{
  return "\"" + std::string(text) + "\"";
}

} // namespace

plDependsTarget::plDependsTarget(plLocalUnixMakefileGenerator3* lg,
                                 std::string const& targetDir,
                                 plFileTimeComparison* ftc, bool verbose)
  : LocalGenerator(lg)
  , TargetDirectory(targetDir)
  , TopBuildDirectory(lg->GetMakefile()->GetHomeOutputDirectory())
  , FileTimeComparer(ftc)
  , Verbose(verbose)
{
}

plDependsTarget::~plDependsTarget() = default;

std::vector<plDependsTarget::LanguagePairs> const&
plDependsTarget::PairLists()
{
  if (this->ListsRead) {
    return this->Lists;
  }
  this->ListsRead = true;
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  std::vector<std::string> langs;
  plSystemTools::ExpandListArgument(
    mf->GetSafeDefinition("PLIMO_DEPENDS_LANGUAGES"), langs);
  this->Lists.resize(langs.size());
  for (std::size_t i = 0; i < langs.size(); ++i) {
    this->Lists[i].Language = langs[i];
    std::string var = "PLIMO_DEPENDS_CHECK_" + langs[i];
    if (const char* value = mf->GetDefinition(var.c_str())) {
      this->SplitPairs(value, this->Lists[i]);
    }
  }
  return this->Lists;
}

void plDependsTarget::SplitPairs(const char* value, LanguagePairs& pairs)
{
  // Most lists are split where they stand, as the list reader splits
  // them; a last source without its object is left out.
  std::string_view list(value);
  const char* p = list.data();
  const char* end = p + list.size();
  bool plain = !std::memchr(p, '\\', list.size()) &&
    !std::memchr(p, '[', list.size()) && !std::memchr(p, ']', list.size());
  while (plain && p != end) {
    const char* mid = static_cast<const char*>(memchr(p, ';', end - p));
    if (!mid) {
      break;
    }
    const char* next =
      static_cast<const char*>(memchr(mid + 1, ';', end - mid - 1));
    const char* objEnd = next ? next : end;
    // The reader drops an empty item, which shifts the pairs after it.
    plain = mid != p && objEnd != mid + 1 && next != end - 1;
    pairs.Pairs.push_back(Pair{ std::string_view(p, mid - p),
                                std::string_view(mid + 1, objEnd - mid - 1) });
    p = next ? next + 1 : end;
  }
  if (plain) {
    return;
  }
  pairs.Pairs.clear();
  plSystemTools::ExpandListArgument(value, pairs.Items);
  for (std::size_t i = 0; i + 1 < pairs.Items.size(); i += 2) {
    pairs.Pairs.push_back(Pair{ pairs.Items[i], pairs.Items[i + 1] });
  }
}

std::string plDependsTarget::BlockName(std::string_view object)
{
  this->LocalGenerator->ReadDirectoryInformation();
  return this->LocalGenerator->Convert(std::string(object).c_str(),
                                       plLocalGenerator::RootBinaryTop);
}

bool plDependsTarget::Names(std::string_view object, std::string_view name)
{
  // Write names most objects by the rest of their path after the top
  // build directory.
  std::string const& top = this->TopBuildDirectory;
  if (object.size() == top.size() + 1 + name.size() &&
      object[top.size()] == '/' &&
      std::memcmp(object.data(), top.data(), top.size()) == 0 &&
      std::memcmp(object.data() + top.size() + 1, name.data(), name.size()) ==
        0) {
    return true;
  }
  return this->BlockName(object) == name;
}

bool plDependsTarget::AllHaveBlocks(plDependsInternal const& internal,
                                    bool& inOrder)
{
  std::vector<plDependsInternal::Block> const& blocks = internal.GetBlocks();
  // The blocks follow the pairs: most objects are the next block's.
  std::size_t next = 0;
  inOrder = true;
  for (LanguagePairs const& list : this->PairLists()) {
    if (!plDependsStep::RecordsLists(list.Language)) {
      inOrder = false;
      continue;
    }
    for (Pair const& pair : list.Pairs) {
      if (next < blocks.size() &&
          this->Names(pair.Object, blocks[next].Object)) {
        ++next;
        continue;
      }
      inOrder = false;
      std::string name = this->BlockName(pair.Object);
      if (internal.FindBlock(name) < 0) {
        if (this->Verbose) {
          plSystemTools::Stdout(
            ("No dependencies recorded for depender " + Quoted(name) + ".\n")
              .c_str());
        }
        return false;
      }
    }
  }
  inOrder = inOrder && next == blocks.size();
  return true;
}

bool plDependsTarget::PairOfBlock(std::size_t index, std::string& lang,
                                  std::string& source)
{
  for (LanguagePairs const& list : this->PairLists()) {
    if (index < list.Pairs.size()) {
      lang = list.Language;
      source = std::string(list.Pairs[index].Source);
      return true;
    }
    index -= list.Pairs.size();
  }
  return false;
}

bool plDependsTarget::PairsInStep(std::string& misplaced)
{
  for (LanguagePairs const& list : this->PairLists()) {
    for (Pair const& pair : list.Pairs) {
      // An object of the directory stands for the source of a file outside.
      if (this->InTargetDirectory(pair.Source) &&
          !this->InTargetDirectory(pair.Object)) {
        misplaced = std::string(pair.Source);
        return false;
      }
    }
  }
  return true;
}

bool plDependsTarget::IsSource(std::string_view path)
{
  if (!this->SourcesRead) {
    this->SourcesRead = true;
    for (LanguagePairs const& list : this->PairLists()) {
      for (Pair const& pair : list.Pairs) {
        this->Sources.emplace(pair.Source);
      }
    }
  }
  return this->Sources.count(std::string(path)) != 0;
}

bool plDependsTarget::InTargetDirectory(std::string_view name) const
{
  if (!name.empty() && name[0] == '/') {
    return PlainBelow(name, this->TargetDirectory);
  }
  std::string full = this->TopBuildDirectory;
  full += '/';
  full.append(name.data(), name.size());
  return PlainBelow(full, this->TargetDirectory);
}

bool plDependsTarget::IsObject(std::string_view name)
{
  if (!this->InTargetDirectory(name)) {
    return false;
  }
  // Write names most objects by the rest of their path after the top
  // build directory.  A few are looked for through the pairs, more
  // through a table of them.
  std::string full;
  if (name[0] != '/') {
    full = this->TopBuildDirectory + "/";
  }
  full.append(name.data(), name.size());
  if (!this->ObjectsRead && ++this->ObjectLookups <= 16) {
    for (LanguagePairs const& list : this->PairLists()) {
      for (Pair const& pair : list.Pairs) {
        if (pair.Object == full) {
          return true;
        }
      }
    }
  } else {
    if (!this->ObjectsRead) {
      this->ObjectsRead = true;
      for (LanguagePairs const& list : this->PairLists()) {
        for (Pair const& pair : list.Pairs) {
          this->Objects.insert(pair.Object);
        }
      }
    }
    if (this->Objects.count(full)) {
      return true;
    }
  }
  // Any other name Write gives an object.
  if (!this->BlockNamesRead) {
    this->BlockNamesRead = true;
    for (LanguagePairs const& list : this->PairLists()) {
      for (Pair const& pair : list.Pairs) {
        this->ObjectNames.insert(this->BlockName(pair.Object));
      }
    }
  }
  return this->ObjectNames.count(std::string(name)) != 0;
}

bool plDependsTarget::RemoveObject(std::string_view name,
                                   std::string const& why)
{
  if (!this->IsObject(name) || !this->Removed.emplace(name).second) {
    return false;
  }
  if (this->Verbose && !why.empty()) {
    plSystemTools::Stdout(why.c_str());
  }
  std::string object(name);
  plsys::SystemTools::RemoveFile(object.c_str());
  this->FileTimeComparer->Forget(object);
  return true;
}

void plDependsTarget::RemoveStaleObjects(
  plDependsInternal const& internal,
  std::vector<plDepends::Verdict> const& verdicts)
{
  std::vector<plDependsInternal::Block> const& blocks = internal.GetBlocks();
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (verdicts[b] == plDepends::BlockStaleObject) {
      this->RemoveObject(blocks[b].Object, std::string());
    }
  }
}

plDependsFolders& plDependsTarget::FoldersOf(
  std::vector<std::string> const& includePath)
{
  std::unique_ptr<plDependsFolders>& folders = this->Folders[includePath];
  if (!folders) {
    folders.reset(new plDependsFolders(includePath, this->FileTimeComparer));
  }
  return *folders;
}

std::string plDependsTarget::OutdatedSince(
  plDepends::ScannedList const& list, long long made,
  std::vector<std::string> const& includePath)
{
  plFileTimeComparison* ftc = this->FileTimeComparer;
  long long time = 0;
  for (std::string const& dependee : list.Dependees) {
    if (ftc->FileTime(dependee, &time) && time >= made) {
      return "Dependee " + Quoted(dependee) + " is newer than depender ";
    }
  }
  for (std::string const& absent : list.Absent) {
    if (plDependsFolders::FolderTime(ftc, absent, &time) && time >= made) {
      return "The folder of " + Quoted(absent) +
        ", not found, changed after depender ";
    }
  }
  plDependsFolders* folders =
    list.Searched.empty() ? nullptr : &this->FoldersOf(includePath);
  for (std::string const& name : list.Searched) {
    if (folders->Newest(name) >= made) {
      return "A folder of <" + name +
        ">, not found along the include path, changed after depender ";
    }
  }
  // Make compares the flags as it does a dependee, newer alone.
  std::string flags = this->TargetDirectory + "/flags.make";
  if (ftc->FileTime(flags, &time) && time > made) {
    return "The flags are newer than depender ";
  }
  return std::string();
}

std::string plDependsTarget::OutdatedBy(
  std::string const& object, plDepends::ScannedList const& list,
  std::vector<std::string> const& includePath)
{
  long long made = 0;
  if (!this->InTargetDirectory(object) || this->Removed.count(object) ||
      !this->FileTimeComparer->FileTime(object, &made)) {
    return std::string();
  }
  std::string why = this->OutdatedSince(list, made, includePath);
  if (why.empty() || !this->IsObject(object)) {
    return std::string();
  }
  return why + Quoted(object) + ".\n";
}

void plDependsTarget::RemoveOutdatedObjects(
  std::vector<plDepends::OutdatedObject> const& outdated)
{
  for (plDepends::OutdatedObject const& o : outdated) {
    this->RemoveObject(o.Object, o.Why);
  }
}

// The names a folder listed, found through a table of their places.
struct plDependsTarget::Listing
{
  std::string Names; // each followed by a NUL
  // Each name's place plus one, 0 where there is none; a power of two
  // long, at most half full, probed one slot after another.
  std::vector<std::uint32_t> Slots;

  std::size_t SlotOf(const char* name, std::size_t size) const
  {
    // Eight bytes at a time, the last eight of a longer name taken whole.
    std::uint64_t const k = 0x9e3779b97f4a7c15ull;
    std::uint64_t h = size * k;
    std::size_t at = 0;
    for (; at + 8 < size; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, name + at, 8);
      h = (h ^ word) * k;
    }
    std::uint64_t rest = 0;
    if (size >= 8) {
      std::memcpy(&rest, name + size - 8, 8);
    } else {
      std::memcpy(&rest, name, size);
    }
    h = (h ^ rest) * k;
    std::size_t mask = this->Slots.size() - 1;
    std::size_t i = (h ^ (h >> 32)) & mask;
    for (;; i = (i + 1) & mask) {
      std::uint32_t slot = this->Slots[i];
      const char* had = this->Names.data() + slot - 1;
      if (slot == 0 ||
          (had[size] == '\0' && std::memcmp(had, name, size) == 0)) {
        return i;
      }
    }
  }
  void Index()
  {
    // A name takes two bytes at the least, with its NUL: as many slots
    // as bytes are more than twice the names.
    const char* begin = this->Names.data();
    const char* end = begin + this->Names.size();
    std::size_t size = 16;
    while (size < this->Names.size()) {
      size *= 2;
    }
    this->Slots.assign(size, 0);
    for (const char* p = begin; p != end;) {
      std::size_t n = std::strlen(p);
      this->Slots[this->SlotOf(p, n)] =
        static_cast<std::uint32_t>(p - begin + 1);
      p += n + 1;
    }
  }
};

bool plDependsTarget::IsListed(std::string_view path)
{
  // Most objects lie in the folder of the one before.
  std::size_t n = this->LastFolder.size();
  if (!this->LastListing || path.size() <= n + 1 || path[n] != '/' ||
      path.compare(0, n, this->LastFolder) != 0 ||
      path.find('/', n + 1) != std::string_view::npos) {
    std::size_t slash = path.rfind('/');
    std::string_view folder = slash == std::string_view::npos
      ? std::string_view(".")
      : path.substr(0, slash == 0 ? 1 : slash);
    this->LastFolder.assign(folder.data(), folder.size());
    std::unique_ptr<Listing>& listing = this->Listings[this->LastFolder];
    if (!listing) {
      listing.reset(new Listing);
      plsys::Directory::ReadNames(this->LastFolder.c_str(), listing->Names);
      listing->Index();
    }
    this->LastListing = listing.get();
    // A name in the working directory is the path itself.
    n = slash == std::string_view::npos ? std::string_view::npos : slash;
  }
  std::size_t begin = n == std::string_view::npos ? 0 : n + 1;
  Listing const& listing = *this->LastListing;
  return listing.Slots[listing.SlotOf(path.data() + begin,
                                      path.size() - begin)] != 0;
}

bool plDependsTarget::JudgeObjects(plDepends& checker, long long const* flags)
{
  std::vector<plDependsInternal::Block> const& blocks =
    checker.GetChecked().GetBlocks();
  bool valid = true;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (checker.GetVerdicts()[b] != plDepends::BlockValid) {
      continue;
    }
    // One status an object only after the flags changed; else a listing
    // of each folder of objects tells which are there.
    std::string_view object = blocks[b].Object;
    long long made = 0;
    bool there = flags ? this->FileTimeComparer->FileTime(object, &made)
                       : this->IsListed(object);
    std::string why;
    if (!there) {
      why = "Depender " + Quoted(object) + " does not exist.\n";
      checker.SetVerdict(b, plDepends::BlockStale);
    } else if (flags && made < *flags) {
      why = "The flags are newer than depender " + Quoted(object) + ".\n";
      checker.SetVerdict(b, plDepends::BlockStaleObject);
    } else if (flags) {
      // No step ran since the flags changed: a goal that skips the scan
      // made it, from the texts of then.
      why = "Depender " + Quoted(object) +
        " was built after the flags changed, without a scan.\n";
      checker.SetVerdict(b, plDepends::BlockStale);
    } else {
      continue;
    }
    valid = false;
    if (this->Verbose) {
      plSystemTools::Stdout(why.c_str());
    }
  }
  return valid;
}
