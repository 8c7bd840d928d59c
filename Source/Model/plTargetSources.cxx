/*
 * Keeps a target's source list, extends it through custom commands, and works out where sources go
 * in a bundle. Sources enter the list through AddSourceFile, which the tracer uses too.
 * TraceDependencies starts from the listed sources, follows names to the files whose rules produce
 * them, and records those files as Depends of the source being processed; a dependency that names
 * a target becomes a utility instead. The placement code works apart from this, filling a flags
 * map on the first request.
 */
#include "Model/plTarget.h"

#include "Driver/plimo.h"
#include "Language/plGeneratorExpression.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTargetInternals.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <map>
#include <queue>
#include <set>
#include <cstring>

// Adding sources ------------------------------------------------------------

void plTarget::AddSources(std::vector<std::string> const& srcs)
{
  for (std::string const& src : srcs) {
    this->AddSource(src.c_str());
  }
}

plSourceFile* plTarget::AddSource(const char* s)
{
  // The name is taken as given: expanding it again would read its
  // backslashes and "${" as the language's.
  plSourceFile* sf = this->Makefile->GetOrCreateSource(s);
  this->AddSourceFile(sf);
  return sf;
}

// SourceEntries doubles as the membership test: emplace reports false for a file already there, so
// adding a.c twice leaves one item in SourceFiles, at its first position.
void plTarget::AddSourceFile(plSourceFile* sf)
{
  if (this->Internal->SourceEntries.emplace(sf, plTargetInternals::SourceEntry())
        .second) {
    this->SourceFiles.push_back(sf);
  }
}

// Null means the file was never added; an added file with no recorded dependencies gives an empty
// list. The pointer leads into SourceEntries and must not outlive it.
std::vector<plSourceFile*> const* plTarget::GetSourceDepends(plSourceFile* sf)
{
  auto i = this->Internal->SourceEntries.find(sf);
  return i == this->Internal->SourceEntries.end() ? nullptr
                                                  : &i->second.Depends;
}

bool plTarget::FindSourceFiles()
{
  // The first source without a full path ends the check, so later ones go unexamined. False can
  // come back without a message, when GetFullPath gave no error text.
  for (plSourceFile* sf : this->SourceFiles) {
    std::string e;
    if (sf->GetFullPath(&e).empty()) {
      if (!e.empty()) {
        this->Makefile->GetPlimoInstance()->IssueMessage(
          plimo::FATAL_ERROR, e, this->GetBacktrace());
      }
      return false;
    }
  }
  return true;
}

// Dependency tracing --------------------------------------------------------

namespace {

// One trace of one target's sources through the custom commands of its
// directory.  Every source is processed once; every name asked once.
class plTargetTraceDependencies
{
public:
  plTargetTraceDependencies(plTarget* target, plTargetInternals* internal,
                            const char* vsProjectFile);
  void Trace();

private:
  void QueueSource(plSourceFile* sf);
  void FollowName(std::string const& name);
  void FollowNames(std::vector<std::string> const& names);
  bool IsUtility(std::string const& dep);
  void CheckCustomCommand(plCustomCommand const& cc);
  void CheckCustomCommands(const std::vector<plCustomCommand>& commands);

