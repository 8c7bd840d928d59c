/*
 * Provides the steps the find commands share for turning option words, script variables and
 * environment variables into a list of directories to search. The Select methods set defaults from
 * script variables, and CheckCommonArgument then lets the words of one call override the
 * re-rooting mode. The Add methods for variables funnel into AddPathInternal, which fills
 * SearchPaths in order of first appearance, while AddUserPath only expands an entry into a list
 * its caller owns. The list methods at the end re-root, filter and finish such a list in place.
 * Filtering compares exact strings, so it has to come before the trailing slashes are added.
 */
#include "Commands/plFindCommon.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <utility>

// With all six framework and bundle flags off, a call behaves as under NEVER until
// SelectDefaultMacMode reads a recognised value.
plFindCommon::plFindCommon()
  : RerootSetting(RerootBoth)
  , NoDefaultPath(false)
  , NoPlimoPath(false)
  , NoPlimoEnvironmentPath(false)
  , NoSystemEnvironmentPath(false)
  , NoPlimoSystemPath(false)
  , SearchFrameworkFirst(false)
  , SearchFrameworkOnly(false)
  , SearchFrameworkLast(false)
  , SearchAppBundleFirst(false)
  , SearchAppBundleOnly(false)
  , SearchAppBundleLast(false)
{
}

// Needs PlimoPathName to be set: LIBRARY makes it read PLIMO_FIND_ROOT_PATH_MODE_LIBRARY. It
// overwrites RerootSetting, so it must run before the option words are read, or it would undo a
// NO_PLIMO_FIND_ROOT_PATH given in the call.
void plFindCommon::SelectDefaultRootPathMode()
{
  std::string var = "PLIMO_FIND_ROOT_PATH_MODE_" + this->PlimoPathName;
  std::string mode = this->Makefile->GetSafeDefinition(var.c_str());
  this->RerootSetting = RerootBoth;
  if (mode == "NEVER") {
    this->RerootSetting = RerootNever;
  } else if (mode == "ONLY") {
    this->RerootSetting = RerootOnly;
  }
}

namespace {

// Sets the triple from NEVER, ONLY, FIRST or LAST; any other value, lower
// case included, leaves it alone.
void SelectMode(const char* value, bool& first, bool& only, bool& last)
{
  // An undefined variable arrives as null, from which a std::string must not be built; as empty
  // text it matches no mode and the flags stay as they are.
  std::string mode = value ? value : "";
  if (mode == "NEVER" || mode == "ONLY" || mode == "FIRST" ||
      mode == "LAST") {
    // One recognised word rewrites all three flags, which keeps at most one of them set. NEVER
    // equals none of the three words, so it clears the whole triple.
    first = mode == "FIRST";
    only = mode == "ONLY";
    last = mode == "LAST";
  }
}

} // namespace

void plFindCommon::SelectDefaultMacMode()
{
  SelectMode(this->Makefile->GetDefinition("PLIMO_FIND_FRAMEWORK"),
             this->SearchFrameworkFirst, this->SearchFrameworkOnly,
             this->SearchFrameworkLast);
  SelectMode(this->Makefile->GetDefinition("PLIMO_FIND_APPBUNDLE"),
             this->SearchAppBundleFirst, this->SearchAppBundleOnly,
             this->SearchAppBundleLast);
}

bool plFindCommon::CheckCommonArgument(std::string const& arg)
{
  if (arg == "NO_DEFAULT_PATH") {
    this->NoDefaultPath = true;
  } else if (arg == "NO_PLIMO_ENVIRONMENT_PATH") {
    this->NoPlimoEnvironmentPath = true;
  } else if (arg == "NO_PLIMO_PATH") {
    this->NoPlimoPath = true;
  } else if (arg == "NO_SYSTEM_ENVIRONMENT_PATH") {
    this->NoSystemEnvironmentPath = true;
  } else if (arg == "NO_PLIMO_SYSTEM_PATH") {
    this->NoPlimoSystemPath = true;
  } else if (arg == "NO_PLIMO_FIND_ROOT_PATH") {
    // The three root path options write the same field, so the last one in a call wins, whereas
    // the NO_ flags above only accumulate.
    this->RerootSetting = RerootNever;
  } else if (arg == "ONLY_PLIMO_FIND_ROOT_PATH") {
    this->RerootSetting = RerootOnly;
  } else if (arg == "PLIMO_FIND_ROOT_PATH_BOTH") {
    this->RerootSetting = RerootBoth;
  } else {
    return false;
  }
  return true;
}

