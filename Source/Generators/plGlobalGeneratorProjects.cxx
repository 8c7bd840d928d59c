// The project map, target lookups, exclusion, target dependency sets, the
// install and export records and the extra generator.
#include "Generators/plGlobalGenerator.h"

#include "Driver/plimo.h"
#include "Generators/plComputeTargetDepends.h"
#include "Generators/plExternalMakefileProjectGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plTargetExport.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <cstring>

void plGlobalGenerator::FillProjectMap()
{
  this->ProjectMap.clear();
  for (auto const& lg : this->LocalGenerators) {
    // Walk up the tree; consecutive directories of one project count once.
    std::string name;
    plLocalGenerator* walker = lg.get();
    do {
      const char* project = walker->GetMakefile()->GetProjectName();
      if (name != project) {
        name = project;
        this->ProjectMap[name].push_back(lg.get());
      }
      walker = walker->GetParent();
    } while (walker);
  }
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
  if (!project) {
    auto i = this->TotalTargets.find(name);
    return i != this->TotalTargets.end() ? i->second : nullptr;
  }
  for (plLocalGenerator* lg : this->ProjectMap[project]) {
    if (plTarget* target = lg->GetMakefile()->FindTarget(name)) {
      return target;
    }
  }
  return nullptr;
}

bool plGlobalGenerator::NameResolvesToFramework(const std::string& libname)
{
  if (plSystemTools::IsPathToFramework(libname.c_str())) {
    return true;
  }
  plTarget* target = this->FindTarget(nullptr, libname.c_str());
  return target && target->IsFrameworkOnApple();
}

void plGlobalGenerator::AddTarget(std::pair<const std::string, plTarget>& entry)
{
  this->TotalTargets[entry.first] = &entry.second;
}

// Exclusion and the default targets of each directory -------------------------

bool plGlobalGenerator::IsExcluded(plLocalGenerator* root,
                                   plLocalGenerator* gen)
{
  // A directory never excludes itself.
  for (; gen && gen != root; gen = gen->GetParent()) {
    if (plSystemTools::IsOn(
          gen->GetMakefile()->GetProperty("EXCLUDE_FROM_ALL"))) {
      return true;
    }
  }
  return false;
}

bool plGlobalGenerator::IsExcluded(plLocalGenerator* root, plTarget& target)
{
  if (target.GetPropertyAsBool("EXCLUDE_FROM_ALL")) {
    return true;
  }
  return this->IsExcluded(root, target.GetMakefile()->GetLocalGenerator());
}

void plGlobalGenerator::FillLocalGeneratorToTargetMap()
{
  this->LocalGeneratorToTargetMap.clear();
  for (auto const& lg : this->LocalGenerators) {
    for (auto& entry : lg->GetMakefile()->GetTargets()) {
      plTarget& target = entry.second;
      // Every enclosing directory that does not exclude it builds it, with
      // its direct dependencies.
      for (plLocalGenerator* clg = lg.get();
           clg && !this->IsExcluded(clg, target); clg = clg->GetParent()) {
        std::set<plTarget*>& targets = this->LocalGeneratorToTargetMap[clg];
        targets.insert(&target);
        for (plTarget* dep : this->GetTargetDirectDepends(target)) {
          targets.insert(dep);
        }
      }
    }
  }
}

// Target dependencies ---------------------------------------------------------

bool plGlobalGenerator::ComputeTargetDepends()
{
  plComputeTargetDepends ctd(this);
  if (!ctd.Compute()) {
    return false;
  }
  for (plTarget* target : ctd.GetTargets()) {
    ctd.GetTargetDirectDepends(target, this->TargetDependencies[target]);
  }
  return true;
}

plTargetDependSet& plGlobalGenerator::GetTargetDirectDepends(plTarget& target)
{
  return this->TargetDependencies[&target];
}

