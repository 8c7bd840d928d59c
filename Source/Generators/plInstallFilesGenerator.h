#ifndef plInstallFilesGenerator_h
#define plInstallFilesGenerator_h

#include "Generators/plInstallGenerator.h"

// The install rule of plain files or of programs.
class plInstallFilesGenerator : public plInstallGenerator
{
public:
  // Permissions are words each after one blank; texts are never null.
  plInstallFilesGenerator(std::vector<std::string> const& files,
                          const char* dest, bool programs,
                          const char* filePermissions,
                          std::vector<std::string> const& configurations,
                          const char* component, const char* rename,
                          bool optional = false);
  ~plInstallFilesGenerator() override;

protected:
  void GenerateScriptActions(std::ostream& os,
                             plScriptGeneratorIndent const& indent) override;

  std::vector<std::string> Files;
  bool Programs;
  std::string FilePermissions;
  std::string Rename;
  bool Optional;
};

#endif
