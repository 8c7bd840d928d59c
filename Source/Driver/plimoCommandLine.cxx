// The driver's two passes over the command line, the scripts they run and
// the choice of directories from a path argument.
#include "Driver/plimo.h"

#include "ostra/Glob.h"
#include "ostra/RegularExpression.h"
#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>

namespace {

// Matches a prefix, not the whole word: "-DA=1" starts with "-D", and so would any longer word. An
// argument shorter than the word compares unequal, and an empty one is harmless.
bool StartsWith(std::string const& arg, const char* word)
{
  return arg.compare(0, strlen(word), word) == 0;
}

std::string FullUnixPath(std::string const& path)
{
  std::string full = plsys::SystemTools::CollapseFullPath(path.c_str());
  plsys::SystemTools::ConvertToUnixSlashes(full);
  return full;
}

// Lets the names PlimoCache.txt and PlimoLists.txt be recognised in any mix of upper and lower
// case.
std::string LowerFileName(std::string const& path)
{
  return plsys::SystemTools::LowerCase(
    plsys::SystemTools::GetFilenameName(path));
}

// The switches of the first pass that only print a line and set a flag.
struct SwitchOption
{
  // Compared as a prefix and in table order, so the first entry that matches wins.
  const char* Word;
  const char* Message;
  // The setter called with Value, which lets one table hold both the switches that turn a flag on
  // and --no-warn-unused-cli, which turns one off.
  void (plimo::*Set)(bool);
  bool Value;
};

const SwitchOption SwitchOptions[] = {
  { "--debug-trycompile", "debug trycompile on\n", &plimo::SetDebugTryCompile,
    true },
  { "--debug-output", "Running with debug output on.\n",
    &plimo::SetDebugOutputOn, true },
  { "--trace", "Running with trace output on.\n", &plimo::SetTrace, true },
  { "--warn-uninitialized", "Warn about uninitialized values.\n",
    &plimo::SetWarnUninitialized, true },
  { "--warn-unused-vars", "Finding unused variables.\n", &plimo::SetWarnUnused,
    true },
  { "--no-warn-unused-cli",
    "Not searching for unused variables given on the command line.\n",
    &plimo::SetWarnUnusedCli, false },
  { "--check-system-vars",
    "Also check system files when warning about unused and uninitialized "
    "variables.\n",
    &plimo::SetCheckSystemVars, true },
};

// The value joined to the option word, or else the next argument, which
// is then consumed.  False when there is neither.
bool OptionValue(std::vector<std::string> const& args, std::size_t& i,
                 std::size_t wordLength, std::string& value)
{
  // With a word length of 2, "-DA=1" gives "A=1" and leaves i alone. The pair "-D" "A=1" gives the
  // same value but moves i to the second argument. An empty next argument still counts as a value,
  // so callers that need text must test for it.
  value = args[i].substr(wordLength);
  if (!value.empty()) {
    return true;
  }
  if (i + 1 >= args.size()) {
    return false;
  }
  value = args[++i];
  return true;
}

} // namespace

// First pass ------------------------------------------------------------------

