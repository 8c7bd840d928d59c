#ifndef plTarget_h
#define plTarget_h

#include "Driver/plProperty.h"
#include "Driver/plPropertyMap.h"
#include "Model/plCustomCommand.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class plComputeLinkInformation;
class plListFileBacktrace;
class plMakefile;
class plSourceFile;
class plTargetInternals;
class plimo;

// The owning pointer to a target's internal data.  A copy carries only the
// source entries; every cache of the copy starts empty.
class plTargetInternalPointer
{
public:
  plTargetInternalPointer();
  plTargetInternalPointer(plTargetInternalPointer const& r);
  plTargetInternalPointer& operator=(plTargetInternalPointer const& r);
  ~plTargetInternalPointer();
  plTargetInternals* operator->() const { return this->Pointer.get(); }
  plTargetInternals* Get() const { return this->Pointer.get(); }

private:
  std::unique_ptr<plTargetInternals> Pointer; // never null
};

// The link information of a target per configuration name, exactly as
// requested.  A record owns what it points to; a null record remembers a
// failed computation.  Copying is defined only for an empty map: the copy
// is empty.
class plTargetLinkInformationMap
{
public:
  // Set by whoever creates the record, where the record's type is known.
  typedef void (*Deleter)(plComputeLinkInformation*);
  typedef std::unique_ptr<plComputeLinkInformation, Deleter> Record;

  plTargetLinkInformationMap() = default;
  plTargetLinkInformationMap(plTargetLinkInformationMap const& r);
  plTargetLinkInformationMap& operator=(plTargetLinkInformationMap const& r);

  std::map<std::string, Record> Records;
};

// One build target of a directory.  A directory keeps its normal targets by
// value; other objects refer to them by pointer.  Queries per configuration
// are answered on first request and kept until a change that affects them.
class plTarget
{
public:
  // ORDER TARGET TYPES: keep the enum and TargetTypeNames in step.
  enum TargetType
  {
    EXECUTABLE,
    STATIC_LIBRARY,
    SHARED_LIBRARY,
    MODULE_LIBRARY,
    UTILITY,
    GLOBAL_TARGET,
    INSTALL_FILES,
    INSTALL_PROGRAMS,
    INSTALL_DIRECTORY,
    UNKNOWN_LIBRARY
  };
  static const char* TargetTypeNames[];

  enum CustomCommandType
  {
    PRE_BUILD,
    PRE_LINK,
    POST_BUILD
  };

  enum LinkLibraryType
  {
    GENERAL,
    DEBUG,
    OPTIMIZED
  };
  // Equal only when both name and type are equal.
  typedef std::pair<std::string, LinkLibraryType> LibraryID;
  typedef std::vector<LibraryID> LinkLibraryVectorType;

  // Where a source goes inside an Apple bundle or framework.
  enum SourceFileType
  {
    SourceFileTypeNormal,
    SourceFileTypePrivateHeader,
    SourceFileTypePublicHeader,
    SourceFileTypeResource,
    SourceFileTypeMacContent
  };
  struct SourceFileFlags
  {
    SourceFileType Type = SourceFileTypeNormal;
    const char* MacFolder = nullptr; // not owned; null for a normal source
  };

  // Output directories of one configuration, absolute, no trailing slash.
  struct OutputInfo
  {
    std::string OutDir;
    std::string ImpDir;
  };

  // What a target linking to this one must link in addition.
  struct LinkInterface
  {
    std::vector<std::string> Languages;
    std::vector<std::string> Libraries;
    std::vector<std::string> SharedDeps;
    unsigned int Multiplicity = 0;
    std::vector<std::string> WrongConfigLibraries;
  };

  // What the target itself links and the languages of its sources.
  struct LinkImplementation
  {
    std::vector<std::string> Languages; // ascending, no duplicates
    std::vector<std::string> Libraries;
    std::vector<std::string> WrongConfigLibraries;
  };

  // The linker language and every language taking part in the link.
  struct LinkClosure
  {
    std::string LinkerLanguage; // empty when none could be chosen
    std::vector<std::string> Languages; // ascending, no duplicates
  };

  // The files of an imported target for one configuration.
  struct ImportInfo
  {
    bool NoSOName = false;
    std::string Location;
    std::string SOName;
    std::string ImportLibrary;
    plTarget::LinkInterface LinkInterface;
  };

  // Empty; the creator calls SetType and then SetMakefile.
  plTarget();
  plTarget(plTarget const& r);
  plTarget& operator=(plTarget const& r);
  ~plTarget();

  // Kind, name and directory ------------------------------------------------

