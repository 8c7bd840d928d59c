/*
 * Works in two halves that share one table of entries addressed by index. The first half follows
 * link items breadth-first from the target's own list, then the shared dependencies, and records
 * edges saying which entry must follow which. The second half infers edges for libraries of
 * unknown dependencies, groups cycles into components, and emits entries so that each component's
 * followers come after it. An entry exists once in the table but can appear several times in the
 * final order.
 */
#include "Generators/plComputeLinkDepends.h"

#include "Generators/plComputeComponentGraph.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>

plComputeLinkDepends::plComputeLinkDepends(plTarget* target,
                                           const char* config)
  : Target(target)
  , Makefile(target->GetMakefile())
  , LocalGenerator(Makefile->GetLocalGenerator())
  , GlobalGenerator(LocalGenerator->GetGlobalGenerator())
  , PlimoInstance(GlobalGenerator->GetPlimoInstance())
  , Config(nullptr)
  , ComponentOrderId(0)
{
  // Config points into this object's own copy, so the caller's string need not outlive the
  // constructor.
  if (config && *config) {
    this->ConfigName = config;
    this->Config = this->ConfigName.c_str();
  }
  this->LinkType = this->Target->ComputeLinkType(this->Config);
  this->DebugMode = this->Makefile->IsOn("PLIMO_LINK_DEPENDS_DEBUG_MODE");
  this->OldLinkDirMode = false;
}

plComputeLinkDepends::~plComputeLinkDepends() = default;

// Call this once per object, after SetOldLinkDirMode: the tables and the final list are appended
// to and not cleared first.
plComputeLinkDepends::EntryVector const& plComputeLinkDepends::Compute()
{
  this->AddDirectLinkEntries();
  while (!this->BFSQueue.empty()) {
    // The entry is copied because pop destroys the front element, and following it can push more.
    BFSEntry qe = this->BFSQueue.front();
    this->BFSQueue.pop();
    this->FollowLinkEntry(qe);
  }
  // Shared dependencies never add to the breadth-first queue.
  while (!this->SharedDepQueue.empty()) {
    SharedDepEntry dep = this->SharedDepQueue.front();
    this->SharedDepQueue.pop();
    this->HandleSharedDependency(dep);
  }

  this->InferDependencies();
  this->CleanConstraintGraph();
  if (this->DebugMode) {
    fprintf(stderr, "---------------------------------------"
                    "---------------------------------------\n");
    fprintf(stderr, "Link dependency analysis for target %s, config %s\n",
            this->Target->GetName(), this->Config ? this->Config : "noconfig");
    this->DisplayConstraintGraph();
  }

  this->OrderLinkEntires();
  for (int i : this->FinalLinkOrder) {
    this->FinalLinkEntries.push_back(this->EntryList[i]);
  }
  if (this->DebugMode) {
    this->DisplayFinalEntries();
  }
  return this->FinalLinkEntries;
}

// The three vectors grow together, so one index is valid in all of them. Growing can move the
// elements, so a reference into EntryList must not be held across this call.
int plComputeLinkDepends::AllocateLinkEntry(std::string const& item)
{
  int index = static_cast<int>(this->EntryList.size());
  this->LinkEntryIndex[item] = index;
  this->EntryList.emplace_back();
  this->InferredDependSets.emplace_back();
  this->EntryConstraintGraph.emplace_back();
  return index;
}

int plComputeLinkDepends::AddLinkEntry(int depender, std::string const& item)
{
  // The first occurrence decides everything about an entry.
  auto lei = this->LinkEntryIndex.find(item);
  if (lei != this->LinkEntryIndex.end()) {
    return lei->second;
  }

  int index = this->AllocateLinkEntry(item);
  // This reference stays valid to the end of the method, as nothing below allocates another entry.
  LinkEntry& entry = this->EntryList[index];
  entry.Item = item;
  entry.Target = this->FindTargetToLink(depender, item.c_str());
  // "-pthread" is a flag, while "-lm" and "-framework Foo" count as libraries and so can take part
  // in the inference.
  entry.IsFlag = (!entry.Target && item[0] == '-' && item[1] != 'l' &&
                  item.compare(0, 10, "-framework") != 0);

  // A target states its dependencies in its link interface, so it needs neither the variable nor
  // the inference.
  if (entry.Target) {
    this->BFSQueue.push(BFSEntry{ index, std::string() });
    return index;
  }
  std::string var = item + "_LIB_DEPENDS";
  // The test is for null only, so a value that is present but empty still counts as a record and
  // turns the inference off.
  if (const char* val = this->Makefile->GetDefinition(var.c_str())) {
    this->BFSQueue.push(BFSEntry{ index, val });
  } else if (!entry.IsFlag) {
    // No record of its dependencies: infer them from the lists naming it.
    this->InferredDependSets[index].reset(new DependSetList);
  }
  return index;
}

