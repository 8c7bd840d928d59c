#ifndef plInstallDirectoryGenerator_h
#define plInstallDirectoryGenerator_h

#include "Generators/plInstallGenerator.h"

// The install rule of whole directories.
class plInstallDirectoryGenerator : public plInstallGenerator
{
public:
  // Permissions and literal arguments are words each after one blank, in
  // script syntax; texts are never null.
  plInstallDirectoryGenerator(std::vector<std::string> const& dirs,
                              const char* dest, const char* filePermissions,
                              const char* dirPermissions,
                              std::vector<std::string> const& configurations,
                              const char* component, const char* literalArgs,
                              bool optional = false);
  ~plInstallDirectoryGenerator() override;

protected:
  void GenerateScriptActions(std::ostream& os,
                             plScriptGeneratorIndent const& indent) override;

  std::vector<std::string> Directories;
  std::string FilePermissions;
  std::string DirPermissions;
  std::string LiteralArguments;
  bool Optional;
};

#endif
