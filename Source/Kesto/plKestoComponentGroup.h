#ifndef plKestoComponentGroup_h
#define plKestoComponentGroup_h

#include <string>
#include <vector>

class plKestoComponent;

// A group of components; groups may nest.  The pointers lead into the
// generator's maps, as for plKestoComponent.
class plKestoComponentGroup
{
public:
  std::string Name;
  std::string DisplayName;
  std::string Description;
  bool BoldTitle : 1;
  bool Expanded : 1;
  // In creation order.
  std::vector<plKestoComponent*> Members;
  plKestoComponentGroup* ParentGroup = nullptr;
  std::vector<plKestoComponentGroup*> SubGroups;

  plKestoComponentGroup()
    : BoldTitle(false)
    , Expanded(false)
  {
  }
};

#endif