void plComputeLinkDepends::FollowLinkEntry(BFSEntry const& qe)
{
  // An entry is queued only when AddLinkEntry creates it, so it is followed at most once and
  // cyclic dependencies come to an end. The target pointer is copied out of the entry because
  // adding entries below can move EntryList.
  int depender = qe.Index;
  plTarget* target = this->EntryList[depender].Target;
  if (!target) {
    this->AddVarLinkEntries(depender, qe.LibDepends);
    return;
  }
  plTarget::LinkInterface const* iface = target->GetLinkInterface(this->Config);
  if (!iface) {
    return;
  }
  this->AddLinkEntries(depender, iface->Libraries);
  this->QueueSharedDependencies(depender, iface->SharedDeps);
  for (std::string const& item : iface->WrongConfigLibraries) {
    this->CheckWrongConfigItem(depender, item);
  }
}

void plComputeLinkDepends::QueueSharedDependencies(
  int depender, std::vector<std::string> const& deps)
{
  for (std::string const& item : deps) {
    this->SharedDepQueue.push(SharedDepEntry{ item, depender });
  }
}

void plComputeLinkDepends::HandleSharedDependency(SharedDepEntry const& dep)
{
  int index;
  auto lei = this->LinkEntryIndex.find(dep.Item);
  if (lei == this->LinkEntryIndex.end()) {
    index = this->AllocateLinkEntry(dep.Item);
    LinkEntry& entry = this->EntryList[index];
    entry.Item = dep.Item;
    entry.Target = this->FindTargetToLink(dep.DependerIndex, dep.Item.c_str());
    // An entry created here is not put on the breadth-first queue and gets no inference set. Only
    // its own shared dependencies are followed. An item already met as a link item keeps its entry
    // and is not marked.
    entry.IsSharedDep = true;
  } else {
    index = lei->second;
  }

  this->EntryConstraintGraph[dep.DependerIndex].emplace_back(index);

  // Later visits add only the edge above, so a cycle of shared
  // dependencies ends.
  if (!this->SharedDepFollowed.insert(index).second) {
    return;
  }
  if (plTarget* target = this->EntryList[index].Target) {
    if (plTarget::LinkInterface const* iface =
          target->GetLinkInterface(this->Config)) {
      this->QueueSharedDependencies(index, iface->SharedDeps);
    }
  }
}

// A keyword holds for the next item only. With an optimized link type, the list debug, a,
// optimized, b, c drops a and keeps b and c, since c falls back to general.
void plComputeLinkDepends::AddVarLinkEntries(int depender,
                                             std::string const& value)
{
  std::vector<std::string> deplist;
  plSystemTools::ExpandListArgument(value, deplist);

  std::vector<std::string> actual_libs;
  plTarget::LinkLibraryType llt = plTarget::GENERAL;
  bool haveLLT = false;
  for (std::string const& d : deplist) {
    if (d == "debug") {
      llt = plTarget::DEBUG;
      haveLLT = true;
      continue;
    }
    if (d == "optimized") {
      llt = plTarget::OPTIMIZED;
      haveLLT = true;
      continue;
    }
    if (d == "general") {
      llt = plTarget::GENERAL;
      haveLLT = true;
      continue;
    }
    // The item's own _LINK_TYPE variable counts only when no keyword came before it, so an
    // explicit "general" overrides the variable.
    if (!haveLLT) {
      std::string var = d + "_LINK_TYPE";
      if (const char* val = this->Makefile->GetDefinition(var.c_str())) {
        if (strcmp(val, "debug") == 0) {
          llt = plTarget::DEBUG;
        } else if (strcmp(val, "optimized") == 0) {
          llt = plTarget::OPTIMIZED;
        }
      }
    }
    if (llt == plTarget::GENERAL || llt == this->LinkType) {
      // An item of the other kind is left out of the link in either mode; the old mode merely
      // records its target as well.
      actual_libs.push_back(d);
    } else if (this->OldLinkDirMode) {
      this->CheckWrongConfigItem(depender, d);
    }
    llt = plTarget::GENERAL;
    haveLLT = false;
  }
  this->AddLinkEntries(depender, actual_libs);
}

