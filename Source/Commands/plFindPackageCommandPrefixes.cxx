/*
 * Gathers the directories under which a package may be installed, from variables, the environment,
 * the script, the registry and remembered build trees. ComputePrefixes runs these sources in a
 * fixed order, then reroots this->SearchPaths and gives its paths their trailing slashes in one
 * last step. The sources check their own switch and NoDefaultPath, except for the two lists given
 * by the user. Reading the registry can also change the disk, because entries whose path is gone
 * are deleted.
 */
#include "Commands/plFindPackageCommand.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include "ostra/Directory.h"
#include "ostra/FileStream.h"
#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"

#include <fstream>

namespace {

// Deletes the file when it goes out of scope, unless KeepFile was called.
class plFindPackageCommandHoldFile
{
public:
  // The path is borrowed and must outlive the guard.
  explicit plFindPackageCommandHoldFile(const char* file)
    : File(file)
  {
  }
  ~plFindPackageCommandHoldFile()
  {
    // A null File means that KeepFile was called.
    if (this->File) {
      plsys::SystemTools::RemoveFile(this->File);
    }
  }
  // A copy would hold the same path and delete the file even after KeepFile was called on the
  // first guard.
  plFindPackageCommandHoldFile(const plFindPackageCommandHoldFile&) = delete;
  plFindPackageCommandHoldFile& operator=(
    const plFindPackageCommandHoldFile&) = delete;
  void KeepFile() { this->File = nullptr; }

private:
  const char* File;
};

} // namespace

bool plFindPackageCommand::IsValidPackageName(std::string const& name)
{
  // The name becomes part of a directory path, so "/" is refused. The second test refuses names
  // made of dots alone: "Foo-1.2" passes both, while ".." matches the pattern and fails the
  // second.
  plsys::RegularExpression valid("^[A-Za-z0-9_.-]+$");
  return valid.find(name) &&
    name.find_first_not_of('.') != std::string::npos;
}

void plFindPackageCommand::ComputePrefixes()
{
  this->AddPrefixesPlimoVariable();
  this->AddPrefixesPlimoEnvironment();
  this->AddPrefixesUserHints();
  this->AddPrefixesSystemEnvironment();
  this->AddPrefixesRegistry();
  this->AddPrefixesBuilds();
  this->AddPrefixesPlimoSystemVariable();
  this->AddPrefixesUserGuess();
  // Must stay last: a path added later would miss the rerooting and the trailing slash that the
  // search code strips again.
  this->ComputeFinalPrefixes();
}

void plFindPackageCommand::AddPrefixesPlimoVariable()
{
  if (this->NoPlimoPath || this->NoDefaultPath) {
    return;
  }
  this->AddPlimoPath("PLIMO_PREFIX_PATH");
  this->AddPlimoPath("PLIMO_FRAMEWORK_PATH");
  this->AddPlimoPath("PLIMO_APPBUNDLE_PATH");
}

void plFindPackageCommand::AddPrefixesPlimoEnvironment()
{
  if (this->NoPlimoEnvironmentPath || this->NoDefaultPath) {
    return;
  }
  // <Name>_DIR in the environment is one path, never a list.
  std::string dir;
  if (plsys::SystemTools::GetEnv(this->DirVariable.c_str(), dir) &&
      !dir.empty()) {
    plsys::SystemTools::ConvertToUnixSlashes(dir);
    this->AddPathInternal(dir, OriginEnvironment);
  }
  this->AddEnvPath("PLIMO_PREFIX_PATH");
  this->AddEnvPath("PLIMO_FRAMEWORK_PATH");
  this->AddEnvPath("PLIMO_APPBUNDLE_PATH");
}

void plFindPackageCommand::AddPrefixesUserHints()
{
  // No switch is tested here, so hints still count when NoDefaultPath is set.
  this->AddPathsInternal(this->UserHintsPaths, OriginScript);
}

void plFindPackageCommand::AddPrefixesSystemEnvironment()
{
  if (this->NoSystemEnvironmentPath || this->NoDefaultPath) {
    return;
  }
  // The prefix of a bin or sbin directory of the PATH.
  std::vector<std::string> paths;
  plsys::SystemTools::GetPath(paths);
  for (std::string& d : paths) {
    std::string::size_type n = d.size();
    // The size tests must come first, since n - 4 would wrap for a shorter string and compare
    // would throw. "/opt/foo/bin" becomes "/opt/foo", while "/opt/tools" is passed on as it is.
    if ((n >= 4 && d.compare(n - 4, 4, "/bin") == 0) ||
        (n >= 5 && d.compare(n - 5, 5, "/sbin") == 0)) {
      d = plsys::SystemTools::GetFilenamePath(d);
    }
    this->AddPathInternal(d, OriginEnvironment);
  }
}