void plFindCommon::AddPathSuffix(std::string const& arg)
{
  // "/lib/foo/" becomes "lib/foo". A lone "/" is already empty after the first step, which is why
  // emptiness is tested again before the last character is read. Only one slash goes from each
  // end, so "//a" is kept as "/a".
  std::string suffix = arg;
  if (!suffix.empty() && suffix[0] == '/') {
    suffix = suffix.substr(1);
  }
  if (!suffix.empty() && suffix[suffix.size() - 1] == '/') {
    suffix = suffix.substr(0, suffix.size() - 1);
  }
  if (!suffix.empty()) {
    this->SearchPathSuffixes.push_back(suffix);
  }
}

void plFindCommon::AddUserPath(std::string const& p,
                               std::vector<std::string>& paths)
{
  typedef plsys::SystemTools::KeyWOW64 View;
  View first = plsys::SystemTools::KeyWOW64_32;
  View second = plsys::SystemTools::KeyWOW64_64;
  // The registry view that matches the target's word size is tried first, so its directories come
  // earlier in the list.
  if (this->Makefile->PlatformIs64Bit()) {
    std::swap(first, second);
  }
  std::string expanded = p;
  plSystemTools::ExpandRegistryValues(expanded, first);
  plSystemTools::GlobDirs(expanded.c_str(), paths);
  // A program may live under either view of the registry.
  if (this->PlimoPathName == "PROGRAM" && expanded != p) {
    // Expansion starts again from the original text because the first copy no longer holds the
    // registry reference. Text that expansion left unchanged skips this step, as it would only
    // append the same directories twice.
    std::string other = p;
    plSystemTools::ExpandRegistryValues(other, second);
    plSystemTools::GlobDirs(other.c_str(), paths);
  }
}

void plFindCommon::AddPlimoPath(const char* variable)
{
  if (const char* value = this->Makefile->GetDefinition(variable)) {
    std::vector<std::string> paths;
    plSystemTools::ExpandListArgument(value, paths);
    this->AddPathsInternal(paths, OriginScript);
  }
}

void plFindCommon::AddEnvPath(const char* variable)
{
  std::vector<std::string> paths;
  plsys::SystemTools::GetPath(paths, variable);
  this->AddPathsInternal(paths, OriginEnvironment);
}

void plFindCommon::AddPathsInternal(std::vector<std::string> const& paths,
                                    PathOrigin origin)
{
  for (std::string const& p : paths) {
    this->AddPathInternal(p, origin);
  }
}

void plFindCommon::AddPathInternal(std::string const& path,
                                   PathOrigin origin)
{
  if (path.empty()) {
    return;
  }
  // A relative script entry such as "include" is resolved against the current source directory, so
  // it means the same place wherever the tool was started. A null base leaves the working
  // directory as the starting point.
  const char* base = origin == OriginScript
    ? this->Makefile->GetCurrentDirectory()
    : nullptr;
  std::string full = plsys::SystemTools::CollapseFullPath(path.c_str(), base);
  // The insert both tests and records the path. Comparing collapsed paths makes "/a/b/../c" and
  // "/a/c" one place, and a repeat keeps the position of its first appearance, so the order of the
  // Add calls decides precedence.
  if (this->EmittedSearchPaths.insert(full).second) {
    this->SearchPaths.push_back(full);
  }
}

// With roots "/r1;/r2" and the single path "/usr/lib", RerootBoth gives "/r1/usr/lib",
// "/r2/usr/lib", "/usr/lib", and RerootOnly gives just the first two. All paths under one root
// come before those of the next root. Without any root the list stays untouched, even for
// RerootOnly.
void plFindCommon::RerootPaths(std::vector<std::string>& paths)
{
  if (this->RerootSetting == RerootNever) {
    return;
  }
  const char* rootPath = this->Makefile->GetDefinition("PLIMO_FIND_ROOT_PATH");
  if (!rootPath || !*rootPath) {
    return;
  }
  std::vector<std::string> roots;
  plSystemTools::ExpandListArgument(rootPath, roots);
  for (std::string& root : roots) {
    plsys::SystemTools::ConvertToUnixSlashes(root);
  }

  // The list is rebuilt from empty, so the original entries are needed as the source for every
  // root and again for the RerootBoth tail.
  std::vector<std::string> unrooted = paths;
  paths.clear();
  for (std::string const& root : roots) {
    for (std::string const& up : unrooted) {
      // A path already inside this root is taken as it is; otherwise "/r1/usr" would turn into
      // "/r1/r1/usr".
      if (plsys::SystemTools::IsSubDirectory(up.c_str(), root.c_str())) {
        paths.push_back(up);
      } else if (!up.empty() && up[0] != '~') {
        paths.push_back(root + "/" +
                        plsys::SystemTools::SplitPathRootComponent(up.c_str()));
      } else {
        // An empty path or one starting with "~" has no place below a root, so an empty entry
        // stands in for it; AddTrailingSlashes leaves such entries empty.
        paths.push_back("");
      }
    }
  }
  if (this->RerootSetting == RerootBoth) {
    paths.insert(paths.end(), unrooted.begin(), unrooted.end());
  }
}

