#include "Generators/plDepends.h"

#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <cstring>
#include <ostream>
#include <string_view>
#include <unordered_map>

namespace {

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
  std::string dir = path.substr(0, last + 3);
  std::string real = plsys::SystemTools::GetRealPath(dir.c_str());
  if (real == dir) {
    return path;
  }
  bool droppedName = false;
  std::string rest = CollapseDots(path.substr(last + 3), droppedName);
  return real == "/" ? rest : real + rest;
}

} // namespace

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
  if (!this->WorkingDirectory.empty() && this->WorkingDirectory != ".") {
    oldcwd = plsys::SystemTools::GetCurrentWorkingDirectory(false);
    plsys::SystemTools::ChangeDirectory(this->WorkingDirectory.c_str());
  }
  // A file that cannot be read as one is older than anything.
  bool okay = this->Checked.Read(internalFile) && this->CheckBlocks();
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

bool plDepends::WriteDependencies(const char*, const char*, std::ostream&,
                                  std::ostream&)
{
  return false;
}

namespace {

// The files a scan looked for in vain that are there now, as a header is
// found; each name is looked at once however many blocks name it.
class AbsentFiles
{
public:
  explicit AbsentFiles(plFileTimeComparison* ftc)
    : Comparer(ftc)
  {
  }

  bool Appeared(std::string_view name)
  {
    auto known = this->Known.find(name);
    if (known == this->Known.end()) {
      known = this->Known
                .emplace(name, this->Comparer->FileIsFile(name))
                .first;
    }
    return known->second;
  }

private:
  plFileTimeComparison* Comparer;
  std::unordered_map<std::string_view, bool> Known;
};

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
  this->Verdicts.assign(blocks.size(), BlockValid);
  this->ChangedFiles.clear();
  plFileTimeComparison* ftc = this->FileTimeComparer;
  AbsentFiles absent(ftc);
  bool okay = true;
  // One status read for each name (the comparer keeps it), whatever the
  // number of blocks that name it.
  long long time = 0;
  // Lines before any object belong to no list: only a missing file counts.
  for (std::size_t i = 0; i < in.GetOrphansEnd(); ++i) {
    std::string_view name = in.GetDependee(i);
    if (!ftc->FileTime(name, &time)) {
      this->Report("Dependee " + Quoted(name) + " does not exist.\n");
      okay = false;
    }
  }
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    plDependsInternal::Block const& block = blocks[b];
    Verdict& verdict = this->Verdicts[b];
    for (std::size_t i = block.DependeesBegin; i < block.DependeesEnd; ++i) {
      std::string_view name = in.GetDependee(i);
      bool exists = ftc->FileTime(name, &time);
      // The same tick counts as newer: the scan may have read the file
      // before it was written.
      if (exists && time < block.ScanTime) {
        continue;
      }
      std::string why = "Dependee " + Quoted(name);
      long long made = 0;
      if (exists) {
        this->ChangedFiles.emplace(name);
      }
      if (!exists) {
        why += " does not exist for depender ";
        verdict = BlockStaleObject;
      } else if (ftc->FileTime(block.Object, &made) &&
                 time >= made) {
        // The object's time is read only when a dependee changed after
        // the scan: it was made after every older one.
        why += " is newer than depender ";
        verdict = BlockStaleObject;
      } else {
        why += " is newer than the last scan of depender ";
        verdict = verdict == BlockValid ? BlockStale : verdict;
      }
      this->Report(why + Quoted(block.Object) + ".\n");
    }
    for (std::size_t i = block.AbsentBegin; i < block.AbsentEnd; ++i) {
      if (absent.Appeared(in.GetAbsent(i))) {
        this->Report("Dependee " + Quoted(in.GetAbsent(i)) +
                     " appeared after the last scan of depender " +
                     Quoted(block.Object) + ".\n");
        verdict = verdict == BlockValid ? BlockStale : verdict;
      }
    }
    okay = okay && verdict == BlockValid;
  }
  return okay;
}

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
  std::size_t begin = text.find('\n', block.Begin);
  begin = begin == std::string_view::npos || begin > block.End ? block.End
                                                                : begin + 1;
  return text.substr(begin, block.End - begin);
}

void plDepends::WriteScanTime(std::ostream& internalDepends,
                              std::string const& obj)
{
  long long time = this->ScanTime;
  long long made = 0;
  if (this->FileTimeComparer && this->FileTimeComparer->FileTime(obj, &made) &&
      made < time) {
    time = made;
  }
  plDependsInternal::WriteScanTime(internalDepends, time);
}

void plDepends::WriteAbsent(std::ostream& internalDepends,
                            std::set<std::string> const& absent)
{
  for (std::string const& path : absent) {
    plDependsInternal::WriteAbsent(internalDepends, path);
  }
}

void plDepends::SetIncludePathFromLanguage(const char* lang)
{
  std::string includePathVar = "PLIMO_";
  includePathVar += lang;
  includePathVar += "_INCLUDE_PATH";
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  if (const char* includePath = mf->GetDefinition(includePathVar.c_str())) {
    plSystemTools::ExpandListArgument(includePath, this->IncludePath);
  }
}

std::string plDepends::FoundFileName(std::string const& path)
{
  bool full = !path.empty() && path[0] == '/';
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
      this->FullWorkingDirectory =
        plsys::SystemTools::GetCurrentWorkingDirectory();
      if (this->FullWorkingDirectory.empty()) {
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
    name = ResolveBeforeLastParent(fullPath);
  }
  this->FoundFileNames[path] = name;
  return name;
}