void plFindPackageCommand::AddPrefixesRegistry()
{
  if (this->NoRegistry || this->NoDefaultPath) {
    return;
  }
  const char* home = plsys::SystemTools::GetEnv("HOME");
  if (!home || !IsValidPackageName(this->Name)) {
    return;
  }
  this->LoadPackageRegistryDir(std::string(home) + "/.plimo/packages/" +
                               this->Name);
}

void plFindPackageCommand::LoadPackageRegistryDir(std::string const& dir)
{
  plsys::Directory files;
  if (!files.Load(dir)) {
    return;
  }
  for (unsigned long i = 0; i < files.GetNumberOfFiles(); ++i) {
    std::string fname = dir + "/" + files.GetFile(i);
    // This also skips "." and "..", before a guard exists that could try to remove them.
    if (plsys::SystemTools::FileIsDirectory(fname.c_str())) {
      continue;
    }
    // An entry is deleted only when it names a path that is gone.
    plFindPackageCommandHoldFile holdFile(fname.c_str());
    // Declared after holdFile and so destroyed before it: the stream is closed by the time the
    // guard removes the file, which Windows needs.
    plsys::ifstream fin(fname.c_str());
    // A file that cannot be opened is kept, because its content is unknown.
    if (!fin || this->CheckPackageRegistryEntry(fin)) {
      holdFile.KeepFile();
    }
  }
}

// Returns true to keep the entry, which covers the doubtful cases too, and false to have it
// deleted.
bool plFindPackageCommand::CheckPackageRegistryEntry(std::istream& is)
{
  std::string line;
  // The first line alone counts. An empty file or a relative path adds no prefix, but the entry
  // stays.
  if (!plsys::SystemTools::GetLineFromStream(is, line) ||
      !plsys::SystemTools::FileIsFullPath(line.c_str())) {
    return true;
  }
  std::string path = line;
  plsys::SystemTools::ConvertToUnixSlashes(path);
  if (path.empty() || path[0] != '/') {
    // "~" could not be expanded: nothing is known about the entry.
    return true;
  }
  if (plsys::SystemTools::FileExists(path.c_str())) {
    // An entry may name a file, which stands for its directory: "/work/foo/FooConfig.plimo" adds
    // "/work/foo".
    if (!plsys::SystemTools::FileIsDirectory(path.c_str())) {
      path = plsys::SystemTools::GetFilenamePath(path);
    }
    this->AddPathInternal(path, OriginAbsolute);
    return true;
  }
  // A failed FileExists is not taken as proof that the path is gone. FileIsMissing has the last
  // word.
  return !plsys::SystemTools::FileIsMissing(path.c_str());
}

void plFindPackageCommand::AddPrefixesBuilds()
{
  if (this->NoBuilds || this->NoDefaultPath) {
    return;
  }
  // The build directories that the older set-up program remembered.
  for (int i = 0; i <= 10; ++i) {
    std::string where = "[HKEY_CURRENT_USER\\Software\\Velgar\\"
                        "Settings\\StartPath;WhereBuild" +
      std::to_string(i) + "]";
    // Expands the text in place. Whatever is left afterwards is used only if it is the full path
    // of an existing directory.
    plSystemTools::ExpandRegistryValues(where);
    plsys::SystemTools::ConvertToUnixSlashes(where);
    if (plsys::SystemTools::FileIsFullPath(where.c_str()) &&
        plsys::SystemTools::FileIsDirectory(where.c_str())) {
      this->AddPathInternal(where, OriginAbsolute);
    }
  }
}

void plFindPackageCommand::AddPrefixesPlimoSystemVariable()
{
  if (this->NoPlimoSystemPath || this->NoDefaultPath) {
    return;
  }
  this->AddPlimoPath("PLIMO_SYSTEM_PREFIX_PATH");
  this->AddPlimoPath("PLIMO_SYSTEM_FRAMEWORK_PATH");
  this->AddPlimoPath("PLIMO_SYSTEM_APPBUNDLE_PATH");
}

void plFindPackageCommand::AddPrefixesUserGuess()
{
  this->AddPathsInternal(this->UserGuessPaths, OriginScript);
}

void plFindPackageCommand::ComputeFinalPrefixes()
{
  // Rerooting comes first, so that the slashes are put on the rerooted paths.
  this->RerootPaths(this->SearchPaths);
  this->AddTrailingSlashes(this->SearchPaths);
}
