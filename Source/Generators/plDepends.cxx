/*
 * Records which files each object of a target depends on, and later judges whether that record
 * still holds. Write hands each source and object to WriteDependencies, whose version here just
 * fails; WriteBlock and WriteRuleLine put a result into the internal file and the make rules.
 * Check reads the internal file back, and CheckBlocks gives each block a verdict by comparing file
 * times with the block's Since and ScanTime. FindValidBlock and BlockBody then let a new scan take
 * over the blocks of a previous file that are still valid.
 */
#include "Generators/plDepends.h"

#include "Generators/plDependsFolders.h"
#include "Generators/plDependsTarget.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/FileContents.h"

#include <cstring>
#include <ostream>
#include <string_view>
#include <unordered_map>

namespace {

// Whether the dependee holds the text of the size and digest recorded.
bool SameText(plDependsInternal const& in, std::size_t i,
              std::string_view name, long long size)
{
  long long had = 0;
  std::string_view digest;
  // The size is compared first, so a file of another length is not read. A record without a digest
  // does not match, which also keeps the empty digest of an unreadable file from comparing equal.
  if (!in.GetDependeeText(i, had, digest) || had != size || digest.empty()) {
    return false;
  }
  return plDepends::FileDigest(std::string(name)) == digest;
}

// Empty names (doubled slashes), "." and "..".
bool IsDotName(std::string const& path, std::string::size_type begin,
               std::string::size_type end)
{
  return end == begin || (end == begin + 1 && path[begin] == '.') ||
    (end == begin + 2 && path[begin] == '.' && path[begin + 1] == '.');
}

// For a full path.
bool HasDotComponent(std::string const& path)
{
  // Starts past the leading slash. The loop runs while begin is at most the size, so the empty
  // name after a trailing slash counts too: for "/a/" begin reaches 3 and the result is true.
  std::string::size_type begin = 1;
  while (begin <= path.size()) {
    std::string::size_type end = path.find('/', begin);
    if (end == std::string::npos) {
      end = path.size();
    }
    if (IsDotName(path, begin, end)) {
      return true;
    }
    begin = end + 1;
  }
  return false;
}

// The full path without "." and empty names, each ".." taking away the
// name before it (none at the root).  Says whether a ".." took one away.
std::string CollapseDots(std::string const& path, bool& droppedName)
{
  // "/a/b/../c" collects a and b, drops b and adds c, giving "/a/c" with droppedName true. "/../a"
  // gives "/a" with droppedName false.
  std::vector<std::string> names;
  droppedName = false;
  std::string::size_type begin = 1;
  while (begin <= path.size()) {
    std::string::size_type end = path.find('/', begin);
    if (end == std::string::npos) {
      end = path.size();
    }
    std::string name = path.substr(begin, end - begin);
    if (name == "..") {
      if (!names.empty()) {
        names.pop_back();
        droppedName = true;
      }
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    begin = end + 1;
  }
  std::string out;
  for (std::string const& name : names) {
    out += '/';
    out += name;
  }
  return out.empty() ? "/" : out;
}

// The full path with the directory up to its last ".." resolved.
std::string ResolveBeforeLastParent(std::string const& path)
{
  std::string::size_type last = path.rfind("/../");
  if (last == std::string::npos) {
    return path;
  }
  // Keeps the last ".." in dir: for "/a/link/../b.h" it is "/a/link/..". If link leads to "/x/y",
  // dir resolves to "/x" and the result is "/x/b.h".
  std::string dir = path.substr(0, last + 3);
  std::string real = plsys::SystemTools::GetRealPath(dir.c_str());
  // A resolved path does not end in "..", so an equal string means nothing was resolved and the
  // path is kept.
  if (real == dir) {
    return path;
  }
  bool droppedName = false;
  std::string rest = CollapseDots(path.substr(last + 3), droppedName);
  // Joining a real directory of "/" to the rest would double the slash.
  return real == "/" ? rest : real + rest;
}

} // namespace

// FileTimeComparer starts null and must be set before Check, whose helpers use it without a test;
// WriteBlock and AboutToCompile accept null.
plDepends::plDepends(plLocalGenerator* lg, const char* targetDir)
  : LocalGenerator(lg)
  , Verbose(false)
  , FileTimeComparer(nullptr)
  , TargetDirectory(targetDir ? targetDir : "")
{
}

plDepends::~plDepends()
{
}

bool plDepends::Write(std::ostream& makeDepends,
                      std::ostream& internalDepends)
{
  std::string listVar = "PLIMO_DEPENDS_CHECK_" + this->Language;
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  std::vector<std::string> pairs;
  plSystemTools::ExpandListArgument(mf->GetSafeDefinition(listVar.c_str()),
                                    pairs);
  // The list alternates a source and its object; a last entry without a partner is skipped.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    std::string obj = this->LocalGenerator->Convert(
      pairs[i + 1].c_str(), plLocalGenerator::RootBinaryTop);
    if (!this->WriteDependencies(pairs[i].c_str(), obj.c_str(), makeDepends,
                                 internalDepends)) {
      return false;
    }
  }
  return this->Finalize(makeDepends, internalDepends);
}