void plimo::SetArgs(const std::vector<std::string>& args,
                    bool directoriesSetBefore)
{
  // Becomes true on -H, -B or a path argument; while it stays false, the current directory serves
  // as both source and build tree.
  bool directoriesSet = directoriesSetBefore;
  // Starts at 1 because args[0] is the command itself, which RunSteps keeps as PlimoCommand.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    bool hasNext = i + 1 < args.size();
    if (StartsWith(arg, "-H")) {
      directoriesSet = true;
      this->SetHomeDirectory(FullUnixPath(arg.substr(2)).c_str());
    } else if (StartsWith(arg, "-S") || StartsWith(arg, "-O")) {
      // Accepted for compatibility; no effect.
    } else if (StartsWith(arg, "-B")) {
      directoriesSet = true;
      this->SetHomeOutputDirectory(FullUnixPath(arg.substr(2)).c_str());
    } else if (hasNext && StartsWith(arg, "--check-build-system")) {
      // Takes one or two arguments: the value, then an optional number that sets ClearBuildSystem
      // when above 0. Text that is no number reads as 0, which means false.
      this->CheckBuildSystemArgument = args[++i];
      if (i + 1 < args.size()) {
        this->ClearBuildSystem = atoi(args[++i].c_str()) > 0;
      }
    } else if (hasNext && StartsWith(arg, "--check-stamp-file")) {
      // CheckStamps looks at this file and the list below right after this pass, and can end the
      // run before the tree is locked or the cache loaded.
      this->CheckStampFile = args[++i];
    } else if (hasNext && StartsWith(arg, "--check-stamp-list")) {
      this->CheckStampList = args[++i];
    } else if (StartsWith(arg, "-V")) {
      // Accepted for compatibility; no effect.
    } else if (StartsWith(arg, "-D") || StartsWith(arg, "-U") ||
               StartsWith(arg, "-C")) {
      // Applied by the second pass; skip a separate value.
      if (arg.size() == 2) {
        // Without this skip the value in "-D A=1" would reach the last branch and be taken for a
        // directory. When nothing follows, i merely runs past the end, and the second pass reports
        // the missing value.
        ++i;
      }
    } else if (StartsWith(arg, "-P")) {
      ++i;
    } else if (StartsWith(arg, "-Wno-dev") || StartsWith(arg, "-Wdev")) {
      // Applied by the second pass.
    } else if (StartsWith(arg, "--graphviz=")) {
      std::string path = arg.substr(strlen("--graphviz="));
      if (!path.empty()) {
        // An empty path is left as it is, so that the test below still finds it empty.
        path = FullUnixPath(path);
      }
      this->GraphVizFile = path;
      if (this->GraphVizFile.empty()) {
        plSystemTools::Error("No file specified for --graphviz");
      }
    } else if (StartsWith(arg, "-G")) {
      std::string name;
      if (!OptionValue(args, i, 2, name)) {
        plSystemTools::Error("No generator specified for -G");
        return;
      }
      this->SetGeneratorFromArgs(name);
    } else {
      const SwitchOption* option = nullptr;
      for (SwitchOption const& o : SwitchOptions) {
        if (StartsWith(arg, o.Word)) {
          option = &o;
          break;
        }
      }
      if (option) {
        std::cout << option->Message;
        (this->*option->Set)(option->Value);
      } else {
        // An argument that no branch above has matched is taken as a path to a source tree, a
        // build tree or one of their files.
        directoriesSet = true;
        this->SetDirectoriesFromFile(arg.c_str());
      }
    }
  }

  if (!directoriesSet) {
    std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
    this->SetHomeOutputDirectory(cwd.c_str());
    this->SetStartOutputDirectory(cwd.c_str());
    this->SetHomeDirectory(cwd.c_str());
    this->SetStartDirectory(cwd.c_str());
  }
  // -H and -B set only the home directories, so the start directories are copied from them here,
  // whichever way the home directories were chosen.
  this->SetStartDirectory(this->GetHomeDirectory());
  this->SetStartOutputDirectory(this->GetHomeOutputDirectory());
}

// When no generator of that name can be made, the error is reported and the one already installed,
// if any, stays.
void plimo::SetGeneratorFromArgs(std::string const& name)
{
  plGlobalGenerator* gen = this->CreateGlobalGenerator(name.c_str());
  if (!gen) {
    plSystemTools::Error("Could not create named generator ", name.c_str());
    return;
  }
  this->SetGlobalGenerator(gen);
}

// Second pass -----------------------------------------------------------------

