/*
 * Writes the import scripts of an installed export set: a main script that declares the targets,
 * and one further script per configuration that says where their files lie. GenerateMainFile
 * resets the state, declares the targets, writes a loop that includes the other scripts, and then
 * calls GenerateImportFileConfig for each configuration. GenerateImportTargetsConfig takes the
 * locations from the install rules of each target. It sets ImportPrefix before
 * SetImportLocationProperty reads it, so the prefix code must come first.
 */
#include "Generators/plExportInstallFileGenerator.h"

#include "Generators/plInstallExportGenerator.h"
#include "Generators/plInstallTargetGenerator.h"
#include "Generators/plScriptGenerator.h"
#include "Generators/plTargetExport.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <ostream>

plExportInstallFileGenerator::plExportInstallFileGenerator(
  plInstallExportGenerator* rule)
  : InstallRule(rule)
  , ExportSet(nullptr)
{
}

std::string plExportInstallFileGenerator::GetConfigImportFileGlob()
{
  // Has to agree with the names GenerateImportFileConfig builds. A base of "foo" and an extension
  // of ".plimo" give "foo-*.plimo", which matches "foo-release.plimo" and "foo-noconfig.plimo".
  return this->ExportFileBase + "-*" + this->ExportFileExtension;
}

bool plExportInstallFileGenerator::GenerateMainFile(std::ostream& os)
{
  // The rule writes its script at every generate; start each time clean.
  this->TargetsInFile.clear();
  this->PerConfigFiles.clear();
  // GenerateImportTargetsConfig sets the prefix only for a relative destination, so a value from
  // an earlier run would otherwise survive a change to an absolute one.
  this->ImportPrefix.clear();

  if (this->ExportSet) {
    for (auto const& te : *this->ExportSet) {
      // A failed insert means the target was already declared in this script. The return comes
      // before any per-configuration file is written, so PerConfigFiles stays empty.
      if (!this->TargetsInFile.insert(te->Target).second) {
        std::string e = "INSTALL(EXPORT \"";
        e += this->ExportName;
        e += "\" ...) includes target \"";
        e += te->Target->GetName();
        e += "\" more than once in the export set.";
        plSystemTools::Error(e.c_str());
        return false;
      }
      this->GenerateImportTargetCode(os, te->Target);
    }
  }

  // The pattern is expanded when the installed script is loaded, relative to that script's own
  // directory, so it finds whichever configuration files are present there at that time.
  os << "# Load information for each installed configuration.\n"
     << "GET_FILENAME_COMPONENT(_DIR \"${PLIMO_CURRENT_LIST_FILE}\" PATH)\n"
     << "FILE(GLOB CONFIG_FILES \"${_DIR}/"
     << plScriptGenerator::Escape(this->GetConfigImportFileGlob()) << "\")\n"
     << "FOREACH(f ${CONFIG_FILES})\n"
     << "  INCLUDE(\"${f}\")\n"
     << "ENDFOREACH(f)\n"
     << "\n";

  // A failure is remembered but does not end the loop, so the remaining configurations are still
  // written.
  bool result = true;
  for (std::string const& config : this->Configurations) {
    if (!this->GenerateImportFileConfig(config.c_str())) {
      result = false;
    }
  }
  return result;
}

bool plExportInstallFileGenerator::GenerateImportFileConfig(
  const char* config)
{
  // A configuration the export rule does not install counts as success, but leaves no file and no
  // entry in PerConfigFiles.
  if (!this->InstallRule->InstallsForConfig(config)) {
    return true;
  }
  std::string fileName = this->ExportFileDirectory;
  fileName += "/";
  fileName += this->ExportFileBase;
  fileName += "-";
  // "Release" gives "-release"; a null or empty configuration gives "-noconfig".
  if (config && *config) {
    fileName += plsys::SystemTools::LowerCase(config);
  } else {
    fileName += "noconfig";
  }
  fileName += this->ExportFileExtension;

  plGeneratedFileStream exportFileStream(fileName.c_str(), true);
  if (!exportFileStream) {
    ReportCannotWrite(fileName);
    return false;
  }
  this->GenerateImportHeaderCode(exportFileStream, config);
  this->GenerateImportConfig(exportFileStream, config);
  this->GenerateImportFooterCode(exportFileStream);
  // A failed commit has been reported by the stream.
  exportFileStream.Close();
  if (exportFileStream.WriteFailed()) {
    return false;
  }
  // Recorded only after the stream has closed without failure, so the map never names a file that
  // could not be written. A null configuration is stored under the empty key.
  this->PerConfigFiles[config ? config : ""] = fileName;
  return true;
}

