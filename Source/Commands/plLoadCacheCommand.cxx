#include "Commands/plLoadCacheCommand.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"
#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"

#include <algorithm>
#include <fstream>

namespace {

// The words after the first key, up to the stop word or the end.
void CollectGroup(std::vector<std::string> const& args, const char* key,
                  const char* stop, std::set<std::string>& group)
{
  auto i = std::find(args.begin(), args.end(), key);
  if (i == args.end()) {
    return;
  }
  for (++i; i != args.end() && *i != stop; ++i) {
    group.insert(*i);
  }
}

} // namespace

bool plLoadCacheCommand::InitialPass(std::vector<std::string> const& args,
                                     plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with wrong number of arguments.");
    return false;
  }
  if (args.size() >= 2 && args[1] == "READ_WITH_PREFIX") {
    return this->ReadWithPrefix(args);
  }

  std::set<std::string> excludes;
  std::set<std::string> includes;
  CollectGroup(args, "EXCLUDE", "INCLUDE_INTERNALS", excludes);
  CollectGroup(args, "INCLUDE_INTERNALS", "EXCLUDE", includes);
  for (std::string const& arg : args) {
    if (arg == "EXCLUDE" || arg == "INCLUDE_INTERNALS") {
      break;
    }
    this->LoadDirectory(arg, excludes, includes);
  }
  return true;
}

void plLoadCacheCommand::LoadDirectory(
  std::string const& dir, std::set<std::string> const& excludes,
  std::set<std::string> const& includes)
{
  // Without a cache file the cache manager would delete generated files of
  // that tree; another project's tree is only read.
  std::string cacheFile = dir + "/PlimoCache.txt";
  if (!plsys::SystemTools::FileExists(cacheFile.c_str())) {
    return;
  }
  this->Makefile->GetCacheManager()->LoadCache(dir.c_str(), false, excludes,
                                               includes);
}

bool plLoadCacheCommand::ReadWithPrefix(std::vector<std::string> const& args)
{
  if (args.size() < 3) {
    this->SetError("READ_WITH_PREFIX form must specify a prefix.");
    return false;
  }
  std::string cacheFile = args[0] + "/PlimoCache.txt";
  if (!plsys::SystemTools::FileExists(cacheFile.c_str())) {
    std::string e = "Cannot load cache file from " + cacheFile;
    this->SetError(e.c_str());
    return false;
  }
  this->EntryPrefix = args[2];
  this->EntryNames.insert(args.begin() + 3, args.end());

  // Lines may be of any length: they are assembled across blocks.
  plsys::ifstream fin(cacheFile.c_str(), std::ios::in | std::ios::binary);
  std::string line;
  char buffer[4096];
  while (fin) {
    fin.read(buffer, sizeof(buffer));
    for (std::streamsize i = 0; i < fin.gcount(); ++i) {
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      this->CheckLine(line.c_str());
      line.clear();
    }
  }
  if (!line.empty()) {
    this->CheckLine(line.c_str());
  }
  return true;
}

void plLoadCacheCommand::CheckLine(const char* line)
{
  std::string var;
  std::string value;
  plCacheManager::CacheEntryType type = plCacheManager::UNINITIALIZED;
  if (!plCacheManager::ParseEntry(line, var, value, type) ||
      this->EntryNames.find(var) == this->EntryNames.end()) {
    return;
  }
  var = this->EntryPrefix + var;
  if (value.empty()) {
    this->Makefile->RemoveDefinition(var.c_str());
  } else {
    this->Makefile->AddDefinition(var.c_str(), value.c_str());
  }
}

const char* plLoadCacheCommand::GetFullDocumentation()
{
  return "  load_cache(pathToCacheFile READ_WITH_PREFIX\n"
         "             prefix entry1...)\n"
         "Reads the named entries of the cache in the given build "
         "directory and defines them as variables named with the prefix, "
         "without changing the current cache.\n"
         "  load_cache(pathToCacheFile [EXCLUDE entry1...]\n"
         "             [INCLUDE_INTERNALS entry1...])\n"
         "Copies the entries of another project's cache into the current "
         "cache as INTERNAL entries.  EXCLUDE names entries to skip; "
         "INTERNAL entries are taken only when INCLUDE_INTERNALS names "
         "them.";
}
