// "plimo --build": builds a generated tree through the generator its cache
// names, without configuring anything.
#include "Driver/plimo.h"

#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "System/plSystemTools.h"

#include "ostra/SystemTools.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const BuildUsage =
  "Usage: plimo --build <dir> [options] [-- [native-options]]\n"
  "Options:\n"
  "  <dir>          = Project binary directory to be built.\n"
  "  --target <tgt> = Build <tgt> instead of default targets.\n"
  "  --config <cfg> = For multi-configuration tools, choose <cfg>.\n"
  "  --clean-first  = Build target 'clean' first, then build.\n"
  "                   (To clean only, use --target 'clean'.)\n"
  "  --             = Pass remaining options to the native tool.\n";

enum class Expect
{
  Directory,
  Target,
  Configuration,
  NativeOptions,
  None
};

// What the command line of the build mode asks for.
struct BuildRequest
{
  std::string Dir;
  std::string Target;
  std::string Config = "Debug";
  bool Clean = false;
  std::vector<std::string> NativeOptions;
};

// Handles one of the option words; false when arg is none of them.
bool TakeOptionWord(const char* arg, Expect& state, BuildRequest& req)
{
  if (strcmp(arg, "--target") == 0) {
    state = Expect::Target;
  } else if (strcmp(arg, "--config") == 0) {
    state = Expect::Configuration;
  } else if (strcmp(arg, "--clean-first") == 0) {
    req.Clean = true;
    state = Expect::None;
  } else if (strcmp(arg, "--") == 0) {
    state = Expect::NativeOptions;
  } else {
    return false;
  }
  return true;
}

void TakeArgument(const char* arg, Expect& state, BuildRequest& req)
{
  if (state == Expect::NativeOptions) {
    req.NativeOptions.push_back(arg);
    return;
  }
  if (TakeOptionWord(arg, state, req)) {
    return;
  }
  switch (state) {
    case Expect::Directory:
      req.Dir = arg;
      break;
    case Expect::Target:
      req.Target = arg;
      break;
    case Expect::Configuration:
      req.Config = arg;
      break;
    default:
      std::cerr << "Unknown argument " << arg << std::endl;
      req.Dir.clear();
      break;
  }
  state = Expect::None;
}

// The cache value of the key; false, with the message on standard error,
// when the cache has no such entry.
bool FindCacheValue(plCacheManager& cache, const char* key,
                    const char* missing, std::string& value)
{
  plCacheManager::CacheIterator it = cache.GetCacheIterator();
  if (!it.Find(key)) {
    std::cerr << missing;
    return false;
  }
  value = it.GetValue();
  return true;
}

} // namespace

int plimo::BuildMode(int ac, char const* const* av)
{
  BuildRequest req;
  Expect state = Expect::Directory;
  for (int i = 2; i < ac; ++i) {
    TakeArgument(av[i], state, req);
  }
  if (req.Dir.empty()) {
    std::cerr << BuildUsage;
    return 1;
  }
  if (req.Config.compare(0, 2, ".\\") == 0) {
    req.Config.erase(0, 2);
  }
  plimo driver;
  return driver.Build(req.Dir, req.Target, req.Config, req.NativeOptions,
                      req.Clean);
}

int plimo::Build(const std::string& dir, const std::string& target,
                 const std::string& config,
                 const std::vector<std::string>& nativeOptions, bool clean)
{
  if (!plsys::SystemTools::FileIsDirectory(dir.c_str())) {
    std::cerr << "Error: " << dir << " is not a directory\n";
    return 1;
  }
  std::string cachePath = dir;
  plsys::SystemTools::ConvertToUnixSlashes(cachePath);
  if (!this->CacheManager->LoadCache(cachePath.c_str())) {
    std::cerr << "Error: could not load cache\n";
    return 1;
  }
  plCacheManager& cache = *this->CacheManager;
  std::string generatorName;
  if (!FindCacheValue(cache, "PLIMO_GENERATOR",
                      "Error: could find generator in Cache\n",
                      generatorName)) {
    return 1;
  }
  std::unique_ptr<plGlobalGenerator> gg(
    this->CreateGlobalGenerator(generatorName.c_str()));
  std::string projectName;
  std::string makeProgram;
  if (!FindCacheValue(cache, "PLIMO_PROJECT_NAME",
                      "Error: could not find PLIMO_PROJECT_NAME in Cache\n",
                      projectName) ||
      !FindCacheValue(cache, "PLIMO_MAKE_PROGRAM",
                      "Error: could not find PLIMO_MAKE_PROGRAM in Cache\n",
                      makeProgram)) {
    return 1;
  }
  if (!gg) {
    std::cerr << "Error: could not create the generator \"" << generatorName
              << "\" named in the cache\n";
    return 1;
  }
  // An empty target builds the tool's default target.
  std::string output;
  return gg->Build(nullptr, dir.c_str(), projectName.c_str(),
                   target.empty() ? nullptr : target.c_str(), &output,
                   makeProgram.c_str(), config.c_str(), clean, false, 0,
                   true, nullptr, nativeOptions);
}