  plTarget* Target;               // not owned
  plTargetInternals* Internal;    // not owned
  plMakefile* Makefile;           // not owned
  plTargetInternals::SourceEntry* CurrentEntry; // null between sources
  std::queue<plSourceFile*> SourceQueue;
  std::set<plSourceFile*> SourcesQueued;
  std::map<std::string, plSourceFile*> NameMap; // null answers cached too
};

// Seeds the queue. CurrentEntry is null throughout, so whatever the project file and the target's
// own build commands lead to joins the target without being recorded as a dependency of some
// source.
plTargetTraceDependencies::plTargetTraceDependencies(
  plTarget* target, plTargetInternals* internal, const char* vsProjectFile)
  : Target(target)
  , Internal(internal)
  , Makefile(target->GetMakefile())
  , CurrentEntry(nullptr)
{
  // A copy: queueing adds to the target's list.
  std::vector<plSourceFile*> sources = this->Target->GetSourceFiles();
  for (plSourceFile* sf : sources) {
    this->QueueSource(sf);
  }
  if (vsProjectFile) {
    this->FollowName(vsProjectFile);
  }
  this->CheckCustomCommands(this->Target->GetPreBuildCommands());
  this->CheckCustomCommands(this->Target->GetPreLinkCommands());
  this->CheckCustomCommands(this->Target->GetPostBuildCommands());
}

void plTargetTraceDependencies::Trace()
{
  // The queue grows while it is drained, as following a name may queue its producer. The loop
  // still ends when two rules depend on each other, because SourcesQueued also remembers files
  // already popped.
  while (!this->SourceQueue.empty()) {
    plSourceFile* sf = this->SourceQueue.front();
    this->SourceQueue.pop();
    // QueueSource has already made this entry through AddSourceFile. The pointer is held while
    // further sources are inserted, so SourceEntries must be a container whose elements stay in
    // place on insertion.
    this->CurrentEntry = &this->Internal->SourceEntries[sf];

    if (const char* additionalDeps = sf->GetProperty("OBJECT_DEPENDS")) {
      std::vector<std::string> objDeps;
      plSystemTools::ExpandListArgument(additionalDeps, objDeps);
      this->FollowNames(objDeps);
    }
    // A rule of the directory that produces this very file.
    this->FollowName(sf->GetFullPath());
    this->FollowNames(sf->GetDepends());
    if (plCustomCommand const* cc = sf->GetCustomCommand()) {
      this->CheckCustomCommand(*cc);
    }
  }
  this->CurrentEntry = nullptr;
}

void plTargetTraceDependencies::QueueSource(plSourceFile* sf)
{
  if (this->SourcesQueued.insert(sf).second) {
    this->SourceQueue.push(sf);
    this->Target->AddSourceFile(sf);
  }
}

void plTargetTraceDependencies::FollowName(std::string const& name)
{
  auto i = this->NameMap.find(name);
  if (i == this->NameMap.end()) {
    plSourceFile* sf = this->Makefile->GetSourceFileWithOutput(name.c_str());
    i = this->NameMap.emplace(name, sf).first;
  }
  if (plSourceFile* sf = i->second) {
    // The dependency is recorded even when the file is already queued: if x.c and y.c both need
    // gen.h, its producer is processed once but appears in the Depends of both.
    if (this->CurrentEntry) {
      this->CurrentEntry->Depends.push_back(sf);
    }
    this->QueueSource(sf);
  }
}

void plTargetTraceDependencies::FollowNames(
  std::vector<std::string> const& names)
{
  for (std::string const& name : names) {
    this->FollowName(name);
  }
}

// Tells whether a dependency means a target, and adds the utility itself if so. Only the last path
// part is looked up, without an .exe ending: /out/bin/gen.exe is tried as gen, while gen.sh stays
// gen.sh. On false the caller follows the name as a file.
bool plTargetTraceDependencies::IsUtility(std::string const& dep)
{
  std::string util = plsys::SystemTools::GetFilenameName(dep);
  if (plsys::SystemTools::GetFilenameLastExtension(util) == ".exe") {
    util = plsys::SystemTools::GetFilenameWithoutLastExtension(util);
  }
  plTarget* t = this->Makefile->FindTargetToUse(util.c_str());
  if (!t) {
    return false;
  }
  // A path that is not full is matched by name alone, so gen and sub/gen both mean a target called
  // gen.
  if (!plsys::SystemTools::FileIsFullPath(dep.c_str())) {
    this->Target->AddUtility(util.c_str());
    return true;
  }
  // A full path names the target only when it points at its file.
  plTarget::TargetType type = t->GetType();
  if (type != plTarget::EXECUTABLE && type != plTarget::STATIC_LIBRARY &&
      type != plTarget::SHARED_LIBRARY && type != plTarget::MODULE_LIBRARY) {
    return false;
  }
  std::string tLocation = t->GetLocation(nullptr);
  tLocation = plsys::SystemTools::GetFilenamePath(tLocation);
  std::string depLocation = plsys::SystemTools::GetFilenamePath(dep);
  // Both directories are collapsed before the comparison, so /out/./bin equals /out/bin; as raw
  // text they would differ and no utility would be added.
  depLocation = plsys::SystemTools::CollapseFullPath(depLocation.c_str());
  tLocation = plsys::SystemTools::CollapseFullPath(tLocation.c_str());
  if (depLocation == tLocation) {
    this->Target->AddUtility(util.c_str());
    return true;
  }
  return false;
}

void plTargetTraceDependencies::CheckCustomCommand(plCustomCommand const& cc)
{
  // One evaluator serves all the command lines and gathers targets as words are processed, so
  // GetTargets is read only after the loop.
  plGeneratorExpression ge(this->Makefile, nullptr, cc.GetBacktrace(), true);
  for (plCustomCommandLine const& cl : cc.GetCommandLines()) {
    // front() needs at least one word in each command line. A library that shares the command's
    // name adds no utility here.
    std::string const& command = cl.front();
    plTarget* t = this->Makefile->FindTargetToUse(command.c_str());
    if (t && t->GetType() == plTarget::EXECUTABLE) {
      this->Target->AddUtility(command.c_str());
    }
    // Only the targets the expressions name are of interest here.
    for (std::string const& word : cl) {
      ge.Process(word);
    }
  }
  for (plTarget* t : ge.GetTargets()) {
    this->Target->AddUtility(t->GetName());
  }
  for (std::string const& dep : cc.GetDepends()) {
    if (!this->IsUtility(dep)) {
      this->FollowName(dep);
    }
  }
}

void plTargetTraceDependencies::CheckCustomCommands(
  const std::vector<plCustomCommand>& commands)
{
  for (plCustomCommand const& cc : commands) {
    this->CheckCustomCommand(cc);
  }
}

} // namespace