bool plGlobalGenerator::IsDependedOn(const char* project, plTarget* target)
{
  for (plLocalGenerator* lg : this->ProjectMap[project]) {
    for (auto& entry : lg->GetMakefile()->GetTargets()) {
      plTargetDependSet const& deps = this->GetTargetDirectDepends(entry.second);
      if (deps.find(target) != deps.end()) {
        return true;
      }
    }
  }
  return false;
}

bool plGlobalGenerator::IsRootOnlyTarget(plTarget* target)
{
  return target->GetType() == plTarget::GLOBAL_TARGET ||
    strcmp(target->GetName(), this->GetAllTargetName()) == 0;
}

void plGlobalGenerator::GetTargetSets(
  plTargetDependSet& projectTargets, plTargetDependSet& originalTargets,
  plLocalGenerator* root, std::vector<plLocalGenerator*> const& gens)
{
  for (plLocalGenerator* gen : gens) {
    if (this->IsExcluded(root, gen)) {
      continue;
    }
    plMakefile* mf = gen->GetMakefile();
    for (auto& entry : mf->GetTargets()) {
      plTarget* target = &entry.second;
      if (this->IsRootOnlyTarget(target) &&
          target->GetMakefile() != root->GetMakefile()) {
        continue;
      }
      originalTargets.insert(target);
      this->AddTargetDepends(target, projectTargets);
    }
  }
}

void plGlobalGenerator::AddTargetDepends(plTarget* target,
                                         plTargetDependSet& projectTargets)
{
  if (!projectTargets.insert(target).second) {
    return;
  }
  for (plTarget* dep : this->GetTargetDirectDepends(*target)) {
    this->AddTargetDepends(dep, projectTargets);
  }
}

// Install components and export sets ------------------------------------------

void plGlobalGenerator::AddInstallComponent(const char* component)
{
  if (component && *component) {
    this->InstallComponents.insert(component);
  }
}

void plGlobalGenerator::AddTargetToExports(
  const char* exportSet, plTarget* target, plInstallTargetGenerator* archive,
  plInstallTargetGenerator* runtime, plInstallTargetGenerator* library,
  plInstallTargetGenerator* framework, plInstallTargetGenerator* bundle,
  plInstallFilesGenerator* headers)
{
  if (!exportSet || !*exportSet || !target) {
    return;
  }
  std::unique_ptr<plTargetExport> record(new plTargetExport);
  record->Target = target;
  record->ArchiveGenerator = archive;
  record->RuntimeGenerator = runtime;
  record->LibraryGenerator = library;
  record->FrameworkGenerator = framework;
  record->BundleGenerator = bundle;
  record->HeaderGenerator = headers;
  this->ExportSets[exportSet].push_back(std::move(record));
}

plGlobalGenerator::ExportSet const* plGlobalGenerator::GetExportSet(
  const char* name) const
{
  auto i = this->ExportSets.find(name);
  return i != this->ExportSets.end() ? &i->second : nullptr;
}

void plGlobalGenerator::ClearExportSets()
{
  this->ExportSets.clear();
}

// Trial projects and the extra generator --------------------------------------

void plGlobalGenerator::SetConfiguredFilesPath(plGlobalGenerator* outer)
{
  if (!outer->ConfiguredFilesDir.empty()) {
    this->ConfiguredFilesDir = outer->ConfiguredFilesDir;
  } else {
    this->ConfiguredFilesDir =
      outer->PlimoInstance->GetHomeOutputDirectory();
    this->ConfiguredFilesDir += "/PlimoFiles";
  }
}

void plGlobalGenerator::SetExternalMakefileProjectGenerator(
  plExternalMakefileProjectGenerator* extra)
{
  this->ExtraGenerator.reset(extra);
  if (extra) {
    extra->SetGlobalGenerator(this);
  }
}

const char* plGlobalGenerator::GetExtraGeneratorName() const
{
  return this->ExtraGenerator ? this->ExtraGenerator->GetName() : nullptr;
}
