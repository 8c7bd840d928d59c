// Language enabling through the module directory, and the language tables.
#include "Generators/plGlobalGenerator.h"

#include "Driver/plimo.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <cstdio>

namespace {

// Reads a module of the module directory in the directory's scope; the
// failure text names the module's path (empty when it was not found).
void ReadModule(plMakefile* mf, const char* name)
{
  std::string path = mf->GetModulesFile(name);
  if (!mf->ReadListFile(path.c_str())) {
    plSystemTools::Error("Could not find plimo module file:", path.c_str());
  }
}

} // namespace

void plGlobalGenerator::EnableLanguage(
  std::vector<std::string> const& languages, plMakefile* mf, bool)
{
  if (languages.empty()) {
    plSystemTools::Error("EnableLanguage must have a lang specified!");
    plSystemTools::SetFatalErrorFlag();
    return;
  }
  if (this->TrialOuterDirectory) {
    // A trial project may only use what its outer project loaded.
    for (std::string const& lang : languages) {
      if (lang == "NONE") {
        this->SetLanguageEnabled("NONE", mf);
        continue;
      }
      if (this->TrialReadyLanguages.count(lang) == 0) {
        std::string e = "The test project needs language " + lang +
          " which is not enabled.";
        this->TrialOuterDirectory->IssueMessage(plimo::FATAL_ERROR, e);
        plSystemTools::SetFatalErrorFlag();
        return;
      }
    }
  }

  mf->AddDefinition("RUN_CONFIGURE", true);
  std::string rootBin = this->ConfiguredFilesDir;
  if (rootBin.empty()) {
    rootBin = mf->GetHomeOutputDirectory();
    rootBin += "/PlimoFiles";
  }
  mf->AddDefinition("PLIMO_PLATFORM_ROOT_BIN", rootBin.c_str());
  this->FindMakeProgram(mf);

  std::string systemFile = rootBin + "/PlimoSystem.plimo";
  if (!mf->GetDefinition("PLIMO_SYSTEM_LOADED") &&
      plsys::SystemTools::FileExists(systemFile.c_str())) {
    mf->ReadListFile(systemFile.c_str());
  }
  if (!mf->GetDefinition("PLIMO_SYSTEM")) {
    mf->ReadListFile(mf->GetModulesFile("PlimoDetermineSystem.plimo").c_str());
    mf->ReadListFile(systemFile.c_str());
  }

  // The determination loop.
  for (std::string const& lang : languages) {
    if (lang == "NONE") {
      this->SetLanguageEnabled("NONE", mf);
      continue;
    }
    // pending: reuse and determination of a real language's compiler.
  }

  if (!mf->GetDefinition("PLIMO_SYSTEM_SPECIFIC_INFORMATION_LOADED")) {
    ReadModule(mf, "PlimoSystemSpecificInformation.plimo");
  }

  // The information loop.
  for (std::string const& lang : languages) {
    if (lang == "NONE") {
      this->SetLanguageEnabled("NONE", mf);
      continue;
    }
    // pending: the information and compiler-test modules of a real
    // language, and the project's compatibility file.
  }
}

void plGlobalGenerator::SetLanguageEnabled(const char* lang, plMakefile* mf)
{
  this->SetLanguageEnabledFlag(lang, mf);
  this->SetLanguageEnabledMaps(lang, mf);
}

void plGlobalGenerator::SetLanguageEnabledFlag(const char* lang,
                                               plMakefile* mf)
{
  this->LanguageEnabledFlags[lang] = true;
  this->FillExtensionToLanguageMap(lang, mf);
}

void plGlobalGenerator::SetLanguageEnabledMaps(const char* lang,
                                               plMakefile* mf)
{
  // Filled once per language for the life of the generator.
  if (this->LinkerPreferenceByLanguage.count(lang)) {
    return;
  }
  std::string prefVar = "PLIMO_";
  prefVar += lang;
  prefVar += "_LINKER_PREFERENCE";
  int preference = 0;
  if (const char* value = mf->GetDefinition(prefVar.c_str())) {
    if (sscanf(value, "%d", &preference) != 1) {
      // A preferred language, spelt as a word, counts high.
      preference = value[0] == 'P' ? 100 : 0;
    }
  }
  if (preference < 0) {
    std::string msg = prefVar + " is negative, adjusting it to 0";
    plSystemTools::Message(msg.c_str(), "Warning");
    preference = 0;
  }
  this->LinkerPreferenceByLanguage[lang] = preference;

  std::string outputExtensionVar = std::string("PLIMO_") + lang +
    std::string("_OUTPUT_EXTENSION");
  if (const char* ext = mf->GetDefinition(outputExtensionVar.c_str())) {
    std::string extension = ext;
    this->OutputExtensionByLanguage[lang] = extension;
    this->KnownOutputExtensions[extension] = extension;
    if (!extension.empty() && extension[0] == '.') {
      extension = extension.substr(1);
      this->KnownOutputExtensions[extension] = extension;
    }
  }

  // The information module may have added extensions since the flag.
  this->FillExtensionToLanguageMap(lang, mf);

  std::string ignoreExtensionsVar =
    std::string("PLIMO_") + lang + std::string("_IGNORE_EXTENSIONS");
  std::vector<std::string> extensionList;
  plSystemTools::ExpandListArgument(
    mf->GetSafeDefinition(ignoreExtensionsVar.c_str()), extensionList);
  for (std::string const& ext : extensionList) {
    this->IgnoredExtensions[ext] = true;
  }
}

void plGlobalGenerator::FillExtensionToLanguageMap(const char* lang,
                                                   plMakefile* mf)
{
  std::string extensionsVar = std::string("PLIMO_") + lang +
    std::string("_SOURCE_FILE_EXTENSIONS");
  std::vector<std::string> extensionList;
  plSystemTools::ExpandListArgument(
    mf->GetSafeDefinition(extensionsVar.c_str()), extensionList);
  for (std::string const& ext : extensionList) {
    this->LanguageByExtension[ext] = lang;
  }
}

bool plGlobalGenerator::GetLanguageEnabled(const char* lang) const
{
  return this->LanguageEnabledFlags.count(lang) > 0;
}

void plGlobalGenerator::ClearEnabledLanguages()
{
  this->LanguageEnabledFlags.clear();
}

void plGlobalGenerator::GetEnabledLanguages(
  std::vector<std::string>& lang) const
{
  for (auto const& entry : this->LanguageEnabledFlags) {
    lang.push_back(entry.first);
  }
}

const char* plGlobalGenerator::GetLanguageFromExtension(const char* ext) const
{
  if (ext && *ext == '.') {
    ++ext;
  }
  if (!ext) {
    return nullptr;
  }
  auto i = this->LanguageByExtension.find(ext);
  return i != this->LanguageByExtension.end() ? i->second.c_str() : nullptr;
}

bool plGlobalGenerator::IgnoreFile(const char* ext) const
{
  if (this->GetLanguageFromExtension(ext)) {
    return false;
  }
  return ext && this->IgnoredExtensions.count(ext) > 0;
}

int plGlobalGenerator::GetLinkerPreference(const char* lang) const
{
  auto i = this->LinkerPreferenceByLanguage.find(lang ? lang : "");
  return i != this->LinkerPreferenceByLanguage.end() ? i->second : 0;
}