void plTarget::TraceDependencies(const char* vsProjectFile)
{
  if (this->TargetTypeValue == GLOBAL_TARGET) {
    return;
  }
  plTargetTraceDependencies tracer(this, this->Internal.Get(), vsProjectFile);
  tracer.Trace();
}

// Bundle and framework placement --------------------------------------------

plTarget::SourceFileFlags plTarget::GetTargetSourceFileFlags(
  const plSourceFile* sf)
{
  // The map is built once, so placement properties changed after the first query do not alter
  // later answers. A file without an entry gets default flags.
  this->ConstructSourceFileFlags();
  auto si = this->Internal->SourceFlagsMap.find(sf);
  return si == this->Internal->SourceFlagsMap.end() ? SourceFileFlags()
                                                    : si->second;
}

std::vector<std::string> plTarget::GetPublicHeaderPaths()
{
  std::vector<std::string> names;
  if (const char* headers = this->GetProperty("PUBLIC_HEADER")) {
    plSystemTools::ExpandListArgument(headers, names);
  }
  const char* dir = this->Makefile->GetCurrentDirectory();
  for (std::string& name : names) {
    // Relative names are resolved against the makefile's directory: inc/a.h under /src/lib becomes
    // /src/lib/inc/a.h.
    name = plsys::SystemTools::CollapseFullPath(name.c_str(), dir);
  }
  return names;
}

void plTarget::ConstructSourceFileFlags()
{
  if (this->Internal->SourceFileFlagsConstructed) {
    return;
  }
  this->Internal->SourceFileFlagsConstructed = true;

  struct Placement
  {
    const char* Property;
    SourceFileType Type;
    const char* Folder;
  };
  // Later rows win over earlier ones for a file named in several.
  static const Placement placements[] = {
    { "PUBLIC_HEADER", SourceFileTypePublicHeader, "Headers" },
    { "PRIVATE_HEADER", SourceFileTypePrivateHeader, "PrivateHeaders" },
    { "RESOURCE", SourceFileTypeResource, "Resources" },
  };
  for (Placement const& p : placements) {
    const char* files = this->GetProperty(p.Property);
    if (!files) {
      continue;
    }
    std::vector<std::string> relFiles;
    plSystemTools::ExpandListArgument(files, relFiles);
    for (std::string const& relFile : relFiles) {
      if (plSourceFile* sf = this->Makefile->GetSource(relFile.c_str())) {
        SourceFileFlags& flags = this->Internal->SourceFlagsMap[sf];
        flags.MacFolder = p.Folder;
        flags.Type = p.Type;
      }
    }
  }

  for (plSourceFile* sf : this->SourceFiles) {
    const char* location = sf->GetProperty("MACOSX_PACKAGE_LOCATION");
    if (!location) {
      continue;
    }
    SourceFileFlags& flags = this->Internal->SourceFlagsMap[sf];
    // A file the table has already placed keeps its folder. Otherwise a location of Resources
    // types the file as a resource, while Data/maps makes it bundle content in that folder.
    if (flags.Type == SourceFileTypeNormal) {
      flags.MacFolder = location;
      flags.Type = strcmp(location, "Resources") == 0
        ? SourceFileTypeResource
        : SourceFileTypeMacContent;
    }
  }
}
