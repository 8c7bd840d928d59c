#ifndef plComputeComponentGraph_h
#define plComputeComponentGraph_h

#include "Generators/plGraphAdjacencyList.h"

#include <stack>
#include <vector>

// The strongly connected components of a directed graph and the graph of
// components, all computed by the constructor.  Components are numbered in
// the order they complete, so every edge between components runs from a
// higher number to a lower one; each component's nodes are sorted.
class plComputeComponentGraph
{
public:
  // The input graph must outlive this object unchanged.
  explicit plComputeComponentGraph(plGraphAdjacencyList const& input);

  std::vector<plGraphNodeList> const& GetComponents() const
  {
    return this->Components;
  }
  plGraphNodeList const& GetComponent(int c) const
  {
    return this->Components[c];
  }
  // One component index per input node.
  std::vector<int> const& GetComponentMap() const
  {
    return this->TarjanComponents;
  }
  plGraphAdjacencyList const& GetComponentGraph() const
  {
    return this->ComponentGraph;
  }
  plGraphEdgeList const& GetComponentGraphEdges(int c) const
  {
    return this->ComponentGraph[c];
  }

private:
  void Tarjan();
  void TarjanVisit(int i);
  void TransferEdges();

  struct TarjanEntry
  {
    int Root;
    int VisitIndex;
  };

  plGraphAdjacencyList const& InputGraph;
  plGraphAdjacencyList ComponentGraph;

  int TarjanWalkId;
  // Walk number of each node's first visit; 0 before it is visited.
  std::vector<int> TarjanVisited;
  // Component of each node; -1 while its component is incomplete.
  std::vector<int> TarjanComponents;
  std::vector<TarjanEntry> TarjanEntries;
  std::stack<int> TarjanStack;
  int TarjanIndex;
  std::vector<plGraphNodeList> Components;
};

#endif
