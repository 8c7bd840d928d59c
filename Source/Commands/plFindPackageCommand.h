#ifndef plFindPackageCommand_h
#define plFindPackageCommand_h

#include "Commands/plFindCommon.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class plMakefile;

// find_package(): runs the search module Find<Name>.plimo when there is
// one, else looks for the package's configuration file under the cached
// <Name>_DIR and a list of prefixes, checks its version file and reads it.
// The <Name>_FIND_* variables exist only while the call runs.
//
// plFindPackageCommand.cxx: the call, its grammar and both modes;
// plFindPackageCommandVersion.cxx: version files;
// plFindPackageCommandPrefixes.cxx: the prefix list and the registry;
// plFindPackageCommandSearch.cxx: the layouts searched under a prefix;
// plFindPackageCommandDocumentation.cxx: the help text.
class plFindPackageCommand : public plFindCommon
{
public:
  plFindPackageCommand();

  PL_COMMAND_TYPE(plFindPackageCommand, plFindCommon)

  // False for argument errors and for a module or configuration file that
  // cannot be read; a package that is not found is no failure.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plFindPackageCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "find_package"; }
  const char* GetTerseDocumentation() override
  {
    return "Load settings for an external project.";
  }
  // Generated on the first request and kept.
  const char* GetFullDocumentation() override;
  void GenerateDocumentation() override;

  // A package name of the user package registry: letters, digits, "_",
  // "." and "-", and not only dots, so that it names no directory above
  // the registry.
  static bool IsValidPackageName(std::string const& name);

private:
  // The state of a variable before the call defined it.
  struct OriginalDef
  {
    bool Exists = false;
    std::string Value;
  };
  // A configuration file whose version was checked; Version is "unknown"
  // when its version file reported none.
  struct ConfigFileInfo
  {
    std::string FileName;
    std::string Version;
  };
  enum PolicyScopeRule
  {
    WithoutPolicyScope,
    WithPolicyScope
  };

  // The grammar ------------------------------------------------------------

  // False, after SetError, for a bad word.
  bool ParseFindArguments(std::vector<std::string> const& args,
                          std::string& components);
  // A keyword's effect; false for a word that is no keyword.
  bool ApplyKeyword(std::string const& word, int& doing);
  bool CheckConfigName(std::string const& name);
  void SetModuleVariables(std::string const& components);
  void AddFindDefinition(std::string const& var, const char* value);
  void RestoreFindDefinitions();

  // The modes --------------------------------------------------------------

  // False only when a module was found and reading it failed.
  bool FindModule(bool& found);
  // False only when the accepted configuration file cannot be read.
  bool HandlePackageMode();
  // The remembered <Name>_DIR, then the prefixes; true when FileFound holds
  // an accepted file.
  bool FindConfigInDir(std::string const& def);
  bool FindConfig();
  bool FindPrefixedConfig();
  bool FindFrameworkConfig();
  bool FindAppBundleConfig();
  void ReportNotFound();
  void StoreConfigResults(bool found);
  bool ReadListFile(const char* path, PolicyScopeRule psr);
  void AppendToProperty(const char* name);
  void AppendSuccessInformation();

  // Versions (plFindPackageCommandVersion.cxx) -----------------------------

  // The number as "%u" writes it.
  static std::string Decimal(unsigned int value);

  // Appends one record to ConsideredConfigs in every case.
  bool CheckVersion(std::string const& configFile);
  bool CheckVersionFile(std::string const& versionFile,
                        std::string& resultVersion);
  void StoreVersionFound();

  // Prefixes (plFindPackageCommandPrefixes.cxx) ----------------------------

  void ComputePrefixes();
  void AddPrefixesPlimoVariable();
  void AddPrefixesPlimoEnvironment();
  void AddPrefixesUserHints();
  void AddPrefixesSystemEnvironment();
  void AddPrefixesRegistry();
  void LoadPackageRegistryDir(std::string const& dir);
  // True to keep the entry.
  bool CheckPackageRegistryEntry(std::istream& is);
  void AddPrefixesBuilds();
  void AddPrefixesPlimoSystemVariable();
  void AddPrefixesUserGuess();
  void ComputeFinalPrefixes();

  // The search in one prefix (plFindPackageCommandSearch.cxx) --------------

  bool SearchPrefix(std::string const& prefix);
  bool SearchFrameworkPrefix(std::string const& prefix);
  bool SearchAppBundlePrefix(std::string const& prefix);
  // dir ends in "/": tried with every path suffix.
  bool SearchDirectory(std::string const& dir);
  bool CheckDirectory(std::string const& dir);
  // dir has no final "/"; file holds each path as it is tried.
  bool FindConfigFile(std::string const& dir, std::string& file);

  // State of one call --------------------------------------------------------

  // Every variable AddFindDefinition defined, as it was just before.
  std::map<std::string, OriginalDef> SavedDefinitions;
  std::string FullDocumentation;
  std::string Name;
  std::string DirVariable;
  std::string Version;
  unsigned int VersionMajor;
  unsigned int VersionMinor;
  unsigned int VersionPatch;
  unsigned int VersionTweak;
  unsigned int VersionCount;
  bool VersionExact;
  std::string FileFound;
  std::string VersionFound;
  unsigned int VersionFoundMajor;
  unsigned int VersionFoundMinor;
  unsigned int VersionFoundPatch;
  unsigned int VersionFoundTweak;
  unsigned int VersionFoundCount;
  bool Quiet;
  bool Required;
  bool UpperCaseCompatibility;
  bool NoModule;
  bool NoRegistry;
  bool NoBuilds;
  bool DebugMode;
  bool UseLib64Paths;
  bool PolicyScope;
  // The multiarch folder below lib, such as x86_64-linux-gnu; empty when
  // the platform has none.
  std::string LibraryArchitecture;
  std::vector<std::string> Names;
  std::vector<std::string> Configs;
  std::set<std::string> IgnoredPaths;
  std::vector<ConfigFileInfo> ConsideredConfigs;
};

#endif
