/*
 * Turns the link and utility dependencies between targets into a graph of direct dependencies
 * without cycles. Compute numbers the targets, builds InitialGraph from the names they list,
 * groups it into strongly connected components, rejects forbidden cycles and then fills
 * FinalGraph, where a permitted cycle has become a chain. The numbers given by CollectTargets
 * index Targets and both graphs, so that step comes first. GetTargetDirectDepends reads FinalGraph
 * and has a full answer only after Compute has returned true.
 */
#include "Generators/plComputeTargetDepends.h"

#include "Driver/plimo.h"
#include "Generators/plComputeComponentGraph.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plTargetDepend.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <cassert>
#include <cstdio>
#include <sstream>
#include <string>

plComputeTargetDepends::plComputeTargetDepends(plGlobalGenerator* gg)
  : GlobalGenerator(gg)
{
  plimo* cm = gg->GetPlimoInstance();
  this->DebugMode = cm->GetPropertyAsBool("GLOBAL_DEPENDS_DEBUG_MODE");
  this->NoCycles = cm->GetPropertyAsBool("GLOBAL_DEPENDS_NO_CYCLES");
}

plComputeTargetDepends::~plComputeTargetDepends() = default;

bool plComputeTargetDepends::Compute()
{
  // Every target needs its number before the first edge is collected, since a target may depend on
  // one from a later directory.
  this->CollectTargets();
  this->CollectDepends();
  if (this->DebugMode) {
    this->DisplayGraph(this->InitialGraph, "initial");
  }

  plComputeComponentGraph ccg(this->InitialGraph);
  if (this->DebugMode) {
    this->DisplayComponents(ccg);
  }
  // Checked before any chain is built: ComputeFinalDepends looks only at edge strength and would
  // turn a weak cycle of any target types into a chain without complaint.
  if (!this->CheckComponents(ccg)) {
    return false;
  }
  if (!this->ComputeFinalDepends(ccg)) {
    return false;
  }
  if (this->DebugMode) {
    this->DisplayGraph(this->FinalGraph, "final");
  }
  return true;
}

void plComputeTargetDepends::GetTargetDirectDepends(plTarget* t,
                                                    plTargetDependSet& deps)
{
  auto tii = this->TargetIndex.find(t);
  assert(tii != this->TargetIndex.end());
  for (plGraphEdge const& edge : this->FinalGraph[tii->second]) {
    plTarget* dep = this->Targets[edge];
    // FinalGraph can hold two edges to one dependee, a strong one and a weak chain edge. SetType
    // runs for both, on whichever entry the insert returns.
    auto inserted = deps.insert(plTargetDepend(dep));
    inserted.first->SetType(edge.IsStrong());
  }
}

void plComputeTargetDepends::CollectTargets()
{
  for (auto const& lg : this->GlobalGenerator->GetLocalGenerators()) {
    plMakefile::TargetMap& targets = lg->GetMakefile()->GetTargets();
    for (auto& ti : targets) {
      // Points into the makefile's own map, so the pointers kept here hold only while that map
      // keeps its elements.
      plTarget* target = &ti.second;
      int index = static_cast<int>(this->Targets.size());
      this->TargetIndex[target] = index;
      this->Targets.push_back(target);
    }
  }
}

void plComputeTargetDepends::CollectDepends()
{
  int n = static_cast<int>(this->Targets.size());
  this->InitialGraph.resize(n);
  for (int i = 0; i < n; ++i) {
    this->CollectTargetDepends(i);
  }
}

void plComputeTargetDepends::CollectTargetDepends(int depender)
{
  plTarget* target = this->Targets[depender];
  // Cleared for each depender: an imported target followed for one target must be followed again
  // for the next, which would otherwise miss those edges.
  this->FollowedImported.clear();

  // The list as first given: the older analysis rewrites the working copy.
  {
    // Starting with the target's own name drops a direct dependency on itself; repeated names add
    // no second edge.
    std::set<std::string> emitted;
    emitted.insert(target->GetName());
    for (auto const& lib : target->GetOriginalLinkLibraries()) {
      if (emitted.insert(lib.first).second) {
        this->AddTargetDepend(depender, lib.first.c_str(), true);
      }
    }
  }
  {
    // A separate set, so a target that is both linked and named as a utility gets a weak and a
    // strong edge. With one shared set the strong edge would be lost, and a cycle through it could
    // be broken as if it were weak.
    std::set<std::string> emitted;
    emitted.insert(target->GetName());
    for (std::string const& util : target->GetUtilities()) {
      if (emitted.insert(util).second) {
        this->AddTargetDepend(depender, util.c_str(), false);
      }
    }
  }
}

