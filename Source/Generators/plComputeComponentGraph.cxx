/*
 * Finds the strongly connected components with Tarjan's depth-first algorithm, then maps the input
 * edges onto them. Nodes wait on a stack until the root of their component is finished, at which
 * point the whole component is popped and numbered. The edges can be transferred only after that,
 * when each node has its component number.
 */
#include "Generators/plComputeComponentGraph.h"

#include <algorithm>
#include <cassert>

plComputeComponentGraph::plComputeComponentGraph(
  plGraphAdjacencyList const& input)
  : InputGraph(input)
  , TarjanWalkId(0)
  , TarjanIndex(0)
{
  this->Tarjan();
  this->ComponentGraph.clear();
  this->ComponentGraph.resize(this->Components.size());
  this->TransferEdges();
}

void plComputeComponentGraph::Tarjan()
{
  int n = static_cast<int>(this->InputGraph.size());
  TarjanEntry entry = { 0, 0 };
  this->TarjanEntries.assign(n, entry);
  this->TarjanComponents.assign(n, -1);
  this->TarjanVisited.assign(n, 0);
  this->TarjanWalkId = 0;
  for (int i = 0; i < n; ++i) {
    if (this->TarjanVisited[i] == 0) {
      assert(this->TarjanStack.empty());
      ++this->TarjanWalkId;
      // Visit indices restart in each walk, which works because nodes of earlier walks are skipped
      // before any comparison.
      this->TarjanIndex = 0;
      this->TarjanVisit(i);
    }
  }
}

void plComputeComponentGraph::TarjanVisit(int i)
{
  this->TarjanVisited[i] = this->TarjanWalkId;
  this->TarjanEntries[i].Root = i;
  this->TarjanComponents[i] = -1;
  this->TarjanEntries[i].VisitIndex = ++this->TarjanIndex;
  this->TarjanStack.push(i);

  for (plGraphEdge const& edge : this->InputGraph[i]) {
    int j = edge;
    // A node of an earlier walk belongs to a completed component.
    if (this->TarjanVisited[j] > 0 &&
        this->TarjanVisited[j] < this->TarjanWalkId) {
      continue;
    }
    if (this->TarjanVisited[j] == 0) {
      this->TarjanVisit(j);
    }
    // j is still on the stack: compare the roots' visit indices.
    if (this->TarjanComponents[j] < 0) {
      int rootJ = this->TarjanEntries[j].Root;
      int rootI = this->TarjanEntries[i].Root;
      // For the cycle 0 to 1 to 2 to 0 the visit indices are 1, 2 and 3. Node 2 takes root 0 since
      // 1 < 3, and node 1 takes it from node 2 on return. Node 0 stays its own root and pops 2, 1
      // and 0.
      if (this->TarjanEntries[rootJ].VisitIndex <
          this->TarjanEntries[rootI].VisitIndex) {
        this->TarjanEntries[i].Root = rootJ;
      }
    }
  }

  if (this->TarjanEntries[i].Root != i) {
    return;
  }
  int c = static_cast<int>(this->Components.size());
  this->Components.emplace_back();
  plGraphNodeList& component = this->Components[c];
  int j;
  do {
    j = this->TarjanStack.top();
    this->TarjanStack.pop();
    this->TarjanComponents[j] = c;
    this->TarjanEntries[j].Root = i;
    component.push_back(j);
  } while (j != i);
  std::sort(component.begin(), component.end());
}

void plComputeComponentGraph::TransferEdges()
{
  int n = static_cast<int>(this->InputGraph.size());
  for (int i = 0; i < n; ++i) {
    int ci = this->TarjanComponents[i];
    for (plGraphEdge const& edge : this->InputGraph[i]) {
      int cj = this->TarjanComponents[edge];
      if (ci != cj) {
        // Parallel edges are kept: two input edges between the same two components give two edges
        // here.
        this->ComponentGraph[ci].emplace_back(cj, edge.IsStrong());
      }
    }
  }
}
