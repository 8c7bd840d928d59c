#include "Generators/plGlobalGenerator.h"

#include "Driver/plCacheManager.h"
#include "Documentation/plDocumentationEntry.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "Driver/plimo.h"

#include "System/plSystemTools.h"

#include <cstdlib>
#include <cstring>
#include <string>

plGlobalGenerator::plGlobalGenerator()
  : ForceUnixPaths(false)
  , Plimo(nullptr)
  , CurrentLocalGenerator(nullptr)
  , FirstConfigureProgress(0.0f)
{
}

plGlobalGenerator::~plGlobalGenerator()
{
  this->ClearLocalGenerators();
}

void plGlobalGenerator::GetDocumentation(plDocumentationEntry& entry) const
{
  entry.Name = this->GetName();
  entry.Brief = "Runs scripts without writing build files.";
  entry.Full = "The plain generator evaluates scripts and list files but "
               "writes no native build system.";
}

const char* plGlobalGenerator::GetExtraGeneratorName() const
{
  // pending: plExternalMakefileProjectGenerator; none can be attached yet.
  return nullptr;
}

void plGlobalGenerator::Configure()
{
  this->FirstConfigureProgress = 0.0f;
  this->ClearLocalGenerators();

  plLocalGenerator* lg = this->CreateLocalGenerator();
  this->LocalGenerators.emplace_back(lg);
  plMakefile* mf = lg->GetMakefile();
  mf->SetStartDirectory(this->Plimo->GetStartDirectory());
  mf->SetStartOutputDirectory(this->Plimo->GetStartOutputDirectory());
  mf->AddDefinition("PLIMO_CURRENT_SOURCE_DIR", mf->GetStartDirectory());
  this->BinaryDirectories.insert(mf->GetStartOutputDirectory());

  lg->Configure();

  std::string count = std::to_string(this->LocalGenerators.size());
  this->Plimo->AddCacheEntry("PLIMO_NUMBER_OF_LOCAL_GENERATORS",
                             count.c_str(), "number of local generators",
                             plCacheManager::INTERNAL);

  for (auto const& dir : this->LocalGenerators) {
    this->CurrentLocalGenerator = dir.get();
    dir->GetMakefile()->ConfigureFinalPass();
  }
  this->CurrentLocalGenerator = nullptr;
  // pending: the report of NOTFOUND variables, with the generation
  // framework.
  this->ReportConfigureDone();
}

void plGlobalGenerator::ReportConfigureDone() const
{
  if (this->Plimo->GetScriptMode()) {
    return;
  }
  if (plSystemTools::GetErrorFlag()) {
    this->Plimo->UpdateProgress("Configuring incomplete, errors occurred!",
                                -1);
  } else {
    this->Plimo->UpdateProgress("Configuring done", -1);
  }
}

void plGlobalGenerator::Generate()
{
  this->Plimo->UpdateProgress("Generating done", -1);
  this->Plimo->RunCheckForUnusedVariables("generation");
}

void plGlobalGenerator::EnableLanguage(std::vector<std::string> const& languages,
                                       plMakefile*, bool)
{
  if (languages.empty()) {
    plSystemTools::Error("EnableLanguage must have a lang specified!");
    plSystemTools::SetFatalErrorFlag();
    return;
  }
  // pending: the system and language modules of the module directory.
  for (std::string const& lang : languages) {
    this->SetLanguageEnabled(lang.c_str());
  }
}

const char* plGlobalGenerator::GetLanguageFromExtension(const char* ext) const
{
  if (!ext) {
    return nullptr;
  }
  if (*ext == '.') {
    ++ext;
  }
  auto i = this->LanguageByExtension.find(ext);
  return i == this->LanguageByExtension.end() ? nullptr : i->second.c_str();
}

int plGlobalGenerator::GetLinkerPreference(const char* lang) const
{
  auto i = this->LinkerPreferenceByLanguage.find(lang ? lang : "");
  return i == this->LinkerPreferenceByLanguage.end() ? 0 : i->second;
}

