/*
 * Records what a target links and completes its link line from recorded dependencies.
 * AddLinkLibrary appends each request to LinkLibraries, which AnalyzeLibDependencies later
 * rewrites, and to OriginalLinkLibraries, which keeps the request as made. If RecordDependencies
 * is set, the request also goes into a <name>_LIB_DEPENDS cache entry. AnalyzeLibDependencies
 * reads such entries through GatherDependencies, drops the dependencies that the line already
 * meets, and appends what Emit finds still needed. Writer and parser share the text form of
 * keyword, library and a semicolon after each, so they must change together.
 */
#include "Model/plTarget.h"

#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// ORDER LINK TYPES: the keywords of the <name>_LIB_DEPENDS records.
const char* const LinkTypeKeywords[] = { "general", "debug", "optimized" };

} // namespace

// Link requests --------------------------------------------------------------

void plTarget::AddLinkLibrary(plMakefile& mf, const char* target,
                              const char* lib, LinkLibraryType llt)
{
  // A target named among its own libraries is dropped, as is a null name.
  if (!lib || strcmp(lib, target) == 0) {
    return;
  }
  this->AddFramework(lib, llt);
  LibraryID tmp(lib, llt);
  this->LinkLibraries.push_back(tmp);
  this->OriginalLinkLibraries.push_back(tmp);
  // Must follow the change above: the link implementation is computed from OriginalLinkLibraries
  // and cached per configuration.
  this->ClearLinkMaps();

  if (this->RecordDependencies) {
    std::string targetEntry = target;
    targetEntry += "_LIB_DEPENDS";
    std::string dependencies = mf.GetSafeDefinition(targetEntry.c_str());
    // The link type serves as an index, so the enumerators must keep the order of the keyword
    // table. A debug request for bar appends debug;bar; to the entry.
    dependencies += LinkTypeKeywords[llt];
    dependencies += ";";
    dependencies += lib;
    dependencies += ";";
    mf.AddCacheDefinition(targetEntry.c_str(), dependencies.c_str(),
                          "Dependencies for the target",
                          plCacheManager::STATIC);
  }
}

void plTarget::ClearDependencyInformation(plMakefile& mf, const char* target)
{
  std::string depname = target;
  depname += "_LIB_DEPENDS";
  if (this->RecordDependencies) {
    // The entry is emptied, not removed. GatherDependencies treats an empty entry like a missing
    // one.
    mf.AddCacheDefinition(depname.c_str(), "", "Dependencies for target",
                          plCacheManager::STATIC);
  } else if (mf.GetDefinition(depname.c_str())) {
    std::string message = "Target ";
    message += target;
    message += " has dependency information when it shouldn't.\n";
    message += "Your cache is probably stale. Please remove the entry\n  ";
    message += depname;
    message += "\nfrom the cache.";
    plSystemTools::Error(message.c_str());
  }
}

void plTarget::MergeLinkLibraries(plMakefile& mf, const char* selfname,
                                  const LinkLibraryVectorType& libs)
{
  // The first entries are those merged last time.
  for (std::size_t i = this->PrevLinkedLibraries.size(); i < libs.size();
       ++i) {
    this->AddLinkLibrary(mf, selfname, libs[i].first.c_str(),
                         libs[i].second);
  }
  // Keeping the whole list lets the next call start behind it: after three merged entries, a list
  // of five adds only the last two. This relies on the list growing at its end.
  this->PrevLinkedLibraries = libs;
}

void plTarget::AddLinkDirectory(const char* d)
{
  // The set rejects repeats while the vector keeps the order of first mention, which is the search
  // order.
  if (d && this->LinkDirectoriesEmitted.insert(d).second) {
    this->LinkDirectories.push_back(d);
  }
}

bool plTarget::NameResolvesToFramework(const std::string& libname)
{
  return this->Makefile->GetLocalGenerator()
    ->GetGlobalGenerator()
    ->NameResolvesToFramework(libname);
}

bool plTarget::AddFramework(const std::string& libname, LinkLibraryType)
{
  if (!this->NameResolvesToFramework(libname)) {
    return false;
  }
  // Takes the directory that holds the framework: /x/Foo.framework becomes /x/Foo.framework/../
  // and collapses to /x. Several frameworks in one directory share a single entry.
  std::string frameworkDir = libname;
  frameworkDir += "/../";
  frameworkDir = plsys::SystemTools::CollapseFullPath(frameworkDir.c_str());
  if (std::find(this->Frameworks.begin(), this->Frameworks.end(),
                frameworkDir) == this->Frameworks.end()) {
    this->Frameworks.push_back(frameworkDir);
  }
  return true;
}

// The old-style analysis ------------------------------------------------------

std::size_t plTarget::LibraryIDHash::operator()(LibraryID const& id) const
{
  // The type is mixed in because one library may be requested as both debug and optimized, and
  // these are different keys.
  return std::hash<std::string>()(id.first) * 3 + id.second;
}

