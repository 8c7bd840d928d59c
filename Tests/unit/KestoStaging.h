#ifndef KestoStaging_h
#define KestoStaging_h

// A package generator whose project install is a fake: it stages each
// named component into its own directory, as the install scripts of a
// component install do (<root>/<name>/share/<name>.txt).

#include "ostra/SystemTools.h"

#include <fstream>
#include <string>
#include <vector>

template <class Base>
class Staging : public Base
{
public:
  std::vector<std::string> Components;

  int InstallProjectViaInstallPlimoProjects(bool,
                                            const std::string& root) override
  {
    for (std::string const& name : this->Components) {
      this->GetComponent("demo", name.c_str());
      std::string dir = root + "/" + name + "/share";
      plsys::SystemTools::MakeDirectory(dir.c_str());
      std::ofstream(dir + "/" + name + ".txt") << name << "\n";
    }
    return 1;
  }
  const std::vector<std::string>& GetPackageFilePaths() const
  {
    return this->PackageFilePaths;
  }
};

#endif
