/*
 * Writes import code for a list of targets at their build-tree paths. GenerateMainFile declares
 * the targets first, then goes through the configurations, for which GenerateImportTargetsConfig
 * fills a fresh property map per target and writes it out. Problems go through Complain into the
 * caller's error text.
 */
#include "Generators/plExportBuildFileGenerator.h"

#include "Generators/plScriptGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"

#include <ostream>

plExportBuildFileGenerator::plExportBuildFileGenerator()
  : Exports(nullptr)
  , ErrorText(nullptr)
{
}

bool plExportBuildFileGenerator::GenerateMainFile(std::ostream& os)
{
  if (this->Exports) {
    for (plTarget* target : *this->Exports) {
      // The set refuses a second insert, so a repeated target ends the run before it is declared
      // twice. Filling it for the whole list before any configuration lets link entries name
      // targets that come later in the list.
      if (!this->TargetsInFile.insert(target).second) {
        std::string e = "given target \"";
        e += target->GetName();
        e += "\" more than once.";
        this->Complain(e);
        return false;
      }
      this->GenerateImportTargetCode(os, target);
    }
  }
  for (std::string const& config : this->Configurations) {
    this->GenerateImportConfig(os, config.c_str());
  }
  return true;
}

void plExportBuildFileGenerator::GenerateImportTargetsConfig(
  std::ostream& os, const char* config, std::string const& suffix)
{
  if (!this->Exports) {
    return;
  }
  for (plTarget* target : *this->Exports) {
    ImportPropertyMap properties;
    this->SetImportLocationProperty(config, suffix, target, properties);
    if (!properties.empty()) {
      this->SetImportDetailProperties(config, suffix, target, properties);
      this->GenerateImportPropertyCode(os, config, target, properties);
    }
  }
}

void plExportBuildFileGenerator::SetImportLocationProperty(
  const char* config, std::string const& suffix, plTarget* target,
  ImportPropertyMap& properties)
{
  // Bundles and frameworks are named by their plain path, other targets
  // by their versioned file.
  bool plain = target->IsFrameworkOnApple() || target->IsAppBundleOnApple();
  // The suffix is joined as it stands: "_DEBUG" gives IMPORTED_LOCATION_DEBUG.
  std::string prop = "IMPORTED_LOCATION";
  prop += suffix;
  properties[prop] =
    plScriptGenerator::Escape(target->GetFullPath(config, false, !plain));

  if (target->HasImportLibrary() &&
      target->GetMakefile()->GetDefinition("PLIMO_IMPORT_LIBRARY_SUFFIX")) {
    std::string implib = "IMPORTED_IMPLIB";
    implib += suffix;
    properties[implib] =
      plScriptGenerator::Escape(target->GetFullPath(config, true));
  }
}

// Returns nothing to stop on: GenerateMainFile can still return true afterwards, so the error text
// alone tells of the missing target.
void plExportBuildFileGenerator::ComplainAboutMissingTarget(
  plTarget* depender, plTarget* dependee)
{
  std::string e = "called with target \"";
  e += depender->GetName();
  e += "\" which requires target \"";
  e += dependee->GetName();
  e += "\" that is not in the export list.\n"
       "If the required target is not easy to reference in this call, "
       "consider using the APPEND option with multiple separate calls.";
  this->Complain(e);
}

void plExportBuildFileGenerator::Complain(std::string const& text)
{
  // The first complaint wins; later ones are dropped, as is any made while the text already holds
  // something.
  if (this->ErrorText && this->ErrorText->empty()) {
    *this->ErrorText = text;
  }
}