bool plimo::SetCacheArgs(const std::vector<std::string>& args)
{
  // RunSteps calls this after loading the cache, except in script mode, so these options act on
  // the loaded entries. They apply in the order given: "-DA=1 -UA" leaves no A, while "-UA -DA=1"
  // leaves A set.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    std::string value;
    if (StartsWith(arg, "-D")) {
      if (!OptionValue(args, i, 2, value)) {
        plSystemTools::Error("-D must be followed with VAR=VALUE.");
        return false;
      }
      // OptionValue may have moved i, so args[i] is the argument that held the value. It serves
      // only to name the culprit in a parse error.
      if (!this->SetCacheDefinition(args[i], value)) {
        return false;
      }
    } else if (StartsWith(arg, "-Wno-dev")) {
      this->SetSuppressDevWarnings(true);
    } else if (StartsWith(arg, "-Wdev")) {
      this->SetSuppressDevWarnings(false);
    } else if (StartsWith(arg, "-U")) {
      if (!OptionValue(args, i, 2, value)) {
        plSystemTools::Error("-U must be followed with VAR.");
        return false;
      }
      this->RemoveCacheEntries(value);
    } else if (StartsWith(arg, "-C")) {
      if (!OptionValue(args, i, 2, value)) {
        plSystemTools::Error("-C must be followed by a file name.");
        return false;
      }
      std::cerr << "loading initial cache file " << value << "\n";
      if (!this->ReadInitialCacheFile(value)) {
        return false;
      }
    } else if (StartsWith(arg, "-P")) {
      if (++i >= args.size()) {
        plSystemTools::Error("-P must be followed by a file name.");
        return false;
      }
      if (args[i].empty()) {
        plSystemTools::Error("No plimo script provided.");
        return false;
      }
      // The script runs at its place among the arguments: a -D before it is already in the cache,
      // one after it is not yet.
      this->ReadListFile(args[i].c_str());
    }
  }
  return true;
}

bool plimo::ReadInitialCacheFile(std::string const& file)
{
  // Taken before the file runs, so that entries which already held a line break are not blamed on
  // it.
  std::set<std::string> before = this->CacheManager->FindLineBreaks();
  this->ReadListFile(file.c_str());
  bool ok = true;
  for (std::string const& key : this->CacheManager->FindLineBreaks()) {
    if (before.count(key)) {
      continue;
    }
    std::string path = plsys::SystemTools::CollapseFullPath(file.c_str());
    std::string e = "The cache entry " + key + " set by " + path +
      " holds a line break, which PlimoCache.txt cannot keep: an entry is "
      "one line of it.  Give the value on one line in that file, with "
      "neither a line break nor \"\\n\": leave out a line break at its "
      "end, and put a blank in place of one between lines.";
    plSystemTools::Error(e.c_str());
    // The loop goes on after a bad entry, so one run reports them all before the false result
    // stops SetCacheArgs.
    ok = false;
  }
  return ok;
}

bool plimo::SetCacheDefinition(const std::string& arg,
                               const std::string& entry)
{
  std::string var;
  std::string value;
  plCacheManager::CacheEntryType type = plCacheManager::UNINITIALIZED;
  if (!plCacheManager::ParseEntry(entry.c_str(), var, value, type)) {
    std::cerr << "Parse error in command line argument: " << arg << "\n"
              << "Should be: VAR:type=value\n";
    // Writing to std::cerr does not raise the error flag, so it is set by hand here.
    plSystemTools::SetErrorFlag();
    return false;
  }
  this->CacheManager->AddCacheEntry(
    var.c_str(), value.c_str(),
    "No help, variable specified on the command line.", type);
  if (this->WarnUnusedCli) {
    this->WatchUnusedCli(var.c_str());
  }
  return true;
}

// The pattern is a glob, so "LIB_*" covers LIB_A and LIB_B. False means that the pattern did not
// compile; a pattern that matches nothing still returns true.
bool plimo::RemoveCacheEntries(const std::string& pattern)
{
  std::string regex = plsys::Glob::PatternToRegex(pattern, true, true);
  plsys::RegularExpression matcher;
  if (!matcher.compile(regex.c_str())) {
    return false;
  }
  // Names are gathered first and removed after the walk, so that the iterator never stands on an
  // entry that is being erased. STATIC entries are passed over.
  std::vector<std::string> doomed;
  plCacheManager::CacheIterator it = this->CacheManager->GetCacheIterator();
  for (it.Begin(); !it.IsAtEnd(); it.Next()) {
    if (it.GetType() != plCacheManager::STATIC &&
        matcher.find(it.GetName())) {
      doomed.push_back(it.GetName());
    }
  }
  for (std::string const& key : doomed) {
    this->CacheManager->RemoveCacheEntry(key.c_str());
  }
  return true;
}

// Scripts and directories -----------------------------------------------------

