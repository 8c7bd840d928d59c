#ifndef plMakefileExecutableTargetGenerator_h
#define plMakefileExecutableTargetGenerator_h

#include "Generators/plMakefileTargetGenerator.h"

// The rule files of an executable: its objects, its link rule through
// link.txt, the version link and, when installing needs it, the relink
// rule through relink.txt.
class plMakefileExecutableTargetGenerator : public plMakefileTargetGenerator
{
public:
  explicit plMakefileExecutableTargetGenerator(plTarget* target);
  void WriteRuleFiles() override;

protected:
  // Writes nothing but the error when the target has no link language.
  virtual void WriteExecutableRule(bool relink);

private:
  // Lays out the bundle's MacOS folder and Info.plist; outpath becomes the
  // MacOS folder.
  void CreateAppBundle(std::string const& targetName, std::string& outpath);
  std::string ExecutableLinkFlags(std::string const& linkLanguage);
};

#endif
