// Language enabling through the module directory, and the language tables.
#include "Generators/plGlobalGenerator.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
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

// Reads a per-build file; the failure text names its path.
void ReadFile(plMakefile* mf, std::string const& path)
{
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

  // Per call: a missing entry reads false.
  std::map<std::string, bool> needsCompilerTest;
  std::map<std::string, bool> needsMaps;
  for (std::string const& lang : languages) {
    if (lang == "NONE") {
      this->SetLanguageEnabled("NONE", mf);
      continue;
    }
    needsMaps[lang] = false;
    this->DetermineCompiler(lang, rootBin, mf, needsCompilerTest, needsMaps);
  }

  if (!mf->GetDefinition("PLIMO_SYSTEM_SPECIFIC_INFORMATION_LOADED")) {
    ReadModule(mf, "PlimoSystemSpecificInformation.plimo");
  }

  for (std::string const& lang : languages) {
    if (lang == "NONE") {
      this->SetLanguageEnabled("NONE", mf);
      continue;
    }
    this->LoadLanguageInformation(lang, rootBin, mf,
                                  needsCompilerTest[lang], needsMaps[lang]);
  }

  // Projects may carry overrides of their own beside the modules.
  if (const char* root = mf->GetDefinition("PLIMO_ROOT")) {
    std::string compat = root;
    compat += "/Modules/";
    compat += mf->GetSafeDefinition("PROJECT_NAME");
    compat += "Compatibility.plimo";
    if (plsys::SystemTools::FileExists(compat.c_str())) {
      mf->ReadListFile(compat.c_str());
    }
  }
}

void plGlobalGenerator::DetermineCompiler(
  std::string const& lang, std::string const& rootBin, plMakefile* mf,
  std::map<std::string, bool>& needsCompilerTest,
  std::map<std::string, bool>& needsMaps)
{
  bool inTrial = this->PlimoInstance->GetIsInTryCompile();
  std::string loadedVar = "PLIMO_" + lang + "_COMPILER_LOADED";
  std::string compilerFile = rootBin + "/Plimo" + lang + "Compiler.plimo";
  bool sameVersion =
    mf->GetCacheMajorVersion() == 2 && mf->GetCacheMinorVersion() == 8;
  if ((inTrial || sameVersion) && !mf->GetDefinition(loadedVar.c_str()) &&
      plsys::SystemTools::FileExists(compilerFile.c_str())) {
    ReadFile(mf, compilerFile);
    needsCompilerTest[lang] = false;
    this->SetLanguageEnabledFlag(lang.c_str(), mf);
    needsMaps[lang] = true;
  }
  if (this->GetLanguageEnabled(lang.c_str())) {
    return;
  }
  if (inTrial) {
    plSystemTools::Error("This should not have happen. If you see this "
                         "message, you are probably using a broken "
                         "PlimoLists.txt file or a problematic release of "
                         "Plimo");
  }
  ReadModule(mf, ("PlimoDetermine" + lang + "Compiler.plimo").c_str());
  needsCompilerTest[lang] = true;
  if (!mf->GetDefinition("PLIMO_GENERATOR_NO_COMPILER_ENV")) {
    std::string envVar = "PLIMO_" + lang + "_COMPILER_ENV_VAR";
    std::string compilerVar = "PLIMO_" + lang + "_COMPILER";
    const char* envName = mf->GetRequiredDefinition(envVar.c_str());
    const char* compiler = mf->GetRequiredDefinition(compilerVar.c_str());
    // Without a name there is no variable to set.
    if (envName && *envName) {
      std::string env = envName;
      env += "=";
      env += compiler ? compiler : "";
      plsys::SystemTools::PutEnv(env.c_str());
    }
  }
  ReadFile(mf, compilerFile);
  this->SetLanguageEnabledFlag(lang.c_str(), mf);
  needsMaps[lang] = true;
  needsCompilerTest[lang] = true;
}

