// Where the running program, its companion programs and the module
// directory are, recorded in the cache.
#include "Driver/plimo.h"

#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

namespace {

// Locates the running program by its real path, looks for the companion programs beside it and for
// the module root around it, and stores what it finds as internal cache entries. AddPlimoPaths
// does this in one pass; when it gives up with 0, the entries written so far stay. FindPlimoRoot
// picks the root from an ordered list, two of whose candidates end in this suffix. Later the two
// command getters go through FindPlimoProgram, which starts from the PLIMO_COMMAND of the root
// makefile, and keep the answer in the driver.
const char* const VersionedShareDir = "/share/plimo-2.8";

// The text without its surrounding double quotes, when it has both.
std::string removeQuotes(std::string const& s)
{
  // The empty test has to come first, since front() and back() need at least one character. Text
  // quoted at one end only is returned unchanged.
  if (s.empty() || s.front() != '"' || s.back() != '"') {
    return s;
  }
  // A lone quote is both the first and the last character.
  return s.size() < 2 ? std::string() : s.substr(1, s.size() - 2);
}

bool Exists(std::string const& path)
{
  return plsys::SystemTools::FileExists(path.c_str());
}

bool IsModuleRoot(std::string const& root)
{
  return Exists(root + "/Modules/Plimo.plimo");
}

} // namespace

int plimo::AddPlimoPaths()
{
  std::string exeDir = plsys::SystemTools::GetRealPath(
    plSystemTools::GetExecutableDirectory());
  std::string programPath =
    exeDir + "/plimo" + plsys::SystemTools::GetExecutableExtension();
  if (!Exists(programPath)) {
    plSystemTools::Error("Plimo executable cannot be found at ",
                         programPath.c_str());
    return 0;
  }
  this->AddCacheEntry("PLIMO_COMMAND", programPath.c_str(),
                      "Path to Plimo executable.", plCacheManager::INTERNAL);

  std::string dir = plsys::SystemTools::GetFilenamePath(programPath);
  std::string ext = plsys::SystemTools::GetFilenameExtension(
    plsys::SystemTools::GetFilenameName(programPath));

  // An editor already in the cache is kept unless PlimoEditCommand names one for this run. The
  // choices are tried in order: that name, tplimo, plimo-gui. When none exists, the entry is left
  // as it was.
  if (!this->GetCacheManager()->GetCacheValue("PLIMO_EDIT_COMMAND") ||
      !this->PlimoEditCommand.empty()) {
    std::string editor;
    if (!this->PlimoEditCommand.empty()) {
      editor = dir + "/" + this->PlimoEditCommand + ext;
    }
    if (!Exists(editor)) {
      editor = dir + "/tplimo" + ext;
    }
    if (!Exists(editor)) {
      editor = dir + "/plimo-gui" + ext;
    }
    if (Exists(editor)) {
      this->AddCacheEntry("PLIMO_EDIT_COMMAND", editor.c_str(),
                          "Path to cache edit program executable.",
                          plCacheManager::INTERNAL);
    }
  }

  std::string vardo = dir + "/vardo" + ext;
  if (Exists(vardo)) {
    this->AddCacheEntry("PLIMO_VARDO_COMMAND", vardo.c_str(),
                        "Path to vardo program executable.",
                        plCacheManager::INTERNAL);
  }
  std::string kesto = dir + "/kesto" + ext;
  if (Exists(kesto)) {
    this->AddCacheEntry("PLIMO_KESTO_COMMAND", kesto.c_str(),
                        "Path to kesto program executable.",
                        plCacheManager::INTERNAL);
  }

  std::string root = this->FindPlimoRoot(exeDir, programPath);
  // FindPlimoRoot returns its last candidate even when none fits, so the result has to be tested
  // again; the error then has a directory to name.
  if (!IsModuleRoot(root)) {
    plSystemTools::Error("Could not find PLIMO_ROOT !!!\n"
                         "Plimo has most likely not been installed "
                         "correctly.\n"
                         "Modules directory not found in\n",
                         root.c_str());
    return 0;
  }
  this->AddCacheEntry("PLIMO_ROOT", root.c_str(), "Path to Plimo installation.",
                      plCacheManager::INTERNAL);
  return 1;
}

// The first candidate that holds Modules/Plimo.plimo, else the last one
// tried.
std::string plimo::FindPlimoRoot(std::string const& exeDir,
                                 std::string const& programPath) const
{
  std::vector<std::string> candidates;
  // The environment comes first, so a user can point the program at another module tree.
  if (const char* env = plsys::SystemTools::GetEnv("PLIMO_ROOT")) {
    candidates.push_back(env);
  }
  std::string parent = plsys::SystemTools::GetProgramPath(
    plsys::SystemTools::GetRealPath(programPath.c_str()).c_str());
  // Drops the last directory to get from the program's folder to the installation prefix:
  // /opt/plimo/bin becomes /opt/plimo, which gives the candidates /opt/plimo and
  // /opt/plimo/share/plimo-2.8.
  std::string::size_type slash = parent.rfind('/');
  if (slash != std::string::npos) {
    parent = parent.substr(0, slash);
  }
  candidates.push_back(parent);
  candidates.push_back(parent + VersionedShareDir);
  candidates.push_back(PLIMO_SOURCE_TREE_ROOT);
  candidates.push_back(exeDir + VersionedShareDir);
  candidates.push_back(exeDir);
  for (std::string const& candidate : candidates) {
    if (IsModuleRoot(candidate)) {
      return candidate;
    }
  }
  // Five candidates are added unconditionally, so the list is never empty and back() is valid.
  return candidates.back();
}

std::string plimo::FindPlimoProgram(const char* name) const
{
  if (!name || !*name) {
    return std::string();
  }
  // The command is taken from the root local generator's makefile, so it stays empty until a
  // global generator is set and has one.
  plLocalGenerator* lg =
    this->GlobalGenerator ? this->GlobalGenerator->GetRootLocalGenerator()
                          : nullptr;
  std::string command =
    lg ? lg->GetMakefile()->GetRequiredDefinition("PLIMO_COMMAND") : "";
  std::string exe = name;
  exe += plsys::SystemTools::GetExecutableExtension();

  std::string quotedDir = plsys::SystemTools::GetFilenamePath(command);
  std::string path =
    plsys::SystemTools::GetFilenamePath(removeQuotes(command)) + "/" + exe;
  if (!Exists(path)) {
    path = quotedDir + "/Debug/" + exe;
  }
  if (!Exists(path)) {
    path = quotedDir + "/Release/" + exe;
  }
  return path;
}

// Looked up on the first call and kept in VardoCommand. The pointer belongs to that member and is
// valid as long as the string is not changed.
const char* plimo::GetVardoCommand()
{
  if (this->VardoCommand.empty()) {
    this->VardoCommand = this->FindPlimoProgram("vardo");
  }
  if (this->VardoCommand.empty()) {
    plSystemTools::Error("Cannot find the Vardo executable");
    this->VardoCommand = "VARDO-COMMAND-NOT-FOUND";
  }
  return this->VardoCommand.c_str();
}

// Works as GetVardoCommand does, with KestoCommand as the member that holds the result and owns
// the returned text.
const char* plimo::GetKestoCommand()
{
  if (this->KestoCommand.empty()) {
    this->KestoCommand = this->FindPlimoProgram("kesto");
  }
  if (this->KestoCommand.empty()) {
    plSystemTools::Error("Cannot find the Kesto executable");
    this->KestoCommand = "KESTO-COMMAND-NOT-FOUND";
  }
  return this->KestoCommand.c_str();
}
