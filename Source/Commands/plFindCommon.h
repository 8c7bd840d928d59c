#ifndef plFindCommon_h
#define plFindCommon_h

#include "Language/plCommand.h"

#include <set>
#include <string>
#include <vector>

// Base of the five find commands: the option flags of one call, the
// re-rooting and framework modes, the HINTS, PATHS and PATH_SUFFIXES
// entries and the duplicate-free list of places to search.  Every call
// runs on a fresh clone, so nothing here outlives a call except the help
// paragraphs of the prototype.
class plFindCommon : public plCommand
{
public:
  plFindCommon();

  PL_COMMAND_TYPE(plFindCommon, plCommand)

  // Fills the three shared help paragraphs.
  virtual void GenerateDocumentation();

protected:
  // How PLIMO_FIND_ROOT_PATH applies to this call.
  enum RerootMode
  {
    RerootBoth,  // rooted places first, then the places as they were
    RerootOnly,  // rooted places only
    RerootNever  // no re-rooting
  };

  // What a relative place is resolved against: the working directory for
  // OriginAbsolute and OriginEnvironment, the current source directory for
  // OriginScript.
  enum PathOrigin
  {
    OriginAbsolute,
    OriginScript,
    OriginEnvironment
  };

  // Reads PLIMO_FIND_ROOT_PATH_MODE_<kind>; anything but NEVER, ONLY or
  // BOTH leaves RerootBoth.
  void SelectDefaultRootPathMode();
  // Reads PLIMO_FIND_FRAMEWORK and PLIMO_FIND_APPBUNDLE.
  void SelectDefaultMacMode();

  // Applies one of the common option words; false for any other word.
  bool CheckCommonArgument(std::string const& arg);

  // Strips one leading and one trailing "/"; an empty rest is ignored.
  void AddPathSuffix(std::string const& arg);
  // Expands registry references and "/*" patterns of one HINTS or PATHS
  // entry into the list; the results stay relative as written.
  void AddUserPath(std::string const& p, std::vector<std::string>& paths);
  // The ";"-list of a script variable; nothing when it is undefined.
  void AddPlimoPath(const char* variable);
  // The ":"-list of an environment variable, PATH for null.
  void AddEnvPath(const char* variable);
  void AddPathsInternal(std::vector<std::string> const& paths,
                        PathOrigin origin);
  // Adds the collapsed full path once; an empty path adds nothing.
  void AddPathInternal(std::string const& path, PathOrigin origin);

  // Applies PLIMO_FIND_ROOT_PATH to the list in place, by RerootSetting.
  void RerootPaths(std::vector<std::string>& paths);
  // The items of PLIMO_SYSTEM_IGNORE_PATH and PLIMO_IGNORE_PATH, with
  // forward slashes and no trailing one.
  void GetIgnoredPaths(std::vector<std::string>& ignore);
  void GetIgnoredPaths(std::set<std::string>& ignore);
  // Keeps the entries that are not exactly an ignored path.
  void FilterPaths(std::vector<std::string>& paths,
                   std::set<std::string> const& ignore);
  // Ends every non-empty entry with "/".
  void AddTrailingSlashes(std::vector<std::string>& paths);

  // INCLUDE, LIBRARY, PROGRAM or PACKAGE; set before parsing.
  std::string PlimoPathName;
  RerootMode RerootSetting;
  bool NoDefaultPath;
  bool NoPlimoPath;
  bool NoPlimoEnvironmentPath;
  bool NoSystemEnvironmentPath;
  bool NoPlimoSystemPath;

  // Without leading or trailing slash; find_package puts "" first.
  std::vector<std::string> SearchPathSuffixes;
  std::vector<std::string> UserGuessPaths;
  std::vector<std::string> UserHintsPaths;
  // In search order; each place once, as EmittedSearchPaths records.
  std::vector<std::string> SearchPaths;
  std::set<std::string> EmittedSearchPaths;

  std::string MacPolicyDocumentation;
  std::string RootPathDocumentation;
  std::string SearchOrderDocumentation;

  // At most one of each triple is set; none means no framework or bundle
  // is tried.
  bool SearchFrameworkFirst;
  bool SearchFrameworkOnly;
  bool SearchFrameworkLast;
  bool SearchAppBundleFirst;
  bool SearchAppBundleOnly;
  bool SearchAppBundleLast;
};

#endif
