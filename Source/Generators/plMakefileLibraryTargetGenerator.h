#ifndef plMakefileLibraryTargetGenerator_h
#define plMakefileLibraryTargetGenerator_h

#include "Generators/plMakefileTargetGenerator.h"

// The rule files of a static, shared or module library: its objects, the
// archive or link rule through link.txt, the links between its names and,
// when installing needs it, the relink rule through relink.txt.
class plMakefileLibraryTargetGenerator : public plMakefileTargetGenerator
{
public:
  explicit plMakefileLibraryTargetGenerator(plTarget* target);
  void WriteRuleFiles() override;

private:
  void WriteStaticLibraryRules();
  void WriteSharedLibraryRules(bool relink);
  void WriteModuleLibraryRules(bool relink);
  void WriteFrameworkRules(bool relink);
  // Writes nothing but the error when the target has no link language.
  void WriteLibraryRules(std::string const& linkRuleVar,
                         std::string const& extraFlags, bool relink);
  // LINK_FLAGS and LINK_FLAGS_<CONFIG>, then the variable and its
  // configuration variant.
  std::string LinkFlagsWith(const char* linkerFlagsVar);
  // Nothing without the toolchain's flag or without a version above 0.
  void AppendOSXVerFlag(std::string& flags, std::string const& lang,
                        const char* kind, bool so);
  // The framework tree and its links, at generate time.
  void CreateFramework(std::string const& targetName);
  void CreateFrameworkLink(std::string const& oldName,
                           std::string const& newName);

  std::string FrameworkVersion; // empty unless a framework on Apple
};

#endif
