#ifndef plComputeTargetDepends_h
#define plComputeTargetDepends_h

#include "Generators/plGraphAdjacencyList.h"

#include <map>
#include <set>
#include <vector>

class plComputeComponentGraph;
class plGlobalGenerator;
class plTarget;
class plTargetDependSet;

// The dependencies between all targets of a project: link dependencies
// (weak) and utility dependencies (strong).  Only cycles of static
// libraries are allowed, and each is broken into a chain, so the final
// graph has no cycle.
class plComputeTargetDepends
{
public:
  explicit plComputeTargetDepends(plGlobalGenerator* gg);
  ~plComputeTargetDepends();

  // False after a forbidden cycle has been reported through Error.
  bool Compute();

  // Every target defined in a directory, in node order.
  std::vector<plTarget*> const& GetTargets() const { return this->Targets; }
  // Adds the target's final direct dependencies; t must be collected.
  void GetTargetDirectDepends(plTarget* t, plTargetDependSet& deps);

private:
  void CollectTargets();
  void CollectDepends();
  void CollectTargetDepends(int depender);
  void AddTargetDepend(int depender, const char* dependeeName, bool linking);
  void AddTargetDepend(int depender, plTarget* dependee, bool linking);
  bool CheckComponents(plComputeComponentGraph const& ccg);
  void ComplainAboutBadComponent(plComputeComponentGraph const& ccg, int c,
                                 bool strong = false);
  bool ComputeFinalDepends(plComputeComponentGraph const& ccg);
  bool IntraComponent(std::vector<int> const& cmap, int c, int i, int* head,
                      std::set<int>& emitted, std::set<int>& visited);
  void DisplayGraph(plGraphAdjacencyList const& graph, const char* name);
  void DisplayComponents(plComputeComponentGraph const& ccg);

  plGlobalGenerator* GlobalGenerator; // not owned
  bool DebugMode;
  bool NoCycles;

  // A target's position is its node index in both graphs.
  std::vector<plTarget*> Targets; // not owned
  std::map<plTarget*, int> TargetIndex;
  plGraphAdjacencyList InitialGraph;
  plGraphAdjacencyList FinalGraph;
  // Imported targets followed by the CollectTargetDepends in progress, so
  // a cycle of utilities among them ends.
  std::set<plTarget*> FollowedImported;
  std::vector<int> ComponentHead;
  std::vector<int> ComponentTail;
};

#endif