bool plDepends::Finalize(std::ostream&, std::ostream&)
{
  return true;
}

bool plDepends::Check(const char* internalFile)
{
  std::string oldcwd = ".";
  // The internal file's name and the names in it may be relative to this directory, so both the
  // reading and the checks run there.
  if (!this->WorkingDirectory.empty() && this->WorkingDirectory != ".") {
    oldcwd = plsys::SystemTools::GetCurrentWorkingDirectory(false);
    plsys::SystemTools::ChangeDirectory(this->WorkingDirectory.c_str());
  }
  // A file that cannot be read as one is older than anything.
  bool okay = this->Checked.Read(internalFile) && this->CheckBlocks();
  // Goes back whatever the result was; oldcwd is still "." if the directory was not changed.
  if (oldcwd != ".") {
    plsys::SystemTools::ChangeDirectory(oldcwd.c_str());
  }
  return okay;
}

void plDepends::Clear(const char* file)
{
  if (this->Verbose) {
    std::string msg = "Clearing dependencies in \"";
    msg += file;
    msg += "\".\n";
    plSystemTools::Stdout(msg.c_str());
  }
  plGeneratedFileStream depFileStream(file);
  depFileStream << "# Empty dependencies file\n"
                << "# This may be replaced when dependencies are built.\n";
}

// Fails, so a class without its own version makes Write return false at the first pair.
bool plDepends::WriteDependencies(const char*, const char*, std::ostream&,
                                  std::ostream&)
{
  return false;
}

namespace {

std::string Quoted(std::string_view text)
{
  std::string q = "\"";
  q.append(text.data(), text.size());
  q += '"';
  return q;
}

} // namespace

void plDepends::Report(std::string const& text) const
{
  if (this->Verbose) {
    plSystemTools::Stdout(text.c_str());
  }
}

bool plDepends::CheckBlocks()
{
  plDependsInternal const& in = this->Checked;
  std::vector<plDependsInternal::Block> const& blocks = in.GetBlocks();
  // One verdict for each block, at the block's own index; FindValidBlock looks up PreviousVerdicts
  // in the same way.
  this->Verdicts.assign(blocks.size(), BlockValid);
  this->ChangedFiles.clear();
  std::vector<std::string> folders(in.GetFolders().begin(),
                                   in.GetFolders().end());
  plDependsFolders notFound(std::move(folders), this->FileTimeComparer);
  bool okay = true;
  // Lines before any object belong to no list: only a missing file counts.
  long long time = 0;
  // A missing file here fails the whole check but marks no block stale.
  for (std::size_t i = 0; i < in.GetOrphansEnd(); ++i) {
    std::string_view name = in.GetDependee(i);
    if (!this->FileTimeComparer->FileTime(name, &time)) {
      this->Report("Dependee " + Quoted(name) + " does not exist.\n");
      okay = false;
    }
  }
  // The loop does not stop at the first stale block: each one needs its own verdict, so that the
  // valid ones can still be reused.
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    plDependsInternal::Block const& block = blocks[b];
    Verdict verdict = this->CheckDependees(block);
    // Files that appeared are looked for only while the block is valid, since finding one could
    // raise the verdict no further than BlockStale.
    if (verdict == BlockValid &&
        (block.AbsentBegin != block.AbsentEnd || !block.Searched.empty()) &&
        this->CheckNotFound(block, notFound)) {
      verdict = BlockStale;
    }
    // A block lists at least its source.
    if (verdict == BlockValid && block.DependeesBegin == block.DependeesEnd) {
      this->Report("No dependees recorded for depender " +
                   Quoted(block.Object) + ".\n");
      verdict = BlockStale;
    }
    this->Verdicts[b] = verdict;
    okay = okay && verdict == BlockValid;
  }
  return okay;
}