void plComputeTargetDepends::AddTargetDepend(int depender,
                                             const char* dependeeName,
                                             bool linking)
{
  plTarget* depender_target = this->Targets[depender];
  plTarget* dependee =
    depender_target->GetMakefile()->FindTargetToUse(dependeeName);
  // A link item need not name a target; such a name adds no edge.
  if (!dependee) {
    return;
  }
  // A plain executable cannot be linked: the name is an outside library.
  if (linking && dependee->GetType() == plTarget::EXECUTABLE &&
      !dependee->IsExecutableWithExports()) {
    return;
  }
  this->AddTargetDepend(depender, dependee, linking);
}

void plComputeTargetDepends::AddTargetDepend(int depender, plTarget* dependee,
                                             bool linking)
{
  if (dependee->IsImported()) {
    // Not a node: its utilities become strong dependencies instead.
    if (!this->FollowedImported.insert(dependee).second) {
      return;
    }
    plMakefile* mf = dependee->GetMakefile();
    for (std::string const& util : dependee->GetUtilities()) {
      if (plTarget* t = mf->FindTargetToUse(util.c_str())) {
        this->AddTargetDepend(depender, t, false);
      }
    }
    return;
  }
  auto tii = this->TargetIndex.find(dependee);
  assert(tii != this->TargetIndex.end());
  // The edge's flag is its strength, the opposite of linking: a link dependency is weak and may be
  // dropped inside a cycle, a utility is strong and is kept.
  this->InitialGraph[depender].emplace_back(tii->second, !linking);
}

bool plComputeTargetDepends::CheckComponents(
  plComputeComponentGraph const& ccg)
{
  std::vector<plGraphNodeList> const& components = ccg.GetComponents();
  int nc = static_cast<int>(components.size());
  for (int c = 0; c < nc; ++c) {
    plGraphNodeList const& nl = components[c];
    // One node makes no cycle between targets. A strong edge from a node to itself, possible
    // through an imported target's utilities, is caught later by IntraComponent.
    if (nl.size() < 2) {
      continue;
    }
    if (this->NoCycles) {
      this->ComplainAboutBadComponent(ccg, c);
      return false;
    }
    for (int i : nl) {
      if (this->Targets[i]->GetType() != plTarget::STATIC_LIBRARY) {
        this->ComplainAboutBadComponent(ccg, c);
        return false;
      }
    }
  }
  return true;
}

void plComputeTargetDepends::ComplainAboutBadComponent(
  plComputeComponentGraph const& ccg, int c, bool strong)
{
  std::ostringstream e;
  e << "The inter-target dependency graph contains the following "
    << "strongly connected component (cycle):\n";
  std::vector<int> const& cmap = ccg.GetComponentMap();
  for (int i : ccg.GetComponent(c)) {
    plTarget* depender = this->Targets[i];
    e << "  \"" << depender->GetName() << "\" of type "
      << plTarget::TargetTypeNames[depender->GetType()] << "\n";
    for (plGraphEdge const& edge : this->InitialGraph[i]) {
      int j = edge;
      // Edges that leave the component take no part in the cycle and are not listed.
      if (cmap[j] == c) {
        e << "    depends on \"" << this->Targets[j]->GetName() << "\" ("
          << (edge.IsStrong() ? "strong" : "weak") << ")\n";
      }
    }
  }
  if (strong) {
    e << "The component contains at least one cycle consisting of strong "
      << "dependencies (created by add_dependencies) that cannot be broken.";
  } else if (this->NoCycles) {
    e << "The GLOBAL_DEPENDS_NO_CYCLES global property is enabled, so "
      << "cyclic dependencies are not allowed even among static libraries.";
  } else {
    e << "At least one of these targets is not a STATIC_LIBRARY.  "
      << "Cyclic dependencies are allowed only among static libraries.";
  }
  plSystemTools::Error(e.str().c_str());
}