void plFindCommon::GetIgnoredPaths(std::vector<std::string>& ignore)
{
  static const char* const variables[] = { "PLIMO_SYSTEM_IGNORE_PATH",
                                           "PLIMO_IGNORE_PATH" };
  for (const char* variable : variables) {
    const char* value = this->Makefile->GetDefinition(variable);
    if (value && *value) {
      plSystemTools::ExpandListArgument(value, ignore);
    }
  }
  // Slashes are unified because FilterPaths matches by plain string comparison. Items are appended
  // to what the caller passed in, and the loop converts those earlier entries too.
  for (std::string& path : ignore) {
    plsys::SystemTools::ConvertToUnixSlashes(path);
  }
}

void plFindCommon::GetIgnoredPaths(std::set<std::string>& ignore)
{
  std::vector<std::string> list;
  this->GetIgnoredPaths(list);
  ignore.insert(list.begin(), list.end());
}

void plFindCommon::FilterPaths(std::vector<std::string>& paths,
                               std::set<std::string> const& ignore)
{
  std::vector<std::string> kept;
  for (std::string const& p : paths) {
    // Ignoring "/usr/lib" drops exactly that entry, but neither "/usr/lib/" nor "/usr/lib/foo".
    // The order of the remaining entries is preserved.
    if (ignore.count(p) == 0) {
      kept.push_back(p);
    }
  }
  paths.swap(kept);
}

void plFindCommon::AddTrailingSlashes(std::vector<std::string>& paths)
{
  for (std::string& p : paths) {
    // An empty entry must stay empty, since adding a slash would turn it into the root directory.
    if (!p.empty() && p[p.size() - 1] != '/') {
      p += "/";
    }
  }
}

void plFindCommon::GenerateDocumentation()
{
  this->MacPolicyDocumentation =
    "On Darwin or systems supporting OS X Frameworks, the plimo variable "
    "PLIMO_FIND_FRAMEWORK can be set to empty or one of the following:\n"
    "   \"FIRST\"  - Try to find frameworks before standard libraries or "
    "headers.\n"
    "   \"LAST\"   - Try to find frameworks after standard libraries or "
    "headers.\n"
    "   \"ONLY\"   - Only try to find frameworks.\n"
    "   \"NEVER\"  - Never try to find frameworks.  This is the default.\n"
    "On Darwin or systems supporting OS X Application Bundles, the plimo "
    "variable PLIMO_FIND_APPBUNDLE can be set to empty or one of the "
    "following:\n"
    "   \"FIRST\"  - Try to find application bundles before standard "
    "programs.\n"
    "   \"LAST\"   - Try to find application bundles after standard "
    "programs.\n"
    "   \"ONLY\"   - Only try to find application bundles.\n"
    "   \"NEVER\"  - Never try to find application bundles.  This is the "
    "default.\n";
  // PLIMO_FIND_ROOT_PATH_MODE_XXX is a placeholder that each command replaces with its own
  // variable name, so its spelling has to match the replacement table.
  this->RootPathDocumentation =
    "The variable PLIMO_FIND_ROOT_PATH names one or more directories that "
    "are put in front of every other search directory, so that the search "
    "looks into a tree that mirrors the target system, as when cross "
    "compiling.  By default each rooted directory is searched first, and "
    "then the directory as it was.  The variable "
    "PLIMO_FIND_ROOT_PATH_MODE_XXX changes the default for this command: "
    "NEVER ignores the roots, ONLY searches the rooted directories alone, "
    "and BOTH is the default.  The options of one call override it:\n"
    "   PLIMO_FIND_ROOT_PATH_BOTH - search in the order described above\n"
    "   NO_PLIMO_FIND_ROOT_PATH   - do not use PLIMO_FIND_ROOT_PATH\n"
    "   ONLY_PLIMO_FIND_ROOT_PATH - search only the rooted directories\n";
  this->SearchOrderDocumentation =
    "Custom search paths take precedence over the default places by "
    "calling the command several times with the NO_* options; once one "
    "call succeeds the result variable is cached and later calls search "
    "nothing:\n"
    "   FIND_XXX(FIND_ARGS_XXX PATHS paths... NO_DEFAULT_PATH)\n"
    "   FIND_XXX(FIND_ARGS_XXX)\n";
}
