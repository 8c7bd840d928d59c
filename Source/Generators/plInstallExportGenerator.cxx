/*
 * Generates the import files of an export set into a directory of the build tree and writes the
 * script code that installs them. GenerateScript does the preparation: it finds the set, computes
 * the directory, runs a new export writer and only then calls the base. GenerateScriptActions and
 * GenerateScriptConfigs depend on that order, as they read the main file's path and the writer's
 * list of configuration files.
 */
#include "Generators/plInstallExportGenerator.h"

#include "Generators/plExportInstallFileGenerator.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <ostream>

plInstallExportGenerator::plInstallExportGenerator(
  const char* exportSet, const char* dest, const char* filePermissions,
  std::vector<std::string> const& configurations, const char* component,
  const char* filename, const char* nameSpace, plMakefile* mf)
  : plInstallGenerator(dest, configurations, component)
  , ExportSetName(exportSet)
  , FilePermissions(filePermissions)
  , FileName(filename)
  , Namespace(nameSpace)
  , Makefile(mf)
  , ExportWriter(new plExportInstallFileGenerator(this))
{
}

// Defined here, where plExportInstallFileGenerator is a complete type, because unique_ptr needs
// that to delete it.
plInstallExportGenerator::~plInstallExportGenerator()
{
}

// Derives the directory from the destination, so exports with the same file name but different
// destinations can be kept apart. An empty destination uses the Export directory itself.
void plInstallExportGenerator::ComputeTempDir()
{
  this->TempDir = this->Makefile->GetCurrentOutputDirectory();
  this->TempDir += "/PlimoFiles";
  this->TempDir += "/Export";
  if (this->Destination.empty()) {
    return;
  }
  this->TempDir += "/";

  // Keep the path short enough for every file system.
  std::string::size_type const maxPath = 1000;
  std::string::size_type len = this->TempDir.size();
  // Testing len first keeps the unsigned subtraction from wrapping around. With len 960, a
  // destination of 40 characters is still used as it is, while one of 41 is replaced by its
  // digest.
  if (len >= maxPath || this->Destination.size() > maxPath - len) {
    this->TempDir +=
      plSystemTools::ComputeStringMD5(this->Destination.c_str());
    return;
  }
  // Turns the destination into a relative path below Export: "/usr/lib" becomes "_usr/lib", "C:/my
  // dir" becomes "C_/my_dir" and "../lib" becomes "__/lib", which no longer climbs out of the
  // directory.
  std::string dest = this->Destination;
  if (dest[0] == '/') {
    dest[0] = '_';
  }
  plsys::SystemTools::ReplaceString(dest, ":", "_");
  plsys::SystemTools::ReplaceString(dest, "../", "__/");
  plsys::SystemTools::ReplaceString(dest, " ", "_");
  this->TempDir += dest;
}

void plInstallExportGenerator::GenerateScript(std::ostream& os)
{
  plGlobalGenerator* gg = this->Makefile->GetLocalGenerator()
                            ->GetGlobalGenerator();
  plGlobalGenerator::ExportSet const* exportSet =
    gg->GetExportSet(this->ExportSetName.c_str());
  // An unknown export is reported and left before any directory is made or script text written.
  if (!exportSet) {
    std::string e = "INSTALL(EXPORT) given unknown export \"";
    e += this->ExportSetName;
    e += "\"";
    plSystemTools::Error(e.c_str());
    return;
  }

  this->ComputeTempDir();
  plsys::SystemTools::MakeDirectory(this->TempDir.c_str());
  this->MainImportFile = this->TempDir + "/" + this->FileName;

  // A fresh writer each time: it keeps the configurations it is given.
  this->ExportWriter.reset(new plExportInstallFileGenerator(this));
  this->ExportWriter->SetExportName(this->ExportSetName);
  this->ExportWriter->SetExportSet(exportSet);
  this->ExportWriter->SetNamespace(this->Namespace.c_str());
  this->ExportWriter->SetExportFile(this->MainImportFile.c_str());
  if (this->CurrentConfigTypes->empty()) {
    // The configuration the install script installs when none is named.
    this->ExportWriter->AddConfiguration(
      this->CurrentConfig ? this->CurrentConfig : "Release");
  } else {
    for (std::string const& config : *this->CurrentConfigTypes) {
      this->ExportWriter->AddConfiguration(config.c_str());
    }
  }
  // Needs the name, set, namespace, file and configurations given above. GenerateScriptConfigs
  // later reads the resulting files by configuration.
  this->ExportWriter->GenerateImportFile();

  this->plInstallGenerator::GenerateScript(os);
}

void plInstallExportGenerator::GenerateScriptConfigs(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  // The base part stays ahead of the loop: the script code from GenerateScriptActions removes
  // files matching the configuration glob, so it has to run before the new ones are installed.
  this->plScriptGenerator::GenerateScriptConfigs(os, indent);

  // Each configuration's file, whatever the rule's own configurations.
  for (auto const& entry : this->ExportWriter->GetConfigImportFiles()) {
    std::vector<std::string> files(1, entry.second);
    std::string configTest = this->CreateConfigTest(entry.first.c_str());
    os << indent << "IF(" << configTest << ")\n";
    this->AddInstallRule(os, plTarget::INSTALL_FILES, files, false,
                         this->FilePermissions.c_str(), nullptr, nullptr,
                         nullptr, indent.Next());
    os << indent << "ENDIF(" << configTest << ")\n";
  }
}

void plInstallExportGenerator::GenerateScriptActions(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  // DESTDIR is read at install time; the destination and the names are
  // escaped.
  std::string installedDir = "$ENV{DESTDIR}";
  installedDir += this->GetInstallDestination();
  installedDir += "/";
  std::string installedFile = installedDir + Escape(this->FileName);

  plScriptGeneratorIndent indentN = indent.Next();
  plScriptGeneratorIndent indentNN = indentN.Next();
  plScriptGeneratorIndent indentNNN = indentNN.Next();
  // The comparison must run before the install rule below, which would overwrite the old main file
  // and hide the difference. When the files differ, the glob also catches configuration files that
  // the new export no longer has. Quote supplies its own quotation marks, whereas escaped pieces
  // are placed between marks written here.
  os << indent << "IF(EXISTS \"" << installedFile << "\")\n"
     << indentN << "FILE(DIFFERENT EXPORT_FILE_CHANGED FILES\n"
     << indentN << "     \"" << installedFile << "\"\n"
     << indentN << "     " << Quote(this->MainImportFile) << ")\n"
     << indentN << "IF(EXPORT_FILE_CHANGED)\n"
     << indentNN << "FILE(GLOB OLD_CONFIG_FILES \"" << installedDir
     << Escape(this->ExportWriter->GetConfigImportFileGlob()) << "\")\n"
     << indentNN << "IF(OLD_CONFIG_FILES)\n"
     << indentNNN << "MESSAGE(STATUS \"Old export file \\\"" << installedFile
     << "\\\" will be replaced.  Removing files [${OLD_CONFIG_FILES}].\")\n"
     << indentNNN << "FILE(REMOVE ${OLD_CONFIG_FILES})\n"
     << indentNN << "ENDIF(OLD_CONFIG_FILES)\n"
     << indentN << "ENDIF(EXPORT_FILE_CHANGED)\n"
     << indent << "ENDIF()\n";

  std::vector<std::string> files(1, this->MainImportFile);
  this->AddInstallRule(os, plTarget::INSTALL_FILES, files, false,
                       this->FilePermissions.c_str(), nullptr, nullptr,
                       nullptr, indent);
}