plDepends::Verdict plDepends::CheckDependees(
  plDependsInternal::Block const& block)
{
  // One status read for each name (the comparer keeps it), whatever the
  // number of blocks that name it.  The same tick counts as newer: the
  // scan may have read the file before it was written.
  plDependsInternal const& in = this->Checked;
  Verdict verdict = BlockValid;
  long long time = 0;
  for (std::size_t i = block.DependeesBegin; i < block.DependeesEnd; ++i) {
    // With Since 100, a file of time 99 passes here; one of time 100, or a missing one, goes on to
    // CheckDependee.
    if (this->FileTimeComparer->FileTime(in.GetDependee(i), &time) &&
        time < block.Since) {
      continue;
    }
    Verdict v = this->CheckDependee(block, i);
    // The greatest verdict wins, so this depends on the order of the enum's values. The loop goes
    // on after a stale dependee so that ChangedFiles receives the others too.
    verdict = v > verdict ? v : verdict;
  }
  return verdict;
}

plDepends::Verdict plDepends::CheckDependee(
  plDependsInternal::Block const& block, std::size_t i)
{
  plDependsInternal const& in = this->Checked;
  plFileTimeComparison* ftc = this->FileTimeComparer;
  std::string_view name = in.GetDependee(i);
  long long time = 0;
  long long size = 0;
  bool exists = ftc->FileTimeAndSize(name, &time, &size);
  // The object's time is read only when a dependee changed after the
  // scan: it was made after every older one.
  long long made = 0;
  bool built = exists && ftc->FileTime(block.Object, &made);
  // A file of the scan's own tick that holds the text the scan read is
  // unchanged, and the object made after it was compiled from it.
  if (built && time == block.ScanTime && time == block.Since &&
      made >= time && SameText(in, i, name, size)) {
    // For example, scan and file at 100, object at 103, same size and digest. When Since is below
    // ScanTime the object was older than the scan, may lack what the scan read, and gets no such
    // exception.
    return BlockValid;
  }
  std::string why = "Dependee " + Quoted(name);
  // BlockStale means the recorded list may be wrong. A missing dependee, or one at least as new as
  // the object, also condemns the object and gives BlockStaleObject.
  Verdict verdict = BlockStale;
  if (!exists) {
    why += " does not exist for depender ";
    verdict = BlockStaleObject;
  } else if (built && time >= made) {
    why += " is newer than depender ";
    verdict = BlockStaleObject;
  } else {
    why += " is newer than the last scan of depender ";
  }
  if (exists) {
    this->ChangedFiles.emplace(name);
  }
  this->Report(why + Quoted(block.Object) + ".\n");
  return verdict;
}

bool plDepends::CheckNotFound(plDependsInternal::Block const& block,
                              plDependsFolders& folders)
{
  plDependsInternal const& in = this->Checked;
  // Recorded paths are tested one by one, without the shortcut by folder time used for the
  // searched names below.
  for (std::size_t i = block.AbsentBegin; i < block.AbsentEnd; ++i) {
    if (folders.IsFile(in.GetAbsent(i))) {
      this->Report("Dependee " + Quoted(in.GetAbsent(i)) +
                   " appeared after the last scan of depender " +
                   Quoted(block.Object) + ".\n");
      return true;
    }
  }
  // The folders' times first: a name's files are looked at only after a
  // folder it was looked for in changed.
  if (block.Searched.empty() ||
      folders.NewestOf(block.Searched) < block.ScanTime) {
    // Only folders strictly older than the scan are passed over: a file added in the scan's own
    // tick may have come after the lookup.
    return false;
  }
  std::string_view name = folders.FirstAppeared(block.Searched);
  if (name.empty()) {
    return false;
  }
  this->Report("Dependee <" + std::string(name) +
               "> appeared along the include path after the last scan of "
               "depender " + Quoted(block.Object) + ".\n");
  return true;
}

// PreviousVerdicts must be set together with Previous and cover all its blocks. An object without
// a block gives null just as a stale one does, so the caller has nothing to reuse in either case.
plDependsInternal::Block const* plDepends::FindValidBlock(
  std::string_view obj) const
{
  if (!this->Previous) {
    return nullptr;
  }
  long b = this->Previous->FindBlock(obj);
  if (b < 0 || (*this->PreviousVerdicts)[static_cast<std::size_t>(b)] !=
        BlockValid) {
    return nullptr;
  }
  return &this->Previous->GetBlocks()[static_cast<std::size_t>(b)];
}

