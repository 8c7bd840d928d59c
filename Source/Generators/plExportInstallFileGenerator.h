#ifndef plExportInstallFileGenerator_h
#define plExportInstallFileGenerator_h

#include "Generators/plExportFileGenerator.h"

#include <memory>

class plInstallExportGenerator;
class plInstallTargetGenerator;
class plTargetExport;

// Writes the import files of an export set where its install rules put
// the targets: a main file that declares them and loads one file per
// configuration, each of which finds the prefix from its own place.
class plExportInstallFileGenerator : public plExportFileGenerator
{
public:
  // The rule owns the writer; it is not owned here.
  explicit plExportInstallFileGenerator(plInstallExportGenerator* rule);

  void SetExportName(std::string const& name) { this->ExportName = name; }
  // The global generator's records of the set; null for none.
  typedef std::vector<std::unique_ptr<plTargetExport>> ExportSetType;
  void SetExportSet(ExportSetType const* set)
  {
    this->ExportSet = set;
  }

  // The file pattern that matches every per-configuration file.
  std::string GetConfigImportFileGlob();
  // The per-configuration files written by the last GenerateImportFile,
  // by configuration name.
  std::map<std::string, std::string> const& GetConfigImportFiles() const
  {
    return this->PerConfigFiles;
  }

protected:
  bool GenerateMainFile(std::ostream& os) override;
  void GenerateImportTargetsConfig(std::ostream& os, const char* config,
                                   std::string const& suffix) override;
  void ComplainAboutMissingTarget(plTarget* depender,
                                  plTarget* dependee) override;

private:
  bool GenerateImportFileConfig(const char* config);
  void SetImportLocationProperty(const char* config,
                                 std::string const& suffix,
                                 plInstallTargetGenerator* rule,
                                 ImportPropertyMap& properties);
  void ComplainAboutImportPrefix(plInstallTargetGenerator* rule);

  plInstallExportGenerator* InstallRule; // not owned
  std::string ExportName;
  ExportSetType const* ExportSet; // not owned
  // "${_IMPORT_PREFIX}/" once the prefix computation is written.
  std::string ImportPrefix;
  std::map<std::string, std::string> PerConfigFiles;
};

#endif
