#include "Generators/plDepends.h"

#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/FileStream.h"

#include <fstream>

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

bool plDepends::Check(const char* makeFile, const char* internalFile,
                      DependencyMap& validDeps)
{
  std::string oldcwd = ".";
  if (!this->WorkingDirectory.empty() && this->WorkingDirectory != ".") {
    oldcwd = plsys::SystemTools::GetCurrentWorkingDirectory(false);
    plsys::SystemTools::ChangeDirectory(this->WorkingDirectory.c_str());
  }
  bool okay = true;
  plsys::ifstream fin(internalFile);
  if (!(fin && this->CheckDependencies(fin, validDeps))) {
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

// Whether the depender is out of date for this dependee; the message for
// the verbose report goes to why.
bool DependeeNewer(plFileTimeComparison* ftc, std::string const& depender,
                   bool dependerExists, std::string const& dependee,
                   std::string& why)
{
  // One status read for each name: a header most objects include is
  // examined once.
  if (!ftc->FileExists(dependee.c_str())) {
    why = "Dependee \"" + dependee + "\" does not exist for depender \"" +
      depender + "\".\n";
    return true;
  }
  if (!dependerExists) {
    return false;
  }
  int result = 0;
  if (!ftc->FileTimeCompare(depender.c_str(), dependee.c_str(), &result) ||
      result < 0) {
    why = "Dependee \"" + dependee + "\" is newer than depender \"" +
      depender + "\".\n";
    return true;
  }
  return false;
}

} // namespace

bool plDepends::CheckDependencies(std::istream& internalDepends,
                                  DependencyMap& validDeps)
{
  bool okay = true;
  std::string depender;
  bool haveDepender = false;
  bool dependerExists = false;
  DependencyVector* currentDependencies = nullptr;
  std::string line;
  // Lines are read whole, however long.
  while (plsys::SystemTools::GetLineFromStream(internalDepends, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.erase(line.size() - 1);
    }
    if (line.empty() || line[0] == '#' || line[0] == '\r') {
      continue;
    }
    if (line[0] != ' ') {
      depender = line;
      haveDepender = true;
      dependerExists = this->FileTimeComparer->FileExists(depender.c_str());
      currentDependencies = &validDeps[depender];
      currentDependencies->clear();
      continue;
    }
    std::string dependee = line.substr(1);
    if (currentDependencies) {
      currentDependencies->push_back(dependee);
    }
    std::string why;
    if (!DependeeNewer(this->FileTimeComparer, depender,
                       haveDepender && dependerExists, dependee, why)) {
      continue;
    }
    if (this->Verbose) {
      plSystemTools::Stdout(why.c_str());
    }
    okay = false;
    if (currentDependencies) {
      validDeps.erase(depender);
      currentDependencies = nullptr;
    }
    if (haveDepender && dependerExists) {
      plsys::SystemTools::RemoveFile(depender.c_str());
      dependerExists = false;
    }
  }
  return okay;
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
