#ifndef plExportBuildFileGenerator_h
#define plExportBuildFileGenerator_h

#include "Generators/plExportFileGenerator.h"

// Writes the import file of targets where they lie in the build tree,
// for one call of the export command.
class plExportBuildFileGenerator : public plExportFileGenerator
{
public:
  plExportBuildFileGenerator();

  // Not owned; must outlive GenerateImportFile.
  void SetExports(std::vector<plTarget*> const* exports)
  {
    this->Exports = exports;
  }
  // The export command's error text, not owned; a complaint is stored
  // only while it is empty.  Null stores none.
  void SetErrorText(std::string* errorText) { this->ErrorText = errorText; }

protected:
  bool GenerateMainFile(std::ostream& os) override;
  void GenerateImportTargetsConfig(std::ostream& os, const char* config,
                                   std::string const& suffix) override;
  void ComplainAboutMissingTarget(plTarget* depender,
                                  plTarget* dependee) override;

private:
  void SetImportLocationProperty(const char* config,
                                 std::string const& suffix, plTarget* target,
                                 ImportPropertyMap& properties);
  void Complain(std::string const& text);

  std::vector<plTarget*> const* Exports;
  std::string* ErrorText;
};

#endif