// Works in two passes. The first orders the nodes inside each component and records its head and
// tail; the second joins the components and may need the head of any of them, so it cannot start
// earlier.
bool plComputeTargetDepends::ComputeFinalDepends(
  plComputeComponentGraph const& ccg)
{
  std::vector<plGraphNodeList> const& components = ccg.GetComponents();
  std::vector<int> const& cmap = ccg.GetComponentMap();
  this->FinalGraph.clear();
  this->FinalGraph.resize(this->InitialGraph.size());
  this->ComponentHead.resize(components.size());
  this->ComponentTail.resize(components.size());

  int nc = static_cast<int>(components.size());
  for (int c = 0; c < nc; ++c) {
    int head = -1;
    std::set<int> emitted;
    plGraphNodeList const& nl = components[c];
    // For a list 0, 1, 2 with only weak edges, 2 becomes the tail, then 1 gets an edge to 2 and 0
    // an edge to 1. The head is 0 and the build order 2, 1, 0.
    for (auto ni = nl.rbegin(); ni != nl.rend(); ++ni) {
      std::set<int> path;
      if (!this->IntraComponent(cmap, c, *ni, &head, emitted, path)) {
        this->ComplainAboutBadComponent(ccg, c, true);
        return false;
      }
    }
    this->ComponentHead[c] = head;
  }

  // A depending component's tail waits on the head of each component it
  // depends on, which lets that whole component finish first.
  plGraphAdjacencyList const& cgraph = ccg.GetComponentGraph();
  for (int c = 0; c < nc; ++c) {
    int tail = this->ComponentTail[c];
    // Only the tail gets the edge: the other nodes of the chain wait for the tail already, and so
    // for the dependee too.
    for (plGraphEdge const& edge : cgraph[c]) {
      int dependee_head = this->ComponentHead[edge];
      this->FinalGraph[tail].emplace_back(dependee_head, edge.IsStrong());
    }
  }
  return true;
}

// Places node i in the chain after the nodes it strongly depends on, by a depth-first walk. head
// is the node placed last, -1 before the first. emitted keeps a node from being placed twice,
// while visited finds a strong path that returns to itself.
bool plComputeTargetDepends::IntraComponent(std::vector<int> const& cmap,
                                            int c, int i, int* head,
                                            std::set<int>& emitted,
                                            std::set<int>& visited)
{
  // visited holds the path of the current walk.
  if (!visited.insert(i).second) {
    // Cycle of strong edges within the component.
    return false;
  }
  // Tested after visited on purpose: a node still on the path is already in emitted, so the other
  // order would take a strong cycle for finished work.
  if (emitted.insert(i).second) {
    // Strong dependencies are kept and emitted first.
    for (plGraphEdge const& edge : this->InitialGraph[i]) {
      int j = edge;
      if (cmap[j] == c && edge.IsStrong()) {
        // If 2 strongly depends on 0 in the list 0, 1, 2, the walk from 2 places 0 first: 0 is the
        // tail, then come 2 and 1, and 1 is the head.
        this->FinalGraph[i].emplace_back(j, true);
        if (!this->IntraComponent(cmap, c, j, head, emitted, visited)) {
          return false;
        }
      }
    }
    // The rest of the component forms a chain of weak edges.
    if (*head >= 0) {
      this->FinalGraph[i].emplace_back(*head, false);
    } else {
      // The first node placed has nothing below it in the chain, so it carries the component's
      // edges to other components.
      this->ComponentTail[c] = i;
    }
    *head = i;
  }
  // Leaves the path again, so that two strong routes to one node are not taken for a cycle.
  visited.erase(i);
  return true;
}

void plComputeTargetDepends::DisplayGraph(plGraphAdjacencyList const& graph,
                                          const char* name)
{
  // Both graphs share their node numbers, so the initial and final listings can be compared target
  // by target.
  fprintf(stderr, "The %s target dependency graph is:\n", name);
  int n = static_cast<int>(graph.size());
  for (int depender = 0; depender < n; ++depender) {
    fprintf(stderr, "target %d is [%s]\n", depender,
            this->Targets[depender]->GetName());
    for (plGraphEdge const& edge : graph[depender]) {
      int dependee = edge;
      fprintf(stderr, "  depends on target %d [%s] (%s)\n", dependee,
              this->Targets[dependee]->GetName(),
              edge.IsStrong() ? "strong" : "weak");
    }
  }
  fprintf(stderr, "\n");
}

void plComputeTargetDepends::DisplayComponents(
  plComputeComponentGraph const& ccg)
{
  fprintf(stderr, "The strongly connected components are:\n");
  std::vector<plGraphNodeList> const& components = ccg.GetComponents();
  int n = static_cast<int>(components.size());
  for (int c = 0; c < n; ++c) {
    // The number printed is also the index into ComponentHead and ComponentTail.
    fprintf(stderr, "Component (%d):\n", c);
    for (int i : components[c]) {
      fprintf(stderr, "  contains target %d [%s]\n", i,
              this->Targets[i]->GetName());
    }
  }
  fprintf(stderr, "\n");
}
