#ifndef plExportFileGenerator_h
#define plExportFileGenerator_h

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

class plTarget;

// Base of the writers of target import files: the frame of the file, the
// declaration of each imported target and its properties per
// configuration.  The derived writer chooses the targets and where their
// files lie.  Property values are kept as script text, already escaped.
class plExportFileGenerator
{
public:
  plExportFileGenerator();
  virtual ~plExportFileGenerator();

  // The full path of the main file; also sets its directory, base name
  // and last extension.
  void SetExportFile(const char* mainFile);
  // Put in front of every exported target's name.
  void SetNamespace(const char* ns) { this->Namespace = ns; }
  // Appends to the file instead of replacing it.
  void SetAppendMode(bool append) { this->AppendToFile = append; }
  // May be empty: the build without a configuration.
  void AddConfiguration(const char* config);

  // False when the main part failed (after its complaint) or the file
  // cannot be written.  After a failure the file keeps its old content.
  bool GenerateImportFile();

protected:
  // Name to value, in byte order of the names.
  typedef std::map<std::string, std::string> ImportPropertyMap;

  void GenerateImportConfig(std::ostream& os, const char* config);
  void GenerateImportHeaderCode(std::ostream& os,
                                const char* config = nullptr);
  void GenerateImportFooterCode(std::ostream& os);
  void GenerateImportVersionCode(std::ostream& os);
  void GenerateImportTargetCode(std::ostream& os, plTarget* target);
  void GenerateImportPropertyCode(std::ostream& os, const char* config,
                                  plTarget* target,
                                  ImportPropertyMap const& properties);
  // The soname and link-interface properties.
  void SetImportDetailProperties(const char* config,
                                 std::string const& suffix, plTarget* target,
                                 ImportPropertyMap& properties);
  void SetImportLinkProperty(std::string const& suffix, plTarget* target,
                             const char* propName,
                             std::vector<std::string> const& libs,
                             ImportPropertyMap& properties);
  // "cannot write to file ..." with the system's reason.
  static void ReportCannotWrite(std::string const& file);

  // The declarations, and the configurations' properties directly or
  // through files of their own; false after a complaint.
  virtual bool GenerateMainFile(std::ostream& os) = 0;
  virtual void GenerateImportTargetsConfig(std::ostream& os,
                                           const char* config,
                                           std::string const& suffix) = 0;
  virtual void ComplainAboutMissingTarget(plTarget* depender,
                                          plTarget* dependee) = 0;

  std::string Namespace;
  std::vector<std::string> Configurations; // in order added, may repeat
  std::string ExportFile;
  std::string ExportFileDirectory;
  std::string ExportFileBase;
  std::string ExportFileExtension;
  bool AppendToFile;
  // Declared so far; link-interface entries naming them get the namespace.
  std::set<plTarget*> TargetsInFile;
};

#endif
