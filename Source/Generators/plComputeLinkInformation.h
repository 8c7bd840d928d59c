#ifndef plComputeLinkInformation_h
#define plComputeLinkInformation_h

#include "ostra/RegularExpression.h"

#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

class plGlobalGenerator;
class plMakefile;
class plOrderDirectories;
class plTarget;
class plimo;

// What the link step of one target needs in one configuration: the items
// of the link line, the files it depends on, the framework paths, the
// shared libraries linked, the linker search directories and the runtime
// paths.  Computed once, then only read.
class plComputeLinkInformation
{
public:
  // config may be null.  Never fails; Compute reports a missing linker
  // language.
  plComputeLinkInformation(plTarget* target, const char* config);
  ~plComputeLinkInformation();
  plComputeLinkInformation(plComputeLinkInformation const&) = delete;
  plComputeLinkInformation& operator=(plComputeLinkInformation const&) =
    delete;

  // False for a target that is not linked and after an error has been
  // reported; the record is then of no use.
  bool Compute();

  // One element of the link line.
  struct Item
  {
    Item(std::string const& value, bool isPath, plTarget* target)
      : Value(value)
      , IsPath(isPath)
      , Target(target)
    {
    }
    std::string Value;
    // A file path the writer converts; otherwise written verbatim.
    bool IsPath;
    plTarget* Target; // not owned; null unless a target's file
  };
  typedef std::vector<Item> ItemVector;

  ItemVector const& GetItems() const { return this->Items; }
  std::vector<std::string> const& GetDepends() const { return this->Depends; }
  std::vector<std::string> const& GetFrameworkPaths() const
  {
    return this->FrameworkPaths;
  }
  std::set<plTarget*> const& GetSharedLibrariesLinked() const
  {
    return this->SharedLibrariesLinked;
  }
  // Null when the target's linker language is unknown.
  const char* GetLinkLanguage() const { return this->LinkLanguage; }
  std::string const& GetRuntimeFlag() const { return this->RuntimeFlag; }
  std::string const& GetRuntimeFlagSep() const { return this->RuntimeFlagSep; }
  std::string const& GetRPathLinkFlag() const { return this->RPathLinkFlag; }

  // The ordered linker search directories.
  std::vector<std::string> const& GetDirectories();
  // The ordered runtime search directories.
  std::vector<std::string> const& GetRuntimeSearchPath();
  // Appends the runtime path for the build or the install tree.
  void GetRPath(std::vector<std::string>& runtimeDirs, bool for_install);
  // The runtime path joined by the separator; for the build tree padded
  // to the install-tree path's length when that is written in at install.
  std::string GetRPathString(bool for_install);
  // The install-tree runtime path when the run-path editor writes it in,
  // else empty.
  std::string GetChrpathString();
  // The dependent-library directories joined by ":"; empty when unused.
  std::string GetRPathLinkString();

  // ORDER LINK TYPES: the values are fixed.
  enum LinkType
  {
    LinkUnknown,
    LinkStatic,
    LinkShared
  };

private:
  enum DependentLibraryModeType
  {
    DependentNone,
    DependentRPathLink,
    DependentLinkDirs,
    DependentFiles
  };

  // Link items (computation).
  void AddItem(std::string const& item, plTarget* target);
  void AddSharedDepItem(std::string const& item, plTarget* target);
  void AddTargetItem(std::string const& path, plTarget* target);
  void AddFullItem(std::string const& path);
  void AddUserItem(std::string const& item, bool pathNotKnown);
  void AddDirectoryItem(std::string const& path);
  void DropDirectoryItem(std::string const& path);
  void AddFrameworkItem(std::string const& path);
  void AddFrameworkPath(std::string const& dir);
  bool CheckSharedLibNoSOName(std::string const& path);
  void AddSharedLibNoSOName(std::string const& path);

  // Set-up and name patterns.
  void ReadPlatformInformation();
  void SetUpDirectoryOrders();
  void ComputeLinkTypeInfo();
  void SetCurrentLinkType(LinkType lt);
  void ComputeItemParserInfo();
  void AddLinkPrefix(const char* prefix);
  void AddLinkExtension(const char* ext, LinkType type);
  static std::string CreateExtensionRegex(
    std::vector<std::string> const& exts);
  void ComputeFrameworkInfo();

  // Directories and runtime path.
  void LoadImplicitLinkInfo();
  void AddImplicitLinkInfo();
  void AddImplicitLinkInfo(std::string const& language);
  bool CheckImplicitDirItem(std::string const& path);
  void AddLibraryRuntimeInfo(std::string const& path, plTarget* target);
  void AddLibraryRuntimeInfo(std::string const& path);
  bool FinishLinkerSearchDirectories();
  void PrintLinkPolicyDiagnosis(std::ostream& os);

  // Results.
  ItemVector Items;
  std::vector<std::string> Depends;
  std::vector<std::string> FrameworkPaths;
  std::set<plTarget*> SharedLibrariesLinked; // not owned

  // Context, none owned.
  plTarget* Target;
  plMakefile* Makefile;
  plGlobalGenerator* GlobalGenerator;
  plimo* PlimoInstance;
  const char* Config;
  const char* LinkLanguage;
  std::string ConfigName;

  // Platform information, read once at construction.
  bool HasImportLibraries;
  const char* ModuleLoaderFlag;
  std::string LinkLibraryFlag;
  std::string LinkLibraryFileFlag;
  std::string LinkLibrarySuffix;
  std::string RuntimeFlag;
  std::string RuntimeFlagSep;
  std::string RequiredRuntimePath;
  bool ChrpathUsed;
  bool UsesPathWhenNoSOName;
  bool LinkWithRuntimePath;
  std::string RPathLinkFlag;
  DependentLibraryModeType DependentLibraryMode;

  // Link types.
  LinkType DefaultLinkType;
  LinkType CurrentLinkType;
  std::string LinkStaticFlags;
  std::string LinkDynamicFlags;
  bool LinkTypeSwitching;
  bool ArchivesMayBeShared;

  // Library-name parser.  Extensions keep their dot and their order.
  std::vector<std::string> StaticLinkExtensions;
  std::vector<std::string> SharedLinkExtensions;
  std::vector<std::string> LinkExtensions;
  // Byte-wise order decides the order of the alternatives.
  std::set<std::string> LinkPrefixes;
  // Groups: 1 prefix, 2 library name, 3 extension.  One never compiled
  // matches nothing.
  plsys::RegularExpression StaticNamePattern;
  plsys::RegularExpression SharedNamePattern;
  plsys::RegularExpression AnyNamePattern;
  std::string SharedExtensionPattern;

  // Frameworks; seeded with the system framework directories, which are
  // thus never listed.
  std::set<std::string> FrameworkPathsAdded;
  plsys::RegularExpression FrameworkPattern;

  std::unique_ptr<plOrderDirectories> LinkerSearchPathOrder;

  // Implicit link information.
  std::set<std::string> ImplicitLinkDirectories;
  std::set<std::string> ImplicitLinkLibraries;
  std::vector<std::string> PlatformRuntimePath;

  // Compatibility for policy PLP0003: the directories of libraries with
  // known paths go to the linker search path.
  std::set<std::string> OldLinkDirExcluded;
  std::vector<std::string> OldLinkDirPaths;
  std::vector<std::string> OldLinkDirSearchItems;
  bool OldLinkDirMode;

  std::unique_ptr<plOrderDirectories> RuntimeSearchPathOrder;
  // Present only in the rpath-link mode.
  std::unique_ptr<plOrderDirectories> DependentLibraryPathOrder;
};

#endif
