#ifndef plKestoComponent_h
#define plKestoComponent_h

#include <string>
#include <vector>

class plKestoComponentGroup;
class plKestoInstallationType;

// One part of a project's installation.  The pointers lead into the maps of
// the generator that owns every record; entries there are only added, so
// they stay valid.
class plKestoComponent
{
public:
  std::string Name;
  std::string DisplayName;
  plKestoComponentGroup* Group = nullptr;
  bool Required : 1;
  bool Hidden : 1;
  bool DisabledByDefault : 1;
  bool Downloaded : 1;
  std::string Description;
  std::vector<plKestoInstallationType*> InstallTypes;
  // File name of the archive of a downloaded component.
  std::string ArchiveFile;
  std::vector<plKestoComponent*> Depends;
  std::vector<plKestoComponent*> DependedOnBy;
  // Relative to the component's own staging subdirectory.
  std::vector<std::string> Files;
  std::vector<std::string> Directories;

  plKestoComponent()
    : Required(false)
    , Hidden(false)
    , DisabledByDefault(false)
    , Downloaded(false)
  {
  }
};

#endif