  // The install pseudo-kinds are refused with an internal error.
  void SetType(TargetType type, const char* name);
  TargetType GetType() const { return this->TargetTypeValue; }
  const char* GetName() const { return this->Name.c_str(); }

  // Binds the target to its directory and applies the property defaults.
  void SetMakefile(plMakefile* mf);
  plMakefile* GetMakefile() const { return this->Makefile; }

  void MarkAsImported() { this->IsImportedTarget = true; }
  bool IsImported() const { return this->IsImportedTarget; }

  // WIN32, CYGWIN or MINGW was on when the target was bound.
  bool IsDLLPlatform() const { return this->DLLPlatform; }

  // The statuses recorded when the target was bound to its directory.
  int GetPolicyStatusPLP0003() const { return this->PolicyStatusPLP0003; }
  int GetPolicyStatusPLP0004() const { return this->PolicyStatusPLP0004; }
  int GetPolicyStatusPLP0008() const { return this->PolicyStatusPLP0008; }

  // The call stack of the command that created the target.
  plListFileBacktrace const& GetBacktrace() const;

  // The target's directory of build support files.
  std::string GetSupportDirectory() const;

  // Drops the link caches and runs the old-style link analysis.
  void FinishConfigure();
  // Drops cached link implementations, interfaces and closures.
  void ClearLinkMaps();

  // Predicates -------------------------------------------------------------

  bool IsExecutableWithExports();
  bool IsLinkable();
  bool HasImportLibrary();
  bool IsFrameworkOnApple();
  bool IsAppBundleOnApple();

  // DEBUG for the debug configurations, else OPTIMIZED.
  LinkLibraryType ComputeLinkType(const char* config);

  // Custom commands, utilities, install paths -------------------------------

  std::vector<plCustomCommand>& GetPreBuildCommands()
  {
    return this->PreBuildCommands;
  }
  std::vector<plCustomCommand>& GetPreLinkCommands()
  {
    return this->PreLinkCommands;
  }
  std::vector<plCustomCommand>& GetPostBuildCommands()
  {
    return this->PostBuildCommands;
  }

  // Names of targets that must be built first.
  void AddUtility(const char* u) { this->Utilities.insert(u); }
  std::set<std::string> const& GetUtilities() const
  {
    return this->Utilities;
  }

  bool GetHaveInstallRule() const { return this->HaveInstallRule; }
  void SetHaveInstallRule(bool h) { this->HaveInstallRule = h; }
  const char* GetInstallPath() const { return this->InstallPath.c_str(); }
  void SetInstallPath(const char* name) { this->InstallPath = name; }
  const char* GetRuntimeInstallPath() const
  {
    return this->RuntimeInstallPath.c_str();
  }
  void SetRuntimeInstallPath(const char* name)
  {
    this->RuntimeInstallPath = name;
  }

  // Properties -------------------------------------------------------------

  // A null name does nothing; a null value removes the property.
  void SetProperty(const char* prop, const char* value);
  // A null name, or a null or empty value, does nothing.
  void AppendProperty(const char* prop, const char* value);
  // Null when unset.  The location properties, IMPORTED, SOURCES and TYPE
  // are computed; chained properties fall back to the directory.
  const char* GetProperty(const char* prop);
  const char* GetProperty(const char* prop, plProperty::ScopeType scope);
  bool GetPropertyAsBool(const char* prop);
  plPropertyMap& GetProperties() { return this->Properties; }
  // Reports a link-type keyword in a link interface property just set.
  void CheckProperty(const char* prop, plMakefile* context);
  // feature_<CONFIG>, feature, then the directory's feature; null if none.
  const char* GetFeature(const char* feature, const char* config);

  // Registers the target property definitions with the driver.
  static void DefineProperties(plimo* cm);

  // Sources ----------------------------------------------------------------

  void AddSources(std::vector<std::string> const& srcs);
  // The directory's record of the name after variable expansion.
  plSourceFile* AddSource(const char* src);
  // Listed once, in the order of first addition.
  void AddSourceFile(plSourceFile* sf);
  std::vector<plSourceFile*> const& GetSourceFiles() const
  {
    return this->SourceFiles;
  }
  // Null when sf is not a source of the target.
  std::vector<plSourceFile*> const* GetSourceDepends(plSourceFile* sf);
  // False, after reporting why, at the first source that is not found.
  bool FindSourceFiles();
  // Adds generated sources and utilities found through custom commands;
  // vsProjectFile, when given, is followed as an extra dependency.
  void TraceDependencies(const char* vsProjectFile);
  SourceFileFlags GetTargetSourceFileFlags(const plSourceFile* sf);
  // The full paths of the PUBLIC_HEADER files, relative names taken in the
  // target's source directory; empty without the property.
  std::vector<std::string> GetPublicHeaderPaths();