std::string_view plDepends::BlockBody(
  plDependsInternal::Block const& block) const
{
  std::string_view text = this->Previous->GetText();
  // Skips the block's first line. The block must come from Previous, and the view returned lasts
  // only as long as the text Previous holds.
  std::size_t begin = text.find('\n', block.Begin);
  begin = begin == std::string_view::npos || begin > block.End ? block.End
                                                                : begin + 1;
  return text.substr(begin, block.End - begin);
}

bool plDepends::AboutToCompile(std::string const& obj, const char* src)
{
  plFileTimeComparison* ftc = this->FileTimeComparer;
  long long made = 0;
  long long time = 0;
  // An object that does not exist yet has to be compiled, and without a comparer the same is
  // assumed.
  if (!ftc || !ftc->FileTime(obj, &made)) {
    return true;
  }
  // Make builds an object of the source's tick again (the scan counts
  // that tick as newer), and one of the flags' tick not.
  std::string flags = this->TargetDirectory + "/flags.make";
  // With the object at 100, a source at 100 or flags at 101 give true, while flags at 100 do not.
  // A file whose time cannot be read does not count.
  return (ftc->FileTime(src, &time) && time >= made) ||
    (ftc->FileTime(flags, &time) && time > made);
}

// Fills gone with the names this scan did not find and the last block did not list as such. If the
// last block had a.h absent and now a.h and b.h are, only b.h is kept. False means no comparison
// was made and gone holds nothing of use.
bool plDepends::GoneSinceLastScan(std::string const& obj,
                                  ScannedList const& list,
                                  ScannedList& gone) const
{
  if (list.Absent.empty() && list.Searched.empty()) {
    return false;
  }
  plDependsInternal const* in = this->LastBlockIn;
  plDependsInternal::Block const* last = this->LastBlock;
  // The block from Previous is taken whatever its verdict, since a stale one still tells what the
  // last scan failed to find.
  if (!last && this->Previous) {
    long b = this->Previous->FindBlock(obj);
    in = this->Previous;
    last = b < 0 ? nullptr
                 : &this->Previous->GetBlocks()[static_cast<std::size_t>(b)];
  }
  if (!last) {
    return false;
  }
  plDependsInternal::Block const& block = *last;
  std::set<std::string_view> before;
  for (std::size_t i = block.AbsentBegin; i < block.AbsentEnd; ++i) {
    before.insert(in->GetAbsent(i));
  }
  std::vector<std::string_view> names;
  plDependsInternal::SplitSearched(block.Searched, names);
  std::set<std::string_view> searched(names.begin(), names.end());
  gone.Dependees = list.Dependees;
  for (std::string const& path : list.Absent) {
    if (!before.count(path)) {
      gone.Absent.insert(path);
    }
  }
  for (std::string const& name : list.Searched) {
    if (!searched.count(name)) {
      gone.Searched.insert(name);
    }
  }
  return true;
}

void plDepends::WriteBlock(std::ostream& internalDepends,
                           std::string const& obj, ScannedList const& list)
{
  long long since = this->ScanTime;
  long long made = 0;
  OutdatedObject outdated;
  if (this->Target) {
    ScannedList gone;
    // Without an earlier block to compare with, OutdatedBy gets the full list.
    bool known = this->GoneSinceLastScan(obj, list, gone);
    outdated.Why = this->Target->OutdatedBy(obj, known ? gone : list,
                                            this->IncludePath);
  }
  // An object about to go is made after the scan.
  if (!outdated.Why.empty()) {
    outdated.Object = obj;
    this->Outdated.push_back(std::move(outdated));
  } else if (this->FileTimeComparer &&
             this->FileTimeComparer->FileTime(obj, &made) && made < since) {
    // With the object at 90, an edit at 95 and the scan at 100, a Since of 90 makes the next check
    // notice the edit; 100 would hide it, though the object was built from the older text.
    since = made;
  }
  plDependsInternal::WriteObject(internalDepends, obj);
  plDependsInternal::WriteScanTime(internalDepends, this->ScanTime, since);
  for (std::string const& dep : list.Dependees) {
    // A name make cannot be given is still judged by the check, which
    // reads any name its file can hold.
    if (!plDependsInternal::CanHold(dep)) {
      continue;
    }
    plDependsInternal::WriteDependee(internalDepends, dep);
    auto text = list.TickTexts.find(dep);
    if (text != list.TickTexts.end()) {
      // This entry names no file, so it has to come straight after its dependee. Dependees without
      // one cannot pass SameText later.
      plDependsInternal::WriteSize(internalDepends, text->second.Size,
                                   text->second.Digest);
    }
  }
  for (std::string const& path : list.Absent) {
    plDependsInternal::WriteAbsent(internalDepends, path);
  }
  plDependsInternal::WriteSearched(internalDepends, list.Searched);
}

