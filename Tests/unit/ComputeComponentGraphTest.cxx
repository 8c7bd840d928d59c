/*
 * Feeds small hand-written directed graphs to plComputeComponentGraph and compares the outcome as
 * text. A table row's edge list becomes an adjacency list, the component graph is built from it,
 * and two printers turn the components and the edges between them into strings. Because the
 * strings keep the order they are given, they pin down the component numbering as well as the
 * grouping. A last loop checks that the node-to-component map agrees with the component lists.
 */
#include "Generators/plComputeComponentGraph.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Edge
{
  int From;
  int To;
  bool Strong;
};

plGraphAdjacencyList MakeGraph(int nodes, std::vector<Edge> const& edges)
{
  plGraphAdjacencyList graph;
  graph.resize(nodes);
  for (Edge const& e : edges) {
    // From and To must lie in 0..nodes-1, as nothing checks them here. Edges keep their listed
    // order and duplicates stay, which the "parallel edges" row relies on.
    graph[e.From].emplace_back(e.To, e.Strong);
  }
  return graph;
}

// "{2},{0,1}": the components in their numbering.
std::string Components(plComputeComponentGraph const& ccg)
{
  std::ostringstream out;
  const char* sep = "";
  for (plGraphNodeList const& nl : ccg.GetComponents()) {
    out << sep << "{";
    const char* isep = "";
    for (int n : nl) {
      out << isep << n;
      isep = ",";
    }
    out << "}";
    sep = ",";
  }
  return out.str();
}

// "1->0s 1->0w": the component graph's edges, s strong and w weak.
std::string ComponentEdges(plComputeComponentGraph const& ccg)
{
  std::ostringstream out;
  const char* sep = "";
  plGraphAdjacencyList const& cg = ccg.GetComponentGraph();
  for (size_t c = 0; c < cg.size(); ++c) {
    for (plGraphEdge const& e : cg[c]) {
      // An edge converts to the index of the component it points to.
      out << sep << c << "->" << int(e) << (e.IsStrong() ? "s" : "w");
      sep = " ";
    }
  }
  return out.str();
}

struct Case
{
  const char* Name;
  int Nodes;
  std::vector<Edge> Edges;
  const char* Components;
  const char* ComponentEdges;
};

TEST(ComputeComponentGraph, Table)
{
  // In "cycle and tail", 0 and 1 reach each other and 2 is a dead end. The dead end is completed
  // first and becomes component 0, the cycle becomes component 1, and the edge from 1 to 2 turns
  // into "1->0s". Edges inside a component, self edges included, vanish from the component graph,
  // while parallel edges between components are all kept with their own strength.
  std::vector<Case> cases = {
    { "empty", 0, {}, "", "" },
    { "self edge", 2, { { 0, 0, true }, { 0, 1, true } }, "{1},{0}",
      "1->0s" },
    { "cycle and tail",
      3,
      { { 0, 1, true }, { 1, 0, true }, { 1, 2, true } },
      "{2},{0,1}",
      "1->0s" },
    { "parallel edges", 2, { { 0, 1, true }, { 0, 1, true } }, "{1},{0}",
      "1->0s 1->0s" },
    { "two walks", 4, { { 0, 1, true }, { 2, 3, true } }, "{1},{0},{3},{2}",
      "1->0s 3->2s" },
    { "weak flag kept", 2, { { 0, 1, false }, { 0, 1, true } }, "{1},{0}",
      "1->0w 1->0s" },
    { "edge to earlier walk",
      3,
      { { 0, 1, true }, { 2, 0, false }, { 2, 2, true } },
      "{1},{0},{2}",
      "1->0s 2->1w" },
    // The root comparison uses the roots' visit indices: 3 reaches 1,
    // which is rooted at 0, so 0..3 form one component.
    { "nested cycles",
      4,
      { { 0, 1, true },
        { 1, 2, true },
        { 2, 0, true },
        { 1, 3, true },
        { 3, 1, true } },
      "{0,1,2,3}",
      "" },
  };
  for (Case const& c : cases) {
    plGraphAdjacencyList graph = MakeGraph(c.Nodes, c.Edges);
    plComputeComponentGraph ccg(graph);
    EXPECT_EQ(c.Components, Components(ccg)) << c.Name;
    EXPECT_EQ(c.ComponentEdges, ComponentEdges(ccg)) << c.Name;
    // Fatal on mismatch, because the loop below indexes the map by node number.
    ASSERT_EQ(size_t(c.Nodes), ccg.GetComponentMap().size()) << c.Name;
    for (size_t comp = 0; comp < ccg.GetComponents().size(); ++comp) {
      // The map must be the inverse of the lists: a node listed in component comp maps back to
      // comp.
      for (int n : ccg.GetComponent(int(comp))) {
        EXPECT_EQ(int(comp), ccg.GetComponentMap()[n]) << c.Name;
      }
    }
  }
}

} // namespace