  // Link requests and the old-style analysis --------------------------------

  const LinkLibraryVectorType& GetLinkLibraries() const
  {
    return this->LinkLibraries;
  }
  // The requests exactly as made; the analysis never touches them.
  const LinkLibraryVectorType& GetOriginalLinkLibraries() const
  {
    return this->OriginalLinkLibraries;
  }
  // A target never links itself.  Library targets record the request in
  // the cache entry <target>_LIB_DEPENDS.
  void AddLinkLibrary(plMakefile& mf, const char* target, const char* lib,
                      LinkLibraryType llt);
  // Resets <target>_LIB_DEPENDS; reports a stale entry of a non-library.
  void ClearDependencyInformation(plMakefile& mf, const char* target);
  // Adds the entries of libs beyond those merged last time.
  void MergeLinkLibraries(plMakefile& mf, const char* selfname,
                          const LinkLibraryVectorType& libs);
  void AnalyzeLibDependencies(const plMakefile& mf);

  const std::vector<std::string>& GetLinkDirectories() const
  {
    return this->LinkDirectories;
  }
  void AddLinkDirectory(const char* d);
  const std::vector<std::string>& GetFrameworks() const
  {
    return this->Frameworks;
  }
  bool NameResolvesToFramework(const std::string& libname);
  // Records the framework's directory when the name is one.
  bool AddFramework(const std::string& lib, LinkLibraryType llt);

  // Output locations and names ---------------------------------------------

  // "ARCHIVE", "LIBRARY", "RUNTIME" or "".
  const char* GetOutputTargetType(bool implib);
  // Null for an imported target, and after an internal error for a kind
  // without files.  Kept until an output directory property changes.
  OutputInfo const* GetOutputInfo(const char* config);
  // Drops the output information of every configuration.
  void ClearOutputInfo();
  std::string GetOutputName(const char* config, bool implib);
  std::string GetDirectory(const char* config = nullptr, bool implib = false);
  std::string GetFullPath(const char* config = nullptr, bool implib = false,
                          bool realname = false);
  // Valid until the next GetLocation on this target.  A null configuration
  // gives the build-time location, the empty one the plain full path.
  const char* GetLocation(const char* config);

  // Install names, run paths and manifests ----------------------------------

  bool HaveBuildTreeRPATH();
  bool HaveInstallTreeRPATH();
  bool NeedRelinkBeforeInstall(const char* config);
  bool IsChrpathUsed(const char* config);
  std::string GetInstallNameDirForBuildTree(const char* config,
                                            bool for_xcode = false);
  std::string GetInstallNameDirForInstallTree(const char* config,
                                              bool for_xcode = false);
  void GenerateTargetManifest(const char* config);
  // Null unless the target exports symbols; valid until the next call.
  const char* GetExportMacro();
  std::string GetFrameworkVersion();
  void GetAppleArchs(const char* config, std::vector<std::string>& archs);
  // From the variable PLIMO_<property>, else the default when not null.
  void SetPropertyDefault(const char* property, const char* default_value);
  // VERSION (or SOVERSION) as numbers; missing parts are 0.
  void GetTargetVersion(int& major, int& minor);
  void GetTargetVersion(bool soversion, int& major, int& minor, int& patch);

  // Link closure, implementation, interface and information -----------------

  LinkClosure const* GetLinkClosure(const char* config);
  // Null when no linker language can be chosen.
  const char* GetLinkerLanguage(const char* config = nullptr);
  // The ending of the link rule variable's name; empty for other kinds.
  const char* GetCreateRuleVariable();
  void GetLanguages(std::set<std::string>& languages) const;
  void ComputeObjectFiles() {}

  // Null for an imported target.
  LinkImplementation const* GetLinkImplementation(const char* config);
  // Null when the target has no interface in the configuration.
  LinkInterface const* GetLinkInterface(const char* config);
  // The item without surrounding whitespace, reported per PLP0004.
  std::string CheckPLP0004(std::string const& item);
  // Null when the link line cannot be computed; kept per name as given.
  plComputeLinkInformation* GetLinkInformation(const char* config);

  // Imported targets ----------------------------------------------------------

  // Null when not imported or when no file exists for the configuration.
  ImportInfo const* GetImportInfo(const char* config);

  // File names ---------------------------------------------------------------