void plDepends::WriteRuleLine(std::string const& obj,
                              std::vector<std::string_view> const& deps,
                              std::ostream& makeDepends)
{
  bool named = false;
  for (std::string_view name : deps) {
    std::string dep(name);
    if (plLocalGenerator::FindRuleNameProblem(dep)) {
      continue;
    }
    // Converted names are kept across calls, because one header is often listed for many objects.
    auto known = this->DependRuleNames.find(dep);
    if (known == this->DependRuleNames.end()) {
      known =
        this->DependRuleNames
          .emplace(dep, this->LocalGenerator->ConvertToFileRuleName(dep, false))
          .first;
    }
    // The object is written along with the first usable name, so a list without one leaves just an
    // empty line instead of a rule with no dependencies.
    if (!named) {
      makeDepends << this->LocalGenerator->ConvertToRuleName(obj, true) << ":";
      named = true;
    }
    makeDepends << " " << known->second;
  }
  makeDepends << (named ? "\n\n" : "\n");
}

void plDepends::WriteRuleLine(std::string const& obj,
                              std::set<std::string> const& deps,
                              std::ostream& makeDepends)
{
  // The views point into deps, which stays alive for the whole call.
  std::vector<std::string_view> names(deps.begin(), deps.end());
  this->WriteRuleLine(obj, names, makeDepends);
}

std::string plDepends::FileDigest(std::string const& path)
{
  std::unique_ptr<char[]> data;
  std::size_t length = 0;
  // An unreadable file gives an empty string, which callers must tell apart from a digest.
  if (!plsys::FileContents::ReadRegular(path.c_str(), data, length)) {
    return std::string();
  }
  return plSystemTools::ComputeStringMD5(std::string_view(data.get(), length));
}

void plDepends::ReadIncludePath(plMakefile* mf, std::string const& lang,
                                std::vector<std::string>& path)
{
  std::string var = "PLIMO_" + lang + "_INCLUDE_PATH";
  // An undefined variable leaves path as it was.
  if (const char* value = mf->GetDefinition(var.c_str())) {
    plSystemTools::ExpandListArgument(value, path);
  }
}

void plDepends::SetIncludePathFromLanguage(const char* lang)
{
  ReadIncludePath(this->LocalGenerator->GetMakefile(), lang,
                  this->IncludePath);
}

std::string plDepends::FoundFileName(std::string const& path)
{
  bool full = !path.empty() && path[0] == '/';
  // Plain full paths return here without a cache entry or a look at the disk.
  if (full && !HasDotComponent(path)) {
    return path;
  }
  auto known = this->FoundFileNames.find(path);
  if (known != this->FoundFileNames.end()) {
    return known->second;
  }
  std::string fullPath = path;
  if (!full) {
    // Found along a relative include directory: relative to the working
    // directory, where the scan runs.
    if (this->FullWorkingDirectory.empty()) {
      // Read once and kept, so the working directory must stay the same while relative names are
      // being resolved.
      this->FullWorkingDirectory =
        plsys::SystemTools::GetCurrentWorkingDirectory();
      if (this->FullWorkingDirectory.empty()) {
        // Not cached, so a later call tries again.
        return path;
      }
    }
    fullPath = this->FullWorkingDirectory + "/" + path;
  }
  bool droppedName = false;
  std::string name = CollapseDots(fullPath, droppedName);
  // A ".." after a symbolic link leaves the link's target, not the name
  // before it.
  if (droppedName &&
      !plsys::SystemTools::SameFile(name.c_str(), fullPath.c_str())) {
    // "/s/link/../a.h" collapses to "/s/a.h", but if link leads to "/t/u" the file meant is
    // "/t/a.h". SameFile then fails and the links are resolved instead.
    name = ResolveBeforeLastParent(fullPath);
  }
  // Keyed by the path as given, before the working directory is added, to match the lookup above.
  this->FoundFileNames[path] = name;
  return name;
}
