#include "Generators/plDependsTarget.h"

#include "Generators/plDependsFolders.h"
#include "Generators/plDependsInternal.h"
#include "Generators/plDependsStep.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plSystemTools.h"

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

bool plDependsTarget::RemoveObject(std::string_view name,
                                   std::string const& why)
{
  if (!this->InTargetDirectory(name) ||
      !this->Removed.emplace(name).second) {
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

std::string plDependsTarget::OutdatedBy(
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

void plDependsTarget::RemoveOutdatedObject(
  std::string const& object, plDepends::ScannedList const& list,
  std::vector<std::string> const& includePath)
{
  long long made = 0;
  if (!this->InTargetDirectory(object) || this->Removed.count(object) ||
      !this->FileTimeComparer->FileTime(object, &made)) {
    return;
  }
  std::string why = this->OutdatedBy(list, made, includePath);
  if (!why.empty()) {
    this->RemoveObject(object, why + Quoted(object) + ".\n");
  }
}