void plComputeLinkDepends::AddDirectLinkEntries()
{
  plTarget::LinkImplementation const* impl =
    this->Target->GetLinkImplementation(this->Config);
  if (!impl) {
    return;
  }
  // The index -1 stands for the target itself, which has no entry and so gets no constraint edges.
  this->AddLinkEntries(-1, impl->Libraries);
  for (std::string const& item : impl->WrongConfigLibraries) {
    this->CheckWrongConfigItem(-1, item);
  }
}

void plComputeLinkDepends::AddLinkEntries(
  int depender, std::vector<std::string> const& libs)
{
  // The earlier items of this list whose dependencies are inferred.
  std::map<int, DependSet> dependSets;
  for (std::string const& lib : libs) {
    std::string item = this->Target->CheckPLP0004(lib);
    if (item == this->Target->GetName() || item.empty()) {
      continue;
    }
    int index = this->AddLinkEntry(depender, item);
    if (depender >= 0) {
      this->EntryConstraintGraph[depender].emplace_back(index);
    } else {
      // A repeated item is pushed again, so the order and the repeats of the target's own list
      // survive into the final order.
      this->OriginalEntries.push_back(index);
    }

    LinkEntry const& entry = this->EntryList[index];
    if (!entry.Target && !entry.IsFlag) {
      // In the list a, b, c of plain libraries without a record, reaching b makes the set of a
      // {b}; reaching c makes it {b, c} and the set of b {c}. The test against index keeps a
      // repeated item from following itself.
      for (auto& ds : dependSets) {
        if (ds.first != index) {
          ds.second.insert(index);
        }
      }
    }
    if (this->InferredDependSets[index]) {
      // This creates an empty set on the first occurrence and leaves an existing one alone. It
      // comes after the loop above, so an item collects only what stands behind it.
      dependSets[index];
    }
  }
  // Empty sets are stored too: a list in which nothing follows the item shows that it needs
  // nothing, and empties the later intersection.
  for (auto const& ds : dependSets) {
    this->InferredDependSets[ds.first]->push_back(ds.second);
  }
}

plTarget* plComputeLinkDepends::FindTargetToLink(int depender,
                                                 const char* name)
{
  // Names are looked up where the target naming them lives.
  plMakefile* mf = this->Makefile;
  // The target's own items, and those named by a plain library, are looked up from the makefile of
  // the target being linked.
  if (depender >= 0) {
    if (plTarget* t = this->EntryList[depender].Target) {
      mf = t->GetMakefile();
    }
  }
  plTarget* tgt = mf->FindTargetToUse(name);
  // A plain executable cannot be linked: the name is an outside library.
  if (tgt && tgt->GetType() == plTarget::EXECUTABLE &&
      !tgt->IsExecutableWithExports()) {
    tgt = nullptr;
  }
  return tgt;
}

void plComputeLinkDepends::CheckWrongConfigItem(int depender,
                                                std::string const& item)
{
  if (!this->OldLinkDirMode) {
    return;
  }
  plTarget* tgt = this->FindTargetToLink(depender, item.c_str());
  // Imported targets are left out, so the set holds only targets that are not imported.
  if (tgt && !tgt->IsImported()) {
    this->OldWrongConfigItems.insert(tgt);
  }
}