  std::string GetFullName(const char* config = nullptr, bool implib = false);
  void GetFullNameComponents(std::string& prefix, std::string& base,
                             std::string& suffix, const char* config = nullptr,
                             bool implib = false);
  // Reports an internal error for an imported target.
  void GetLibraryNames(std::string& name, std::string& soName,
                       std::string& realName, std::string& impName,
                       std::string& pdbName, const char* config);
  void GetExecutableNames(std::string& name, std::string& realName,
                          std::string& impName, std::string& pdbName,
                          const char* config);
  std::string GetSOName(const char* config);
  std::string NormalGetRealName(const char* config);
  std::string GetPDBName(const char* config = nullptr);
  bool IsImportedSharedLibWithoutSOName(const char* config);

private:
  void MaybeInvalidatePropertyCache(const char* prop);
  void CheckInterfaceProperty(const char* prop, bool imported,
                              plMakefile* context);
  void ConstructSourceFileFlags();
  void ApplyPropertyDefaults();

  // Old-style analysis.
  // Lookups only: nothing walks these in order.
  struct LibraryIDHash
  {
    std::size_t operator()(LibraryID const& id) const;
  };
  typedef std::unordered_map<LibraryID, LinkLibraryVectorType, LibraryIDHash>
    DependencyMap;
  typedef std::unordered_set<LibraryID, LibraryIDHash> LibraryIDSet;
  void InsertDependency(DependencyMap& depMap, const LibraryID& lib,
                        const LibraryID& dep);
  void DeleteDependency(DependencyMap& depMap, const LibraryID& lib,
                        const LibraryID& dep);
  void Emit(const LibraryID& lib, const DependencyMap& dep_map,
            LibraryIDSet& emitted, LibraryIDSet& visited,
            LinkLibraryVectorType& link_line);
  void GatherDependencies(const plMakefile& mf, const LibraryID& lib,
                          DependencyMap& dep_map);

  void ComputeOutputDir(const char* config, bool implib, std::string& out);
  std::string NormalGetFullPath(const char* config, bool implib,
                                bool realname);
  std::string ImportedGetFullPath(const char* config, bool implib);
  const char* NormalGetLocation(const char* config);
  const char* ImportedGetLocation(const char* config);
  void AppendBundleParts(std::string& path, const char* config);
  void RefreshLocationProperty(const char* prop);

  void ComputeLinkClosure(const char* config, LinkClosure& lc);
  void ComputeLinkImplementation(const char* config,
                                 LinkImplementation& impl);
  bool ComputeLinkInterface(const char* config, LinkInterface& iface);
  void ComputeImportInfo(std::string const& desired, ImportInfo& info);

  const char* GetPrefixVariableInternal(bool implib);
  const char* GetSuffixVariableInternal(bool implib);
  void GetFullNameInternal(const char* config, bool implib,
                           std::string& outPrefix, std::string& outBase,
                           std::string& outSuffix);
  std::string GetFullNameInternal(const char* config, bool implib);
  void ComputeFullName(const char* config, bool implib,
                       std::string& outPrefix, std::string& outBase,
                       std::string& outSuffix);
  void ComputeLibraryNames(std::string& name, std::string& soName,
                           std::string& realName, std::string& impName,
                           std::string& pdbName, const char* config);
  std::string ComputeFullPath(const char* config, bool implib, bool realname);
  void ClearFileNames();
  std::string GetFullNameImported(const char* config, bool implib);

  std::string Name;
  std::vector<plCustomCommand> PreBuildCommands;
  std::vector<plCustomCommand> PreLinkCommands;
  std::vector<plCustomCommand> PostBuildCommands;
  TargetType TargetTypeValue;
  std::vector<plSourceFile*> SourceFiles; // owned by the directory
  LinkLibraryVectorType LinkLibraries;
  LinkLibraryVectorType PrevLinkedLibraries;
  std::vector<std::string> Frameworks;
  std::vector<std::string> LinkDirectories;
  std::set<std::string> LinkDirectoriesEmitted;
  bool HaveInstallRule;
  std::string InstallPath;
  std::string RuntimeInstallPath;
  std::string Location;    // the text GetLocation returns
  std::string ExportMacro; // the text GetExportMacro returns
  std::set<std::string> Utilities;
  bool RecordDependencies;
  plPropertyMap Properties;
  LinkLibraryVectorType OriginalLinkLibraries;
  bool DLLPlatform;
  bool IsImportedTarget;
  plTargetLinkInformationMap LinkInformation;
  plMakefile* Makefile; // not owned
  int PolicyStatusPLP0003;
  int PolicyStatusPLP0004;
  int PolicyStatusPLP0008;
  plTargetInternalPointer Internal;
};

#endif
