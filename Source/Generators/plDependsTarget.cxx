#include "Generators/plDependsTarget.h"

#include "Generators/plDependsInternal.h"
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

// Whether the check found the object's block valid: a scan wrote it again
// as it stood.
bool IsCarried(plDepends const& checked, std::string_view object)
{
  long b = checked.GetChecked().FindBlock(object);
  return b >= 0 &&
    checked.GetVerdicts()[static_cast<std::size_t>(b)] == plDepends::BlockValid;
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
    if (!plLocalUnixMakefileGenerator3::RecordsLists(list.Language)) {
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

bool plDependsTarget::FolderTime(std::string const& path, long long* time)
{
  std::string folder = plsys::SystemTools::GetLiteralFilenamePath(path);
  while (!folder.empty()) {
    if (this->FileTimeComparer->FileTime(folder, time)) {
      return true;
    }
    std::string up = plsys::SystemTools::GetLiteralFilenamePath(folder);
    if (up == folder) {
      break;
    }
    folder = up;
  }
  // A relative path's folders end at the working directory.
  return this->FileTimeComparer->FileTime(".", time);
}

void plDependsTarget::RemoveOutdatedObjects(plDependsInternal const& scanned,
                                            plDepends const* checked)
{
  for (plDependsInternal::Block const& block : scanned.GetBlocks()) {
    long long made = 0;
    if ((checked && IsCarried(*checked, block.Object)) ||
        !this->InTargetDirectory(block.Object) ||
        this->Removed.count(std::string(block.Object)) ||
        !this->FileTimeComparer->FileTime(block.Object, &made)) {
      continue;
    }
    std::string why;
    for (std::size_t i = block.DependeesBegin; i < block.DependeesEnd; ++i) {
      long long time = 0;
      std::string_view dependee = scanned.GetDependee(i);
      if (this->FileTimeComparer->FileTime(dependee, &time) && time >= made) {
        why = "Dependee " + Quoted(dependee) + " is newer than depender ";
        break;
      }
    }
    for (std::size_t i = block.AbsentBegin; why.empty() && i < block.AbsentEnd;
         ++i) {
      long long time = 0;
      std::string_view absent = scanned.GetAbsent(i);
      if (this->FolderTime(std::string(absent), &time) && time >= made) {
        why = "The folder of " + Quoted(absent) +
          ", not found, changed after depender ";
      }
    }
    if (!why.empty()) {
      this->RemoveObject(block.Object, why + Quoted(block.Object) + ".\n");
    }
  }
}