void plGlobalGenerator::LoadLanguageInformation(std::string const& lang,
                                                std::string const& rootBin,
                                                plMakefile* mf,
                                                bool needsCompilerTest,
                                                bool needsMaps)
{
  std::string loadedVar = "PLIMO_" + lang + "_INFORMATION_LOADED";
  if (!mf->GetDefinition(loadedVar.c_str())) {
    std::string name = "Plimo" + lang + "Information.plimo";
    std::string path = mf->GetModulesFile(name.c_str());
    if (path.empty()) {
      plSystemTools::Error("Could not find plimo module file:", name.c_str());
    } else if (!mf->ReadListFile(path.c_str())) {
      plSystemTools::Error("Could not process plimo module file:",
                           path.c_str());
    }
  }
  if (needsMaps) {
    this->SetLanguageEnabledMaps(lang.c_str(), mf);
  }
  this->TrialReadyLanguages.insert(lang);

  // A compiler file that did not give a working compiler is determined
  // again by the next configure.
  std::string compilerFile = rootBin + "/Plimo" + lang + "Compiler.plimo";
  std::string compilerVar = "PLIMO_" + lang + "_COMPILER";
  if (!mf->IsSet(compilerVar.c_str())) {
    plsys::SystemTools::RemoveFile(compilerFile.c_str());
    return;
  }
  if (!needsCompilerTest || this->PlimoInstance->GetIsInTryCompile()) {
    return;
  }
  ReadModule(mf, ("PlimoTest" + lang + "Compiler.plimo").c_str());
  std::string worksVar = "PLIMO_" + lang + "_COMPILER_WORKS";
  if (!mf->IsOn(worksVar.c_str())) {
    plsys::SystemTools::RemoveFile(compilerFile.c_str());
    return;
  }
  plLocalGenerator* lg = mf->GetLocalGenerator();
  if (lg && lg->NeedBackwardsCompatibility(1, 4)) {
    if (lang == "C") {
      mf->ReadListFile(
        mf->GetModulesFile("PlimoBackwardCompatibilityC.plimo").c_str());
    } else if (lang == "CXX") {
      mf->ReadListFile(
        mf->GetModulesFile("PlimoBackwardCompatibilityCXX.plimo").c_str());
    }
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

const char* plGlobalGenerator::GetLanguageOutputExtension(
  plSourceFile& source) const
{
  if (const char* lang = source.GetLanguage()) {
    auto i = this->OutputExtensionByLanguage.find(lang);
    return i != this->OutputExtensionByLanguage.end() ? i->second.c_str()
                                                      : "";
  }
  // A listed object file is used as it is.
  std::string const& ext = source.GetExtension();
  if (!ext.empty()) {
    auto i = this->KnownOutputExtensions.find(ext);
    if (i != this->KnownOutputExtensions.end()) {
      return i->second.c_str();
    }
  }
  return "";
}

void plGlobalGenerator::EnableLanguagesFromGenerator(plGlobalGenerator* outer,
                                                     plMakefile* mf)
{
  this->SetConfiguredFilesPath(outer);
  this->TrialOuterDirectory = mf;
  const char* make = outer->GetPlimoInstance()->GetCacheManager()
                       ->GetCacheValue("PLIMO_MAKE_PROGRAM");
  if (make) {
    this->PlimoInstance->AddCacheEntry("PLIMO_MAKE_PROGRAM", make,
                                       "make program",
                                       plCacheManager::FILEPATH);
  }
  this->LanguageEnabledFlags = outer->LanguageEnabledFlags;
  this->TrialReadyLanguages = outer->TrialReadyLanguages;
  this->LanguageByExtension = outer->LanguageByExtension;
  this->IgnoredExtensions = outer->IgnoredExtensions;
  this->OutputExtensionByLanguage = outer->OutputExtensionByLanguage;
  this->LinkerPreferenceByLanguage = outer->LinkerPreferenceByLanguage;
  this->KnownOutputExtensions = outer->KnownOutputExtensions;
}
