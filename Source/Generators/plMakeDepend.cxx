/*
 * Finds what a source file includes by scanning its text, without running a preprocessor, and
 * gathers the result in a graph of nodes. FindDependencies turns a name into a node, and
 * GenerateDependInformation then scans the file, accepts it as a known source or gives it up.
 * DependWalk and AddDependency lead back into GenerateDependInformation, so the recursion runs
 * depth first over the shared NodeTable. SetMakefile has to come before the first search, because
 * the lookup of missing files goes through Makefile.
 */
#include "Generators/plMakeDepend.h"

#include "ostra/SystemTools.h"
#include "Generators/plDependInformation.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "System/plSystemTools.h"

#include <fstream>

plMakeDepend::plMakeDepend()
  : Makefile(nullptr)
  , ReportSkippedIncludes(false)
  , IncludeFileExpression("^.*$")
  , ComplainFileExpression("^$")
{
}

plMakeDepend::~plMakeDepend() = default;

void plMakeDepend::SetMakefile(plMakefile* makefile)
{
  this->Makefile = makefile;
  this->IncludeFileExpression.compile(makefile->GetIncludeRegularExpression());
  this->ComplainFileExpression.compile(
    makefile->GetComplainRegularExpression());
  for (std::string const& dir : makefile->GetIncludeDirectories()) {
    std::string path = dir;
    makefile->ExpandVariablesInString(path);
    this->AddSearchPath(path.c_str());
  }
}

void plMakeDepend::AddSearchPath(const char* path)
{
  this->SearchDirectories.push_back(path);
}

const plDependInformation* plMakeDepend::FindDependencies(const char* file)
{
  plDependInformation* info = this->GetDependInformation(file, nullptr);
  this->GenerateDependInformation(info);
  return info;
}

void plMakeDepend::GenerateDependInformation(plDependInformation* info)
{
  if (info->Visited) {
    return;
  }
  // Set before the walk, not after: if a.h includes b.h and b.h includes a.h, the second visit to
  // a.h returns at once instead of recursing without end.
  info->Visited = true;
  std::string const path = info->ResolvedPath;
  if (IsFile(path)) {
    this->DependWalk(info);
    return;
  }
  if (this->FindSourceFile(info, path)) {
    return;
  }
  // The expression is tried on the name as written, not on the resolved path. A name it does not
  // find is dropped silently, and the node is left with an empty ResolvedPath.
  if (this->ComplainFileExpression.find(info->SpelledName.c_str())) {
    plSystemTools::Error("error cannot find dependencies for ", path.c_str());
  } else {
    info->ResolvedPath = "";
  }
}

bool plMakeDepend::FindSourceFile(plDependInformation* info,
                                  std::string const& path)
{
  // The source is looked up by bare name, so /b/gen.h asks for gen. Its full path must then equal
  // the path, alone or joined to a search directory, which rules out a namesake elsewhere.
  std::string name = plsys::SystemTools::GetFilenameWithoutExtension(path);
  plSourceFile* sf = this->Makefile->GetSource(name.c_str());
  if (!sf) {
    return false;
  }
  // A file not made yet, such as a generated source, is accepted unread;
  // the lookup reports nothing itself.
  std::string error;
  std::string const& full = sf->GetFullPath(&error);
  if (full == path) {
    return true;
  }
  for (std::string const& dir : this->SearchDirectories) {
    std::string candidate = plsys::SystemTools::JoinFolderAndName(dir, path);
    if (full == candidate) {
      info->ResolvedPath = candidate;
      return true;
    }
  }
  return false;
}

void plMakeDepend::DependWalk(plDependInformation* info)
{
  // Group 1 is the name between the delimiters: "# include <sys/a.h>" gives sys/a.h. An include
  // through a macro is passed over, and conditions are not evaluated, so one inside an inactive
  // #if counts too.
  plsys::RegularExpression includeLine(
    "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]+)[\">]");
  std::ifstream fin(info->ResolvedPath.c_str());
  if (!fin) {
    plSystemTools::Error("Cannot open ", info->ResolvedPath.c_str());
    return;
  }
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    if (!includeLine.find(line.c_str())) {
      continue;
    }
    std::string includeFile = includeLine.match_text(1);
    if (!this->IncludeFileExpression.find(includeFile.c_str())) {
      if (this->ReportSkippedIncludes) {
        std::string message = "Skipping " + includeFile + " for file " +
          info->ResolvedPath;
        plSystemTools::Error(message.c_str());
      }
      continue;
    }
    this->AddDependency(info, includeFile.c_str());
  }
}

void plMakeDepend::AddDependency(plDependInformation* info, const char* file)
{
  plDependInformation* dependInfo =
    this->GetDependInformation(file, info->Directory.c_str());
  this->GenerateDependInformation(dependInfo);
  info->AddDependencies(dependInfo);
}

plDependInformation* plMakeDepend::GetDependInformation(const char* file,
                                                        const char* extraPath)
{
  std::string fullPath = this->FullPath(file, extraPath);
  std::unique_ptr<plDependInformation>& slot = this->NodeTable[fullPath];
  if (!slot) {
    // The lookup above has already inserted the empty slot, so size() counts it and the first node
    // gets 1.
    slot.reset(new plDependInformation(this->NodeTable.size()));
    slot->ResolvedPath = fullPath;
    slot->Directory = plsys::SystemTools::GetFilenamePath(fullPath);
    slot->SpelledName = file;
  }
  return slot.get();
}

std::string plMakeDepend::FullPath(const char* fname, const char* extraPath)
{
  // One name can resolve differently for files in different directories, hence a cache for each
  // extraPath; null shares the empty key.
  std::map<std::string, std::string>& cache =
    this->PathCache[extraPath ? extraPath : ""];
  std::map<std::string, std::string>::const_iterator hit = cache.find(fname);
  if (hit != cache.end()) {
    return hit->second;
  }
  std::string found;
  if (plsys::SystemTools::FileExists(fname, true)) {
    found = plsys::SystemTools::CollapseFullPath(fname);
  }
  for (std::vector<std::string>::const_iterator dir =
         this->SearchDirectories.begin();
       found.empty() && dir != this->SearchDirectories.end(); ++dir) {
    std::string candidate =
      plsys::SystemTools::JoinFolderAndName(*dir, fname);
    if (IsFile(candidate)) {
      found = plsys::SystemTools::CollapseFullPath(candidate.c_str());
    }
  }
  if (found.empty() && extraPath) {
    std::string candidate =
      plsys::SystemTools::JoinFolderAndName(extraPath, fname);
    if (IsFile(candidate)) {
      found = plsys::SystemTools::CollapseFullPath(candidate.c_str());
    }
  }
  if (found.empty()) {
    // A miss is not cached, so the next request for the name searches the disk again.
    return fname;
  }
  cache[fname] = found;
  return found;
}

bool plMakeDepend::IsFile(std::string const& path)
{
  return !path.empty() && plsys::SystemTools::FileExists(path.c_str(), true);
}