void plComputeLinkDepends::InferDependencies()
{
  for (size_t depender = 0; depender < this->InferredDependSets.size();
       ++depender) {
    DependSetList const* sets = this->InferredDependSets[depender].get();
    if (!sets || sets->empty()) {
      continue;
    }
    // Keep what follows the item in every list that names it.
    DependSet common = sets->front();
    // If one list has b and c behind the item and another has c and d, only c remains as a
    // dependency. The sets iterate in ascending order, as set_intersection requires.
    for (auto si = sets->begin() + 1; si != sets->end(); ++si) {
      DependSet intersection;
      std::set_intersection(common.begin(), common.end(), si->begin(),
                            si->end(),
                            std::inserter(intersection, intersection.end()));
      common.swap(intersection);
    }
    plGraphEdgeList& edges = this->EntryConstraintGraph[depender];
    for (int j : common) {
      edges.emplace_back(j);
    }
  }
}

void plComputeLinkDepends::CleanConstraintGraph()
{
  for (plGraphEdgeList& edges : this->EntryConstraintGraph) {
    // Several lists can add the same edge. Edges are compared by the node they lead to, and
    // sorting brings equal ones together because unique removes only neighbours.
    std::sort(edges.begin(), edges.end(),
              [](plGraphEdge const& l, plGraphEdge const& r) {
                return int(l) < int(r);
              });
    edges.erase(std::unique(edges.begin(), edges.end(),
                            [](plGraphEdge const& l, plGraphEdge const& r) {
                              return int(l) == int(r);
                            }),
                edges.end());
  }
}

// This runs after the cleaning, so each constraint is printed once.
void plComputeLinkDepends::DisplayConstraintGraph()
{
  std::ostringstream e;
  for (size_t i = 0; i < this->EntryConstraintGraph.size(); ++i) {
    e << "item " << i << " is [" << this->EntryList[i].Item << "]\n";
    for (plGraphEdge const& edge : this->EntryConstraintGraph[i]) {
      e << "  item " << int(edge) << " must follow it\n";
    }
  }
  fprintf(stderr, "%s\n", e.str().c_str());
}

void plComputeLinkDepends::OrderLinkEntires()
{
  this->CCG.reset(new plComputeComponentGraph(this->EntryConstraintGraph));
  unsigned int n =
    static_cast<unsigned int>(this->CCG->GetComponents().size());
  this->ComponentVisited.assign(n, 0);
  // The value n marks a component without a number yet; the numbers handed out run from n - 1 down
  // to 0.
  this->ComponentOrder.assign(n, static_cast<int>(n));
  this->ComponentOrderId = static_cast<int>(n);
  // Reverse order keeps the components in their original order where
  // nothing constrains them.
  for (unsigned int c = n; c > 0; --c) {
    this->VisitComponent(c - 1);
  }
  if (this->DebugMode) {
    this->DisplayComponents();
  }

  // The target's own entries go out first, in their given order, even where a constraint says
  // otherwise. Whatever must follow them is then left pending and emitted again behind them.
  for (int index : this->OriginalEntries) {
    this->VisitEntry(index);
  }
  while (!this->PendingComponents.empty()) {
    // The map is ordered by component order, so the pending component that must come earliest is
    // taken first. The index is passed by value, since VisitEntry can erase the set element and
    // the whole pending component.
    PendingComponent& pc = this->PendingComponents.begin()->second;
    assert(!pc.Entries.empty());
    this->VisitEntry(*pc.Entries.begin());
  }
}

void plComputeLinkDepends::VisitComponent(unsigned int c)
{
  if (this->ComponentVisited[c]) {
    return;
  }
  this->ComponentVisited[c] = 1;
  plGraphEdgeList const& edges = this->CCG->GetComponentGraphEdges(c);
  // Followers are numbered before the component itself and numbers count down, so a follower gets
  // the higher one. With two components and an edge from 1 to 0, component 0 gets 1 and component
  // 1 gets 0, which puts component 1 first.
  for (auto ei = edges.rbegin(); ei != edges.rend(); ++ei) {
    this->VisitComponent(*ei);
  }
  this->ComponentOrder[c] = --this->ComponentOrderId;
}

