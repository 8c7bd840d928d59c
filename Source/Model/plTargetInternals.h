#ifndef plTargetInternals_h
#define plTargetInternals_h

#include "Language/plListFileCache.h"
#include "Model/plTarget.h"

#include <map>
#include <string>
#include <vector>

// The internal data of one target: its creation call stack, the source
// entries and flags, and the caches per configuration.  The caches are
// keyed by the upper-cased configuration, the empty key meaning none; the
// import information uses NOCONFIG for none.
class plTargetInternals
{
public:
  // An answer "no interface" is cached like any other.
  struct OptionalLinkInterface : public plTarget::LinkInterface
  {
    bool Exists = false;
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
  // Entries stay in place while the trace inserts more.
  std::map<plSourceFile*, SourceEntry> SourceEntries;
};

#endif
