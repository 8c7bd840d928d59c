#ifndef plFindBase_h
#define plFindBase_h

#include "Commands/plFindCommon.h"

#include <functional>
#include <string>
#include <vector>

// Base of find_file, find_path, find_library and find_program: their
// common grammar, the six groups of places, the check of the result
// variable and the help template.
class plFindBase : public plFindCommon
{
public:
  plFindBase();

  PL_COMMAND_TYPE(plFindBase, plFindCommon)

  // Generated on the first request and kept.
  const char* GetFullDocumentation() override;
  void GenerateDocumentation() override;

  // False, after SetError, for too few words.  On success either
  // AlreadyFound is set and nothing else was computed, or SearchPaths holds
  // the places, each non-empty one ending in "/".
  virtual bool ParseArguments(std::vector<std::string> const& args);

protected:
  // The replacement of each help placeholder for one command.
  // ORDER PLACEHOLDERS: keep in step with the table in plFindBase.cxx.
  struct DocumentationWords
  {
    const char* Find;                // FIND_XXX
    const char* Path;                // PLIMO_XXX_PATH
    const char* MacPath;             // PLIMO_XXX_MAC_PATH
    const char* SystemMacPath;       // PLIMO_SYSTEM_XXX_MAC_PATH
    const char* SystemEnvironment;   // XXX_SYSTEM
    const char* SystemPath;          // PLIMO_SYSTEM_XXX_PATH
    const char* SearchDescription;   // SEARCH_XXX_DESC
    const char* Search;              // SEARCH_XXX
    const char* Subdirectory;        // XXX_SUBDIR
    const char* RootPathMode;        // PLIMO_FIND_ROOT_PATH_MODE_XXX
  };
  // Replaces every placeholder of FullDocumentation, in table order.
  void ReplacePlaceholders(DocumentationWords const& words);

  // The special search (frameworks or bundles) and the normal one, in the
  // order of the mode flags; empty when neither finds anything.
  static std::string SearchInOrder(
    bool first, bool only, bool last,
    std::function<std::string()> const& special,
    std::function<std::string()> const& normal);

  // After parsing: true when the variable already holds a result, which
  // then only gets its type and help string when it had no type.
  bool KeepFoundResult(int cacheType);
  // Caches the value, or <VariableName>-NOTFOUND when it is empty.
  void StoreResult(std::string const& value, int cacheType);

  std::string FullDocumentation;
  // The help string of the result's cache entry.
  std::string VariableDocumentation;
  std::string VariableName;
  std::vector<std::string> Names;
  // INCLUDE, LIB or empty: the environment list read before PATH.
  std::string EnvironmentPath;
  bool AlreadyFound;
  bool CachedWithoutType;

private:
  void ExpandPaths();
  void AddPlimoVariablePath();
  void AddPlimoEnvironmentPath();
  void AddUserHintsPath();
  void AddSystemEnvironmentPath();
  void AddPlimoSystemVariablePath();
  void AddUserGuessPath();
  // PLIMO_<stem>PREFIX_PATH, PLIMO_<stem><kind>_PATH and the framework or
  // bundle list: groups 1 ("") and 5 ("SYSTEM_").
  void AddScriptVariablePaths(const char* stem);
  void AddPlimoPrefixPath(const char* variable);
  void AddEnvPrefixPath(const char* variable);
  void AddPrefixPaths(std::vector<std::string> const& prefixes,
                      PathOrigin origin);
  void AddPathSuffixes();
  // The PATHS or FRAMEWORK variable of the kind: PLIMO_<stem>APPBUNDLE_PATH
  // for programs, PLIMO_<stem>FRAMEWORK_PATH otherwise.
  std::string MacPathVariable(const char* stem) const;
  // The first pass over the words: DOC and ENV.
  void ExpandDocAndEnv(std::vector<std::string> const& argsIn,
                       std::vector<std::string>& args);
  // Reads the sections after the variable; true when a keyword made it the
  // long form.
  bool ParseSections(std::vector<std::string> const& args,
                     bool& compatibility);
  void DefaultDocumentation();
  bool CheckForVariableInCache();
};

#endif