// Emits one entry and updates the state of its component. For a cycle of a and b with count 2,
// emitting a opens a pending component holding b. Emitting b ends the first pass and refills the
// set, and the second pass emits a and b again, giving a, b, a, b.
void plComputeLinkDepends::VisitEntry(int index)
{
  this->FinalLinkOrder.push_back(index);

  std::vector<int> const& cmap = this->CCG->GetComponentMap();
  int component = cmap[index];
  std::vector<int> const& nl = this->CCG->GetComponent(component);
  bool completed = false;
  auto pi = this->PendingComponents.find(this->ComponentOrder[component]);
  if (pi != this->PendingComponents.end()) {
    PendingComponent& pc = pi->second;
    pc.Entries.erase(index);
    if (pc.Entries.empty()) {
      if (--pc.Count == 0) {
        // The erase invalidates pc and pi, so neither may be used after this point.
        this->PendingComponents.erase(pi);
        completed = true;
      } else {
        // Another pass through the cycle.
        assert(nl.size() > 1);
        pc.Entries.insert(nl.begin(), nl.end());
      }
    }
  } else if (nl.size() == 1) {
    completed = true;
  } else {
    PendingComponent& pc = this->MakePendingComponent(component);
    pc.Entries.erase(index);
  }

  if (completed) {
    // What must follow this component may now be emitted.
    for (plGraphEdge const& edge :
         this->CCG->GetComponentGraphEdges(component)) {
      // Followers become pending even if they were emitted before. If b must follow a and the
      // target lists b, a, the result is b, a, b.
      this->MakePendingComponent(edge);
    }
  }
}

plComputeLinkDepends::PendingComponent&
plComputeLinkDepends::MakePendingComponent(unsigned int component)
{
  // If the component is already pending, its count and entries are reset here, so a complete
  // emission follows the latest component that needs it.
  PendingComponent& pc =
    this->PendingComponents[this->ComponentOrder[component]];
  pc.Id = static_cast<int>(component);
  std::vector<int> const& nl = this->CCG->GetComponent(component);
  pc.Count = nl.size() == 1 ? 1 : this->ComputeComponentCount(nl);
  pc.Entries.insert(nl.begin(), nl.end());
  return pc;
}

int plComputeLinkDepends::ComputeComponentCount(std::vector<int> const& nl)
{
  // Two passes are the least for a cycle, and the highest multiplicity in its members' link
  // interfaces can raise that. Multiplicities of 0 and 3 give 3.
  unsigned int count = 2;
  for (int i : nl) {
    if (plTarget* target = this->EntryList[i].Target) {
      if (plTarget::LinkInterface const* iface =
            target->GetLinkInterface(this->Config)) {
        count = std::max(count, iface->Multiplicity);
      }
    }
  }
  return static_cast<int>(count);
}

void plComputeLinkDepends::DisplayComponents()
{
  fprintf(stderr, "The strongly connected components are:\n");
  std::vector<plGraphNodeList> const& components = this->CCG->GetComponents();
  for (unsigned int c = 0; c < components.size(); ++c) {
    fprintf(stderr, "Component (%u):\n", c);
    for (int i : components[c]) {
      fprintf(stderr, "  item %d [%s]\n", i, this->EntryList[i].Item.c_str());
    }
    for (plGraphEdge const& edge : this->CCG->GetComponentGraphEdges(c)) {
      fprintf(stderr, "  followed by Component (%d)\n", int(edge));
    }
    // Among pending components, the one with the lowest number is emitted first.
    fprintf(stderr, "  topo order index %d\n", this->ComponentOrder[c]);
  }
  fprintf(stderr, "\n");
}

// Repeated entries are printed as often as they occur in the final order, so the passes through a
// cycle can be seen here.
void plComputeLinkDepends::DisplayFinalEntries()
{
  fprintf(stderr, "target [%s] links to:\n", this->Target->GetName());
  for (LinkEntry const& entry : this->FinalLinkEntries) {
    if (entry.Target) {
      fprintf(stderr, "  target [%s]\n", entry.Target->GetName());
    } else {
      fprintf(stderr, "  item [%s]\n", entry.Item.c_str());
    }
  }
  fprintf(stderr, "\n");
}