void plGlobalGenerator::AppendDirectoryForConfig(const char*, const char*,
                                                 const char*, std::string&)
{
}

void plGlobalGenerator::SetLanguageEnabled(const char* lang)
{
  if (lang) {
    this->EnabledLanguages.insert(lang);
  }
}

void plGlobalGenerator::ClearEnabledLanguages()
{
  this->EnabledLanguages.clear();
}

void plGlobalGenerator::GetEnabledLanguages(
  std::vector<std::string>& lang) const
{
  lang.insert(lang.end(), this->EnabledLanguages.begin(),
              this->EnabledLanguages.end());
}

plLocalGenerator* plGlobalGenerator::GetRootLocalGenerator() const
{
  return this->LocalGenerators.empty() ? nullptr
                                       : this->LocalGenerators[0].get();
}

plLocalGenerator* plGlobalGenerator::CreateLocalGenerator()
{
  plLocalGenerator* lg = new plLocalGenerator;
  lg->SetGlobalGenerator(this);
  return lg;
}

void plGlobalGenerator::AddLocalGenerator(plLocalGenerator* lg)
{
  this->LocalGenerators.emplace_back(lg);
  if (!this->Plimo) {
    return;
  }
  const char* numGen = this->Plimo->GetCacheManager()->GetCacheValue(
    "PLIMO_NUMBER_OF_LOCAL_GENERATORS");
  if (!numGen) {
    // No count from a previous run: creep towards the cap.
    this->FirstConfigureProgress += (1.0f - this->FirstConfigureProgress) / 30;
    if (this->FirstConfigureProgress > 0.95f) {
      this->FirstConfigureProgress = 0.95f;
    }
    this->Plimo->UpdateProgress("Configuring", this->FirstConfigureProgress);
    return;
  }
  int numGenC = atoi(numGen);
  float prog = 0.9f;
  if (numGenC != 0) {
    prog = 0.9f * float(this->LocalGenerators.size()) / float(numGenC);
    if (prog > 0.9f) {
      prog = 0.9f;
    }
  }
  this->Plimo->UpdateProgress("Configuring", prog);
}

void plGlobalGenerator::ClearLocalGenerators()
{
  this->CurrentLocalGenerator = nullptr;
  this->LocalGenerators.clear();
  this->BinaryDirectories.clear();
  // The targets died with their directories.
  this->TotalTargets.clear();
}

bool plGlobalGenerator::BinaryDirectoryIsNew(const char* dir)
{
  return this->BinaryDirectories.insert(dir ? dir : "").second;
}

plLocalGenerator* plGlobalGenerator::FindLocalGenerator(const char* dir) const
{
  for (auto const& lg : this->LocalGenerators) {
    if (strcmp(lg->GetMakefile()->GetCurrentDirectory(), dir) == 0) {
      return lg.get();
    }
  }
  return nullptr;
}

plTarget* plGlobalGenerator::FindTarget(const char* project, const char* name)
{
  if (project) {
    // pending: the project map; every directory is searched meanwhile.
    for (auto const& lg : this->LocalGenerators) {
      if (plTarget* t = lg->GetMakefile()->FindTarget(name)) {
        return t;
      }
    }
    return nullptr;
  }
  auto i = this->TotalTargets.find(name);
  return i == this->TotalTargets.end() ? nullptr : i->second;
}

bool plGlobalGenerator::NameResolvesToFramework(const std::string& libname)
{
  if (plSystemTools::IsPathToFramework(libname.c_str())) {
    return true;
  }
  if (plTarget* tgt = this->FindTarget(nullptr, libname.c_str())) {
    return tgt->IsFrameworkOnApple();
  }
  return false;
}

void plGlobalGenerator::AddTarget(std::pair<const std::string, plTarget>& entry)
{
  this->TotalTargets[entry.first] = &entry.second;
}

void plGlobalGenerator::AddToManifest(const char* config,
                                      std::string const& file)
{
  // pending: the generated-file record of the directory content.
  this->TargetManifest[config].insert(file);
}
