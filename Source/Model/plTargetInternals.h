#ifndef plTargetInternals_h
#define plTargetInternals_h

#include "Language/plListFileCache.h"
#include "Model/plTarget.h"
#include "ostra/SystemTools.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The internal data of one target: its creation call stack, the source
// entries and flags, and the caches per configuration.  The caches are
// keyed by the upper-cased configuration, the empty key meaning none; the
// import information uses NOCONFIG for none.
class plTargetInternals
{
public:
  // The key of a configuration in the caches.
  static std::string ConfigKey(const char* config)
  {
    return config && *config ? plsys::SystemTools::UpperCase(config)
                             : std::string();
  }

  // An answer "no interface" is cached like any other.
  struct OptionalLinkInterface : public plTarget::LinkInterface
  {
    bool Exists = false;
  };

  // The three parts of a file name: prefix, base and suffix.
  struct FullNameParts
  {
    std::string Prefix;
    std::string Base;
    std::string Suffix;
  };

  // What GetLibraryNames gives.
  struct LibraryNames
  {
    std::string Name;
    std::string SOName;
    std::string RealName;
    std::string ImpName;
    std::string PDBName;
  };

  // The other sources of the directory this source was found to need.
  struct SourceEntry
  {
    std::vector<plSourceFile*> Depends;
  };

  plTargetInternals() = default;
  // Takes over the source entries only.
  plTargetInternals(plTargetInternals const& r)
    : SourceEntries(r.SourceEntries)
  {
  }
  plTargetInternals& operator=(plTargetInternals const&) = delete;

  std::map<plSourceFile const*, plTarget::SourceFileFlags> SourceFlagsMap;
  bool SourceFileFlagsConstructed = false;
  plListFileBacktrace Backtrace;
  std::map<std::string, OptionalLinkInterface> LinkInterfaceMap;
  std::map<std::string, plTarget::OutputInfo> OutputInfoMap;
  std::map<std::string, plTarget::ImportInfo> ImportInfoMap;
  std::map<std::string, plTarget::LinkImplementation> LinkImplMap;
  std::map<std::string, plTarget::LinkClosure> LinkClosureMap;
  // The file names and paths, kept only once the target is finished:
  // before that the variables that name files may still change.  A
  // property change drops them.  FullNameMap is keyed by configuration and
  // import-library flag, FullPathMap also by the real-name flag.
  bool FileNamesKept = false;
  std::map<std::pair<std::string, bool>, FullNameParts> FullNameMap;
  std::map<std::pair<std::string, int>, std::string> FullPathMap;
  std::map<std::string, LibraryNames> LibraryNamesMap;
  // Entries stay in place while the trace inserts more.
  std::map<plSourceFile*, SourceEntry> SourceEntries;
};

#endif