void plimo::ReadListFile(const char* path)
{
  // Declared first so that the local generator goes before it.
  std::unique_ptr<plGlobalGenerator> temporary;
  plGlobalGenerator* gg = this->GlobalGenerator.get();
  if (!gg) {
    temporary.reset(new plGlobalGenerator);
    temporary->SetPlimoInstance(this);
    gg = temporary.get();
  }
  if (!path) {
    return;
  }
  std::unique_ptr<plLocalGenerator> lg(gg->CreateLocalGenerator());
  plMakefile* mf = lg->GetMakefile();
  // The script gets the current directory as source and build tree alike, not the directories that
  // SetArgs chose.
  std::string cwd = FullUnixPath(plsys::SystemTools::GetCurrentWorkingDirectory());
  mf->SetHomeOutputDirectory(cwd.c_str());
  mf->SetStartOutputDirectory(cwd.c_str());
  mf->SetHomeDirectory(cwd.c_str());
  mf->SetStartDirectory(cwd.c_str());
  mf->AddDefinition("PLIMO_CURRENT_SOURCE_DIR", cwd.c_str());
  if (!mf->ReadListFile(nullptr, path)) {
    // There is no return value, so callers learn of a failure through the error flag, as RunSteps
    // does at the end of script mode.
    plSystemTools::Error("Error processing file:", path);
  }
}

// Run from /b, the directory /s with only a PlimoLists.txt gives source /s and build /b. Naming
// the file /s/PlimoLists.txt gives /s for both. A directory /b whose cache records the home /s
// gives build /b and source /s.
void plimo::SetDirectoriesFromFile(const char* arg)
{
  std::string listPath;
  std::string cachePath;
  bool argIsFile = false;
  if (plsys::SystemTools::FileIsDirectory(arg)) {
    std::string path = FullUnixPath(arg);
    // Both files may be present, as when a project is built in its own source directory; the cache
    // is then tried first.
    if (plsys::SystemTools::FileExists((path + "/PlimoCache.txt").c_str())) {
      cachePath = path;
    }
    if (plsys::SystemTools::FileExists((path + "/PlimoLists.txt").c_str())) {
      listPath = path;
    }
  } else if (plsys::SystemTools::FileExists(arg)) {
    argIsFile = true;
    std::string fullPath = FullUnixPath(arg);
    std::string name = LowerFileName(fullPath);
    if (name == "plimocache.txt") {
      cachePath = plsys::SystemTools::GetFilenamePath(fullPath);
    } else if (name == "plimolists.txt") {
      listPath = plsys::SystemTools::GetFilenamePath(fullPath);
    }
  } else {
    // Nothing exists at this path. It is still kept as the source directory, so that
    // DoPreConfigureChecks can later report it as missing.
    std::string fullPath = FullUnixPath(arg);
    std::string name = LowerFileName(fullPath);
    if (name == "plimocache.txt" || name == "plimolists.txt") {
      argIsFile = true;
      listPath = plsys::SystemTools::GetFilenamePath(fullPath);
    } else {
      listPath = fullPath;
    }
  }

  if (!cachePath.empty() &&
      this->CacheManager->LoadCache(cachePath.c_str())) {
    // A cache that does not load, or that records no home directory, decides nothing, and the
    // choice falls through to the list path below.
    if (const char* home = this->GetCacheDefinition("PLIMO_HOME_DIRECTORY")) {
      this->SetHomeOutputDirectory(cachePath.c_str());
      this->SetStartOutputDirectory(cachePath.c_str());
      this->SetHomeDirectory(home);
      this->SetStartDirectory(home);
      return;
    }
  }

  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  if (!listPath.empty()) {
    std::string binary = argIsFile ? listPath : cwd;
    this->SetHomeDirectory(listPath.c_str());
    this->SetStartDirectory(listPath.c_str());
    this->SetHomeOutputDirectory(binary.c_str());
    this->SetStartOutputDirectory(binary.c_str());
  } else {
    // Reached for a directory with neither file, an existing file of another name, or a cache that
    // did not settle the matter without a list file beside it. The argument becomes the source,
    // and the checks before configuring judge it.
    std::string full = FullUnixPath(arg);
    this->SetHomeDirectory(full.c_str());
    this->SetStartDirectory(full.c_str());
    this->SetHomeOutputDirectory(cwd.c_str());
    this->SetStartOutputDirectory(cwd.c_str());
  }
}