void plExportInstallFileGenerator::GenerateImportTargetsConfig(
  std::ostream& os, const char* config, std::string const& suffix)
{
  std::string dest = this->InstallRule->GetDestination();
  if (!plsys::SystemTools::FileIsFullPath(dest.c_str())) {
    // One level up from this file per component of the destination.
    os << "# Compute the installation prefix relative to this file.\n"
       << "GET_FILENAME_COMPONENT(_IMPORT_PREFIX "
       << "\"${PLIMO_CURRENT_LIST_FILE}\" PATH)\n";
    // The command above has already stripped the file name. For "lib/plimo" the loop runs twice,
    // for "lib/plimo" and for "lib", so a script in /usr/lib/plimo arrives at /usr.
    for (std::string d = dest; !d.empty();
         d = plsys::SystemTools::GetFilenamePath(d)) {
      os << "GET_FILENAME_COMPONENT(_IMPORT_PREFIX \"${_IMPORT_PREFIX}\" "
         << "PATH)\n";
    }
    os << "\n";
    // This is script text, expanded when the file is loaded. It being non-empty also tells the
    // later steps that the prefix code was written.
    this->ImportPrefix = "${_IMPORT_PREFIX}/";
  }

  if (this->ExportSet) {
    for (auto const& te : *this->ExportSet) {
      ImportPropertyMap properties;
      // Null entries are skipped by the callee. Import libraries have a property of their own, but
      // the other rules share one key, so the later rule in this order wins.
      for (plInstallTargetGenerator* rule :
           { te->ArchiveGenerator, te->LibraryGenerator, te->RuntimeGenerator,
             te->FrameworkGenerator, te->BundleGenerator }) {
        this->SetImportLocationProperty(config, suffix, rule, properties);
      }
      // Without a location the target is not installed for this configuration, and nothing is
      // written for it.
      if (!properties.empty()) {
        this->SetImportDetailProperties(config, suffix, te->Target,
                                        properties);
        this->GenerateImportPropertyCode(os, config, te->Target, properties);
      }
    }
  }

  if (!this->ImportPrefix.empty()) {
    os << "# Cleanup temporary variables.\n"
       << "SET(_IMPORT_PREFIX)\n"
       << "\n";
  }
}

void plExportInstallFileGenerator::SetImportLocationProperty(
  const char* config, std::string const& suffix,
  plInstallTargetGenerator* rule, ImportPropertyMap& properties)
{
  if (!rule || !rule->InstallsForConfig(config)) {
    return;
  }
  plTarget* target = rule->GetTarget();
  // Script text: the destination and the names are escaped.
  std::string dest = rule->GetDestination();
  std::string value;
  // A relative destination can only be resolved through the prefix, which is empty when the
  // export's own destination is absolute.
  if (!plsys::SystemTools::FileIsFullPath(dest.c_str())) {
    if (this->ImportPrefix.empty()) {
      this->ComplainAboutImportPrefix(rule);
    }
    value = this->ImportPrefix;
  }
  // The prefix stays unescaped so that its variable reference still expands. Destination "lib" and
  // file "libfoo.a" give "${_IMPORT_PREFIX}/lib/libfoo.a".
  value += plScriptGenerator::Escape(dest);
  value += "/";

  // Returns before IMPORTED_LOCATION is touched, so one target can have both properties, each from
  // a different rule.
  if (rule->IsImportLibrary()) {
    value += plScriptGenerator::Escape(plInstallTargetGenerator::
      GetInstallFilename(target, config, plInstallTargetGenerator::NameImplib));
    properties["IMPORTED_IMPLIB" + suffix] = value;
    return;
  }
  // The location is the binary inside the bundle, so the name occurs twice: "Foo.framework/Foo" or
  // "Foo.app/Contents/MacOS/Foo".
  if (target->IsFrameworkOnApple() || target->IsAppBundleOnApple()) {
    std::string name = plScriptGenerator::Escape(
      plInstallTargetGenerator::GetInstallFilename(target, config));
    value += name;
    value += target->IsFrameworkOnApple() ? ".framework/"
                                          : ".app/Contents/MacOS/";
    value += name;
  } else {
    value += plScriptGenerator::Escape(plInstallTargetGenerator::
      GetInstallFilename(target, config, plInstallTargetGenerator::NameReal));
  }
  properties["IMPORTED_LOCATION" + suffix] = value;
}

void plExportInstallFileGenerator::ComplainAboutImportPrefix(
  plInstallTargetGenerator* rule)
{
  std::string e = "INSTALL(EXPORT \"";
  e += this->ExportName;
  e += "\") given absolute DESTINATION \"";
  e += this->InstallRule->GetDestination();
  e += "\" but the export references an installation of target \"";
  e += rule->GetTarget()->GetName();
  e += "\" which has relative DESTINATION \"";
  e += rule->GetDestination();
  e += "\".";
  plSystemTools::Error(e.c_str());
}

void plExportInstallFileGenerator::ComplainAboutMissingTarget(
  plTarget* depender, plTarget* dependee)
{
  std::string e = "INSTALL(EXPORT \"";
  e += this->ExportName;
  e += "\" ...) includes target \"";
  e += depender->GetName();
  e += "\" which requires target \"";
  e += dependee->GetName();
  e += "\" that is not in the export set.";
  plSystemTools::Error(e.c_str());
}
