#ifndef plInstallExportGenerator_h
#define plInstallExportGenerator_h

#include "Generators/plInstallGenerator.h"

#include <memory>

class plExportInstallFileGenerator;
class plMakefile;

// The install rule of an export set's import files: writes them into a
// directory of the build tree at generate time, and installs the main
// file and one file per configuration, first removing the configuration
// files of an older installation whose main file differs.
class plInstallExportGenerator : public plInstallGenerator
{
public:
  // Texts are never null.
  plInstallExportGenerator(const char* exportSet, const char* dest,
                           const char* filePermissions,
                           std::vector<std::string> const& configurations,
                           const char* component, const char* filename,
                           const char* nameSpace, plMakefile* mf);
  ~plInstallExportGenerator() override;

  // Where the import files are written before they are installed.
  std::string const& GetTempDir() const { return this->TempDir; }

protected:
  void GenerateScript(std::ostream& os) override;
  void GenerateScriptConfigs(std::ostream& os,
                             plScriptGeneratorIndent const& indent) override;
  void GenerateScriptActions(std::ostream& os,
                             plScriptGeneratorIndent const& indent) override;

private:
  void ComputeTempDir();

  std::string ExportSetName;
  std::string FilePermissions;
  std::string FileName;
  std::string Namespace;
  plMakefile* Makefile; // not owned
  std::string TempDir;
  std::string MainImportFile;
  std::unique_ptr<plExportInstallFileGenerator> ExportWriter;
};

#endif
