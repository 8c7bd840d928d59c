#include "Generators/plDepends.h"

#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/FileStream.h"

#include <cstring>
#include <fstream>
#include <limits>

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

// The rest of the stream; nothing for one that cannot be read.  A file
// is read in one piece.
void ReadWhole(std::istream& is, std::string& text)
{
  std::streambuf* buf = is.rdbuf();
  std::streampos here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
  std::streampos end = buf->pubseekoff(0, std::ios::end, std::ios::in);
  if (here != std::streampos(-1) && end != std::streampos(-1)) {
    buf->pubseekpos(here, std::ios::in);
    if (end > here) {
      std::size_t had = text.size();
      text.resize(had + static_cast<std::size_t>(end - here));
      std::streamsize got = buf->sgetn(&text[had], end - here);
      text.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
    }
  }
  char buffer[16384];
  while (is.read(buffer, sizeof(buffer)) || is.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(is.gcount()));
  }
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

bool plDepends::Check(const char* makeFile, const char* internalFile,
                      DependencyMap& validDeps)
{
  std::string oldcwd = ".";
  if (!this->WorkingDirectory.empty() && this->WorkingDirectory != ".") {
    oldcwd = plsys::SystemTools::GetCurrentWorkingDirectory(false);
    plsys::SystemTools::ChangeDirectory(this->WorkingDirectory.c_str());
  }
  bool okay = true;
  this->InternalDependFile = internalFile;
  this->CheckedInternal.clear();
  this->StaleBlocks.clear();
  this->ClearedMakeDepends.clear();
  plsys::ifstream fin(internalFile);
  if (!(fin && this->CheckDependencies(fin, validDeps))) {
    if (!plsys::SystemTools::ReadWholeFile(makeFile,
                                           this->ClearedMakeDepends)) {
      this->ClearedMakeDepends.clear();
    }
    this->Clear(makeFile);
    plsys::SystemTools::RemoveFile(internalFile);
    okay = false;
  }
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

// The object of one block of the internal file, its time read only when
// a dependee changed after the scan.
struct Depender
{
  std::string Name;
  bool Examined = false;
  bool Exists = false;
  long long Time = 0;
};

// Whether the depender's recorded dependencies are out of date for this
// dependee: it is missing, or it changed after the scan that wrote the
// internal file at scanTime and after the depender was made (a missing
// depender tells nothing of when the includes were read).  The message for
// the verbose report goes to why.
bool DependeeNewer(plFileTimeComparison* ftc, long long scanTime,
                   Depender& depender, std::string const& dependee,
                   std::string& why)
{
  // One status read for each name: a header most objects include is
  // examined once.
  long long time = 0;
  if (!ftc->FileTime(dependee, &time)) {
    why = "Dependee \"" + dependee + "\" does not exist for depender \"" +
      depender.Name + "\".\n";
    return true;
  }
  if (time < scanTime) {
    return false;
  }
  if (!depender.Examined) {
    depender.Examined = true;
    depender.Exists = ftc->FileTime(depender.Name, &depender.Time);
  }
  if (depender.Exists && depender.Time >= time) {
    return false;
  }
  why = "Dependee \"" + dependee + "\" is newer than depender \"" +
    depender.Name + "\".\n";
  return true;
}

} // namespace

namespace {

// The lines of the internal file that are not comments, with a trailing
// carriage return removed.
class InternalLines
{
public:
  explicit InternalLines(std::string const& text)
    : Next(text.data())
    , End(text.data() + text.size())
  {
  }

  bool Step(const char*& line, const char*& lineEnd)
  {
    while (this->Next != this->End) {
      const char* p = this->Next;
      const char* eol =
        static_cast<const char*>(memchr(p, '\n', this->End - p));
      lineEnd = eol ? eol : this->End;
      this->Next = eol ? eol + 1 : this->End;
      if (lineEnd != p && lineEnd[-1] == '\r') {
        --lineEnd;
      }
      if (lineEnd != p && *p != '#' && *p != '\r') {
        line = p;
        return true;
      }
    }
    return false;
  }

private:
  const char* Next;
  const char* End;
};

} // namespace

bool plDepends::CheckDependencies(std::istream& internalDepends,
                                  DependencyMap& validDeps)
{
  std::string& text = this->CheckedInternal;
  ReadWhole(internalDepends, text);
  // An internal file that cannot be examined is older than anything.
  long long scanTime = 0;
  if (!this->FileTimeComparer->FileTime(this->InternalDependFile,
                                        &scanTime)) {
    scanTime = std::numeric_limits<long long>::min();
  }
  // Whether each depender's block, in order, is out of date.
  std::vector<bool>& stale = this->StaleBlocks;
  bool okay = true;
  Depender depender;
  std::string dependee;
  const char* line;
  const char* lineEnd;
  InternalLines lines(text);
  while (lines.Step(line, lineEnd)) {
    if (*line != ' ') {
      depender.Name.assign(line, lineEnd);
      depender.Examined = false;
      stale.push_back(false);
      continue;
    }
    dependee.assign(line + 1, lineEnd);
    std::string why;
    if (!DependeeNewer(this->FileTimeComparer, scanTime, depender, dependee,
                       why)) {
      continue;
    }
    if (this->Verbose) {
      plSystemTools::Stdout(why.c_str());
    }
    okay = false;
    // The object is built again: a header it named may be gone.
    if (!stale.empty() && !stale.back()) {
      plsys::SystemTools::RemoveFile(depender.Name.c_str());
      stale.back() = true;
    }
  }
  if (!this->DeferValidLists) {
    this->FillValidDependencies(validDeps);
  }
  return okay;
}

void plDepends::FillValidDependencies(DependencyMap& validDeps) const
{
  std::string const& text = this->CheckedInternal;
  std::vector<bool> const& stale = this->StaleBlocks;
  std::size_t block = 0;
  DependencyVector* current = nullptr;
  const char* line;
  const char* lineEnd;
  InternalLines lines(text);
  while (lines.Step(line, lineEnd)) {
    if (*line == ' ') {
      if (current) {
        current->emplace_back(line + 1, lineEnd);
      }
      continue;
    }
    std::string depender(line, lineEnd);
    // A later block of a name replaces the earlier one's list.
    if (stale[block++]) {
      validDeps.erase(depender);
      current = nullptr;
      continue;
    }
    // The internal file lists the objects in order: each goes at the end.
    auto entry = validDeps.emplace_hint(validDeps.end(), std::move(depender),
                                        DependencyVector());
    entry->second.clear();
    current = &entry->second;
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
