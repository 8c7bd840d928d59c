#ifndef plComputeLinkDepends_h
#define plComputeLinkDepends_h

#include "Generators/plGraphAdjacencyList.h"

#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <vector>

class plComputeComponentGraph;
class plGlobalGenerator;
class plLocalGenerator;
class plMakefile;
class plTarget;
class plimo;

// The complete ordered list of items the link step of one target needs in
// one configuration: its own items, everything they need in turn, and the
// members of cycles of libraries repeated as often as the linker needs.
class plComputeLinkDepends
{
public:
  // config may be null or empty for no configuration.
  plComputeLinkDepends(plTarget* target, const char* config);
  ~plComputeLinkDepends();

  // One distinct link item.
  struct LinkEntry
  {
    std::string Item;
    // The linkable target the item names; null for plain items.
    plTarget* Target = nullptr;
    // First met among the shared libraries a target needs at run time.
    bool IsSharedDep = false;
    // An option other than -l... and -framework.
    bool IsFlag = false;
  };
  typedef std::vector<LinkEntry> EntryVector;

  // The final entries in link-line order; they live as long as this object.
  EntryVector const& Compute();

  // Collects the targets of the other configuration kind during Compute.
  void SetOldLinkDirMode(bool b) { this->OldLinkDirMode = b; }
  std::set<plTarget*> const& GetOldWrongConfigItems() const
  {
    return this->OldWrongConfigItems;
  }

private:
  struct BFSEntry
  {
    int Index;
    // The item's _LIB_DEPENDS value; unused for target items.
    std::string LibDepends;
  };
  struct SharedDepEntry
  {
    std::string Item;
    int DependerIndex;
  };
  // Entry indices, ascending.
  typedef std::set<int> DependSet;
  // One DependSet per link list naming an item whose dependencies are
  // inferred.
  typedef std::vector<DependSet> DependSetList;

  struct PendingComponent
  {
    int Id;
    int Count;
    // Entries still to emit in this pass, ascending.
    std::set<int> Entries;
  };

  // The items gathered with their constraints (first half of Compute).
  int AddLinkEntry(int depender, std::string const& item);
  int AllocateLinkEntry(std::string const& item);
  void AddVarLinkEntries(int depender, std::string const& value);
  void AddDirectLinkEntries();
  void AddLinkEntries(int depender, std::vector<std::string> const& libs);
  plTarget* FindTargetToLink(int depender, const char* name);
  void FollowLinkEntry(BFSEntry const& qe);
  void QueueSharedDependencies(int depender,
                               std::vector<std::string> const& deps);
  void HandleSharedDependency(SharedDepEntry const& dep);
  void CheckWrongConfigItem(int depender, std::string const& item);

  // The ordering (second half).
  void InferDependencies();
  void CleanConstraintGraph();
  void DisplayConstraintGraph();
  void OrderLinkEntires();
  void VisitComponent(unsigned int c);
  void VisitEntry(int index);
  PendingComponent& MakePendingComponent(unsigned int component);
  int ComputeComponentCount(std::vector<int> const& nl);
  void DisplayComponents();
  void DisplayFinalEntries();

  // Context, none owned.
  plTarget* Target;
  plMakefile* Makefile;
  plLocalGenerator* LocalGenerator;
  plGlobalGenerator* GlobalGenerator;
  plimo* PlimoInstance;
  // Null for no configuration.
  const char* Config;
  std::string ConfigName;
  int LinkType;
  bool DebugMode;
  bool OldLinkDirMode;

  // An entry's position is its index everywhere below.
  EntryVector EntryList;
  std::map<std::string, int> LinkEntryIndex;
  // Per entry: its inference sets (null unless inferred) and its
  // constraint edges (B follows A for an edge A to B).
  std::vector<std::unique_ptr<DependSetList>> InferredDependSets;
  plGraphAdjacencyList EntryConstraintGraph;
  // The target's own items, repeats included.
  std::vector<int> OriginalEntries;

  std::queue<BFSEntry> BFSQueue;
  std::queue<SharedDepEntry> SharedDepQueue;
  // Entries already handled as shared dependencies, so a cycle of them
  // among imported targets ends.
  std::set<int> SharedDepFollowed;
  std::set<plTarget*> OldWrongConfigItems;

  std::unique_ptr<plComputeComponentGraph> CCG;
  std::vector<int> ComponentVisited;
  std::vector<int> ComponentOrder;
  int ComponentOrderId;
  // Keyed by a component's order number, taken in ascending order.
  std::map<int, PendingComponent> PendingComponents;
  std::vector<int> FinalLinkOrder;
  EntryVector FinalLinkEntries;
};

#endif
