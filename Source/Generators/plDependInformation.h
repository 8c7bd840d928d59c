#ifndef plDependInformation_h
#define plDependInformation_h

#include <set>
#include <string>

// One file of the include graph that plMakeDepend builds.
class plDependInformation
{
public:
  // Orders nodes by creation, so that walks of a graph are the same on
  // every run.
  struct ByCreation
  {
    bool operator()(plDependInformation const* a,
                    plDependInformation const* b) const
    {
      return a->Index < b->Index;
    }
  };
  typedef std::set<plDependInformation*, ByCreation> DependencySet;

  // index: the node's place in creation order, unique within its walker.
  explicit plDependInformation(unsigned long index)
    : Visited(false)
    , Index(index)
  {
  }

  // Adds the one node (never this one itself), not its dependencies.
  void AddDependencies(plDependInformation* info);

  // The files this file includes directly; never holds this node.
  DependencySet Dependencies;
  // Set when generating this node's dependencies starts; ends cycles.
  bool Visited;
  // The full path found, the name as written when none was, or empty for
  // a file dropped from any output.
  std::string ResolvedPath;
  // The directory part of the path at creation; searched last for the
  // names this file includes.
  std::string Directory;
  // The name as the include directive wrote it.
  std::string SpelledName;

private:
  unsigned long Index;
};

#endif