void plTarget::AnalyzeLibDependencies(const plMakefile& mf)
{
  for (LibraryID& lib : this->LinkLibraries) {
    // Names are expanded in place before anything else, since they serve as keys of the dependency
    // map and as part of the cache entry's name.
    mf.ExpandVariablesInString(lib.first, true, true, false, nullptr, -1,
                               false, true);
  }

  DependencyMap dep_map;
  for (auto lib = this->LinkLibraries.rbegin();
       lib != this->LinkLibraries.rend(); ++lib) {
    this->GatherDependencies(mf, *lib, dep_map);
  }

  // A dependency standing at or after the library is already satisfied.
  for (std::size_t i = 0; i < this->LinkLibraries.size(); ++i) {
    for (std::size_t j = i; j < this->LinkLibraries.size(); ++j) {
      // Starting j at i also removes a library's dependency on itself. For the line A B, where
      // each depends on the other, A's need for B is met and dropped, but B's need for A remains,
      // so the final line is A B A.
      this->DeleteDependency(dep_map, this->LinkLibraries[i],
                             this->LinkLibraries[j]);
    }
  }

  LibraryIDSet emitted;
  LibraryIDSet visited;
  LinkLibraryVectorType newLinkLibraries;
  for (auto lib = this->LinkLibraries.rbegin();
       lib != this->LinkLibraries.rend(); ++lib) {
    if (!lib->first.empty()) {
      // Emit adds the dependencies of the library and not the library itself, which already stands
      // on the line. The requested libraries thus keep their order and the additions follow them.
      this->Emit(*lib, dep_map, emitted, visited, newLinkLibraries);
    }
  }

  // Every library ends up before the libraries it depends on.
  this->LinkLibraries.insert(this->LinkLibraries.end(),
                             newLinkLibraries.rbegin(),
                             newLinkLibraries.rend());
}

void plTarget::InsertDependency(DependencyMap& depMap, const LibraryID& lib,
                                const LibraryID& dep)
{
  // Repeats are kept on purpose, since Emit repeats them on the link line.
  depMap[lib].push_back(dep);
}

void plTarget::DeleteDependency(DependencyMap& depMap, const LibraryID& lib,
                                const LibraryID& dep)
{
  auto map_itr = depMap.find(lib);
  if (map_itr == depMap.end()) {
    return;
  }
  LinkLibraryVectorType& depList = map_itr->second;
  // Removes each equal entry, and equal means the same name and the same link type.
  depList.erase(std::remove(depList.begin(), depList.end(), dep),
                depList.end());
}

void plTarget::Emit(const LibraryID& lib, const DependencyMap& dep_map,
                    LibraryIDSet& emitted, LibraryIDSet& visited,
                    LinkLibraryVectorType& link_line)
{
  if (emitted.count(lib)) {
    return;
  }
  // A cycle: the call that visited it first takes care of it.
  if (!visited.insert(lib).second) {
    return;
  }
  auto it = dep_map.find(lib);
  if (it == dep_map.end()) {
    return;
  }
  // Tells a repeat within this record from a library that was emitted elsewhere. A record of X, Y,
  // X gives X, Y, X again, while a library already emitted for another record is left out.
  LibraryIDSet emitted_here;
  LinkLibraryVectorType const& depList = it->second;
  for (auto d = depList.rbegin(); d != depList.rend(); ++d) {
    if (emitted_here.count(*d)) {
      // Repeated in one record: repeated on the link line.
      emitted.insert(*d);
      link_line.push_back(*d);
    } else if (!emitted.count(*d)) {
      // The dependencies of d go in before d itself. The caller reverses the whole list, which
      // puts d in front of them as a one-pass linker needs.
      this->Emit(*d, dep_map, emitted, visited, link_line);
      emitted.insert(*d);
      emitted_here.insert(*d);
      link_line.push_back(*d);
    }
  }
}

void plTarget::GatherDependencies(const plMakefile& mf, const LibraryID& lib,
                                  DependencyMap& dep_map)
{
  if (dep_map.count(lib)) {
    return;
  }
  std::string entry = lib.first;
  entry += "_LIB_DEPENDS";
  const char* deps = mf.GetDefinition(entry.c_str());
  if (!deps || !*deps) {
    return;
  }
  // Creates the entry before descending, so that records forming a cycle find it in the check at
  // the top and the recursion ends.
  dep_map[lib];

  std::string depline = deps;
  std::string::size_type start = 0;
  std::string::size_type end = depline.find(';', start);
  LinkLibraryType llt = GENERAL;
  // A keyword holds for the next library only: debug;a;b; gives a as DEBUG and b as GENERAL. Text
  // after the last semicolon is not read, so each item must be terminated, as AddLinkLibrary does.
  while (end != std::string::npos) {
    std::string l = depline.substr(start, end - start);
    if (!l.empty()) {
      if (l == "debug") {
        llt = DEBUG;
      } else if (l == "optimized") {
        llt = OPTIMIZED;
      } else if (l == "general") {
        llt = GENERAL;
      } else {
        LibraryID lib2(l, llt);
        this->InsertDependency(dep_map, lib, lib2);
        this->GatherDependencies(mf, lib2, dep_map);
        llt = GENERAL;
      }
    }
    start = end + 1;
    end = depline.find(';', start);
  }
  // A library never depends on itself.
  this->DeleteDependency(dep_map, lib, lib);
}
