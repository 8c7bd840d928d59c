#ifndef plGraphAdjacencyList_h
#define plGraphAdjacencyList_h

#include <vector>

// A directed edge to node Dest; Strong marks a dependency that must never
// be reordered.
class plGraphEdge
{
public:
  plGraphEdge()
    : Dest(0)
    , Strong(true)
  {
  }
  plGraphEdge(int n, bool s = true)
    : Dest(n)
    , Strong(s)
  {
  }
  operator int() const { return this->Dest; }
  bool IsStrong() const { return this->Strong; }

private:
  int Dest;
  bool Strong;
};

// The out-edges of one node, in insertion order; duplicates allowed.
class plGraphEdgeList : public std::vector<plGraphEdge>
{
};

// Node indices, in the order given.
class plGraphNodeList : public std::vector<int>
{
};

// One edge list per node: the out-edges of node i are at position i.
class plGraphAdjacencyList : public std::vector<plGraphEdgeList>
{
};

#endif
