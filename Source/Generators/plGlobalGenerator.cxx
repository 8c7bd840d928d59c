/*
 * Runs the two phases that turn a project into build files, each over the list of local
 * generators, one per directory. Configure drops the results of an earlier run, sets up the top
 * directory and checks the settled values for NOTFOUND. Generate relies on the list that Configure
 * leaves behind: it checks the targets, adds the reserved ones to each directory, traces
 * dependencies and lets each directory write its files. An extra generator, if there is one, runs
 * after that. Errors are reported through plSystemTools or plimo messages, and progress goes to
 * PlimoInstance.
 */
#include "Generators/plGlobalGenerator.h"

#include "Documentation/plDocumentationEntry.h"
#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plExternalMakefileProjectGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plTargetExport.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <cstdlib>
#include <string>

// PlimoInstance starts as null. AddLocalGenerator allows for that, but Configure and Generate use
// it without a test, so it must be set before either is called.
plGlobalGenerator::plGlobalGenerator()
  : TrialBuildTimeLimit(0)
  , NeedSymbolicMark(false)
  , UseLinkScript(false)
  , ForceUnixPaths(false)
  , ToolSupportsColor(false)
  , PlimoInstance(nullptr)
  , CurrentLocalGenerator(nullptr)
  , InstallTargetEnabled(false)
  , TrialOuterDirectory(nullptr)
  , FirstConfigureProgress(0.0f)
{
}

plGlobalGenerator::~plGlobalGenerator()
{
  // Local generators hold a pointer back to this object, given in CreateLocalGenerator, so they
  // are destroyed first, while the other members still exist.
  this->LocalGenerators.clear();
  this->ExtraGenerator.reset();
  this->ClearExportSets();
}

void plGlobalGenerator::GetDocumentation(plDocumentationEntry& entry) const
{
  entry.Name = this->GetName();
  entry.Brief = "";
  entry.Full = "";
}

// The caller owns the result; Configure hands it to the LocalGenerators list.
plLocalGenerator* plGlobalGenerator::CreateLocalGenerator()
{
  plLocalGenerator* lg = new plLocalGenerator;
  lg->SetGlobalGenerator(this);
  return lg;
}

// Gives null while no directory has been added, so callers must allow for that before a configure.
plLocalGenerator* plGlobalGenerator::GetRootLocalGenerator() const
{
  return this->LocalGenerators.empty() ? nullptr
                                       : this->LocalGenerators[0].get();
}

// This base version leaves the string untouched.
void plGlobalGenerator::AppendDirectoryForConfig(const char*, const char*,
                                                 const char*, std::string&)
{
}

// True the first time a directory is seen and false after that, because the set refuses a second
// insert. Null counts as the empty string.
bool plGlobalGenerator::BinaryDirectoryIsNew(const char* dir)
{
  return this->BinaryDirectories.insert(dir ? dir : "").second;
}

// Configure -------------------------------------------------------------------

void plGlobalGenerator::Configure()
{
  // The state of an earlier run is dropped here, so that Configure can run again on the same
  // object.
  this->FirstConfigureProgress = 0.0f;
  this->ClearExportSets();
  // The pointer refers to an object owned by the list that is cleared next, so it is reset first
  // and does not dangle.
  this->CurrentLocalGenerator = nullptr;
  this->LocalGenerators.clear();
  this->TargetDependencies.clear();
  this->TotalTargets.clear();
  this->LocalGeneratorToTargetMap.clear();
  this->ProjectMap.clear();
  this->RuleHashes.clear();
  this->DirectoryContentMap.clear();
  this->BinaryDirectories.clear();

  // The top directory is added without a progress report.
  plLocalGenerator* lg = this->CreateLocalGenerator();
  // Being first in the list is what makes this the top directory: GetRootLocalGenerator and the
  // Eclipse generator both take entry 0.
  this->LocalGenerators.emplace_back(lg);
  plMakefile* mf = lg->GetMakefile();
  this->SetStartDirectories(mf);
  // The top output directory is entered by hand, so BinaryDirectoryIsNew answers false if a
  // subdirectory asks for the same one.
  this->BinaryDirectories.insert(mf->GetStartOutputDirectory());

  lg->Configure();

  // The number is known only after the project has been configured. It is kept in the cache for
  // the next run, where AddLocalGenerator uses it to scale the progress.
  std::string count = std::to_string(this->LocalGenerators.size());
  this->PlimoInstance->AddCacheEntry("PLIMO_NUMBER_OF_LOCAL_GENERATORS",
                                     count.c_str(),
                                     "number of local generators",
                                     plCacheManager::INTERNAL);
  // This runs after the whole project has been read, since it needs the final libraries and
  // include directories of each directory.
  this->CheckLocalGenerators();
  this->FillProjectMap();
  // What the save would cut fails the configure before its last line.
  this->PlimoInstance->GetCacheManager()->ReportLineBreaks();
  this->ReportConfigureDone();
}

void plGlobalGenerator::SetStartDirectories(plMakefile* mf) const
{
  std::string start = this->PlimoInstance->GetStartDirectory();
  // Slashes are converted before the path is collapsed, so the directory is stored as a full path
  // with forward slashes.
  plsys::SystemTools::ConvertToUnixSlashes(start);
  start = plsys::SystemTools::CollapseFullPath(start.c_str());
  mf->SetStartDirectory(start.c_str());
  mf->AddDefinition("PLIMO_CURRENT_SOURCE_DIR", start.c_str());
  mf->SetStartOutputDirectory(this->PlimoInstance->GetStartOutputDirectory());
  mf->AddDefinition("PLIMO_CURRENT_SOURCE_DIR", mf->GetStartDirectory());
  mf->AddDefinition("PLIMO_CURRENT_BINARY_DIR", mf->GetStartOutputDirectory());
}

void plGlobalGenerator::ReportConfigureDone() const
{
  if (this->PlimoInstance->GetScriptMode()) {
    return;
  }
  // The error flag alone decides which line ends the configure; earlier checks report their errors
  // and let the run continue to this point.
  if (plSystemTools::GetErrorFlag()) {
    this->PlimoInstance->UpdateProgress(
      "Configuring incomplete, errors occurred!", -1);
  } else {
    this->PlimoInstance->UpdateProgress("Configuring done", -1);
  }
}

// Takes ownership of the generator. It is stored even without a PlimoInstance, in which case only
// the progress report is left out.
void plGlobalGenerator::AddLocalGenerator(plLocalGenerator* lg)
{
  this->LocalGenerators.emplace_back(lg);
  if (!this->PlimoInstance) {
    return;
  }
  const char* numGen = this->PlimoInstance->GetCacheManager()->GetCacheValue(
    "PLIMO_NUMBER_OF_LOCAL_GENERATORS");
  // With no count from an earlier run there is nothing to divide by, so the progress is estimated
  // instead.
  if (!numGen) {
    this->AdvanceFirstConfigureProgress();
    return;
  }
  // Text that is not a number gives 0, and the progress then stays at 0.9 instead of being divided
  // by zero.
  int numGenC = atoi(numGen);
  float prog = 0.9f;
  if (numGenC > 0) {
    // With a stored count of 10, the fifth directory gives 0.45. If the project has grown, the
    // twelfth would give 1.08 and is held at 0.9, because CheckLocalGenerators reports the last
    // tenth.
    prog = 0.9f * float(this->LocalGenerators.size()) / float(numGenC);
    if (prog > 0.9f) {
      prog = 0.9f;
    }
  }
  this->PlimoInstance->UpdateProgress("Configuring", prog);
}

// The total is unknown on a first run, so each directory covers a thirtieth of the distance still
// left: 0, then about 0.033, then about 0.066. The steps shrink, so the value keeps rising until
// the cap of 0.95.
void plGlobalGenerator::AdvanceFirstConfigureProgress()
{
  this->FirstConfigureProgress +=
    (1.0f - this->FirstConfigureProgress) / 30.0f;
  if (this->FirstConfigureProgress > 0.95f) {
    this->FirstConfigureProgress = 0.95f;
  }
  this->PlimoInstance->UpdateProgress("Configuring",
                                      this->FirstConfigureProgress);
}

// One NOTFOUND value found in a directory: keyed by its variable, with the
// place it was met appended to the key's text.
void plGlobalGenerator::AppendNotFoundReport(
  std::map<std::string, std::string>& notFound, plMakefile* mf,
  std::string const& value, std::string const& text) const
{
  // The suffix "-NOTFOUND" is nine characters long, so "FOO_LIB-NOTFOUND" gives the variable
  // "FOO_LIB". A bare "NOTFOUND" or "-NOTFOUND" leaves no variable to name and is passed over.
  if (value.size() <= 9 || !plSystemTools::IsNOTFOUND(value.c_str())) {
    return;
  }
  std::string varName = value.substr(0, value.size() - 9);
  plCacheManager::CacheIterator it =
    mf->GetCacheManager()->GetCacheIterator(varName.c_str());
  // The mark becomes part of the key, so it appears right after the variable name in the report.
  if (!it.IsAtEnd() && it.GetPropertyAsBool("ADVANCED")) {
    varName += " (ADVANCED)";
  }
  // The first use creates an empty text and later ones add to it, so a variable used in several
  // places is listed once with its places below it.
  notFound[varName] += text;
}

void plGlobalGenerator::CheckLocalGenerators()
{
  std::map<std::string, std::string> notFound;
  std::size_t count = this->LocalGenerators.size();
  for (std::size_t i = 0; i < count; ++i) {
    plMakefile* mf = this->LocalGenerators[i]->GetMakefile();
    // The final pass comes before the libraries and include directories of the same directory are
    // read, so the check sees them as that pass leaves them.
    this->LocalGenerators[i]->ConfigureFinalPass();
    std::string dir = mf->GetCurrentDirectory();
    for (auto& entry : mf->GetTargets()) {
      for (auto const& lib : entry.second.GetOriginalLinkLibraries()) {
        std::string text = "\n    linked by target \"";
        text += entry.second.GetName();
        text += "\" in directory ";
        text += dir;
        this->AppendNotFoundReport(notFound, mf, lib.first, text);
      }
    }
    for (std::string const& inc : mf->GetIncludeDirectories()) {
      this->AppendNotFoundReport(
        notFound, mf, inc, "\n   used as include directory in directory " + dir);
    }
    // This fills the range from 0.9 to 1.0: after the second of four directories it reports 0.95.
    this->PlimoInstance->UpdateProgress(
      "Configuring", 0.9f + 0.1f * float(i + 1) / float(count));
  }
  if (notFound.empty()) {
    return;
  }
  std::string list;
  // The map is ordered by its keys, so the variables come out sorted, all in a single error
  // message.
  for (auto const& entry : notFound) {
    list += entry.first;
    list += entry.second;
    list += "\n";
  }
  plSystemTools::Error(
    "The following variables are used in this project, but they are set to "
    "NOTFOUND.\nPlease set them or make sure they are set and tested "
    "correctly in the Plimo files:\n",
    list.c_str());
}

// Generate --------------------------------------------------------------------

bool plGlobalGenerator::CheckALLOW_DUPLICATE_CUSTOM_TARGETS()
{
  // Returns true when the property is off; when it is on, reports an error and makes Generate
  // stop.
  if (!this->PlimoInstance->GetPropertyAsBool(
        "ALLOW_DUPLICATE_CUSTOM_TARGETS")) {
    return true;
  }
  std::string e = "This project has enabled the "
                  "ALLOW_DUPLICATE_CUSTOM_TARGETS global property.  The \"";
  e += this->GetName();
  e += "\" generator does not support duplicate custom targets.  Consider "
       "using a Makefiles generator or fix the project to not use duplicat "
       "target names.";
  plSystemTools::Error(e.c_str());
  return false;
}

bool plGlobalGenerator::CheckTargets()
{
  for (auto const& lg : this->LocalGenerators) {
    for (auto& entry : lg->GetMakefile()->GetTargets()) {
      plTarget& target = entry.second;
      switch (target.GetType()) {
        case plTarget::EXECUTABLE:
        case plTarget::STATIC_LIBRARY:
        case plTarget::SHARED_LIBRARY:
        case plTarget::MODULE_LIBRARY:
        case plTarget::UTILITY:
          // The first target whose sources are not found ends the whole check, and Generate then
          // stops. Types that are not named here are not asked for sources.
          if (!target.FindSourceFiles()) {
            return false;
          }
          break;
        default:
          break;
      }
    }
  }
  return true;
}

// Compares the project's targets with the names the build system needs. A clash with a reserved
// target is only a warning, while a name that FindTakenName reports makes the result false.
bool plGlobalGenerator::CheckProjectTargetNames(TargetMap const& globalTargets)
{
  bool okay = true;
  for (auto const& lg : this->LocalGenerators) {
    plMakefile* mf = lg->GetMakefile();
    for (auto const& entry : mf->GetTargets()) {
      plTarget const& target = entry.second;
      if (target.GetType() == plTarget::GLOBAL_TARGET) {
        continue;
      }
      std::string head = "The target \"" + entry.first +
        "\" of the source directory\n  " + mf->GetCurrentDirectory() +
        "\nhas the name of ";
      // The reserved target takes its place in every directory.
      if (globalTargets.count(entry.first)) {
        this->PlimoInstance->IssueMessage(
          plimo::WARNING,
          head + "a target that the build system creates.  The build "
                 "system's target replaces it, so it is not built.",
          target.GetBacktrace());
        // The result stays true here, and the second test is skipped, because this target will be
        // replaced anyway.
        continue;
      }
      // Make would run one rule of the two, or neither.
      std::string taken = this->FindTakenName(target);
      if (!taken.empty()) {
        this->PlimoInstance->IssueMessage(
          plimo::FATAL_ERROR, head + taken + ".  Rename the target.",
          target.GetBacktrace());
        // The loop goes on after a clash, so one run reports each target that needs a new name.
        okay = false;
      }
    }
  }
  return okay;
}

void plGlobalGenerator::CopyGlobalTargetsIntoDirectories(
  TargetMap const& globalTargets)
{
  for (auto const& lg : this->LocalGenerators) {
    plMakefile* mf = lg->GetMakefile();
    plMakefile::TargetMap& targets = mf->GetTargets();
    for (auto const& entry : globalTargets) {
      // The index operator finds a project target of the same name or makes an empty one, and the
      // assignment then overwrites it. This is the replacement that CheckProjectTargetNames warns
      // about.
      plTarget& copy = targets[entry.first];
      copy = entry.second;
      // Each copy has to belong to the directory it now stands in, not to the makefile that the
      // original was made with.
      copy.SetMakefile(mf);
    }
  }
}

void plGlobalGenerator::Generate()
{
  this->FilesReplacedDuringGenerate.clear();
  // The checks come before anything is added to the directories, so a failure leaves their targets
  // as they were.
  if (!this->CheckALLOW_DUPLICATE_CUSTOM_TARGETS() || !this->CheckTargets()) {
    return;
  }
  TargetMap globalTargets;
  this->CreateDefaultGlobalTargets(&globalTargets);
  // This must run before the copy below, which would overwrite the clashing targets and leave
  // nothing to compare.
  if (!this->CheckProjectTargetNames(globalTargets)) {
    return;
  }
  this->CopyGlobalTargetsIntoDirectories(globalTargets);

  // Each step has its own loop, so that it is finished in all directories before the next one
  // begins; one shared loop would trace the first directory before the last had its helper
  // commands.
  for (auto const& lg : this->LocalGenerators) {
    lg->AddHelperCommands();
  }
  // No custom command may be added after this.
  for (auto const& lg : this->LocalGenerators) {
    lg->TraceDependencies();
  }
  for (auto const& lg : this->LocalGenerators) {
    lg->GenerateTargetManifest();
  }
  // The dependencies are computed only if the traced targets pass, and a failure of either ends
  // the run before the directories write their files.
  if (!this->CheckTracedTargets() || !this->ComputeTargetDepends()) {
    return;
  }
  this->FillLocalGeneratorToTargetMap();

  std::size_t count = this->LocalGenerators.size();
  for (std::size_t i = 0; i < count; ++i) {
    plLocalGenerator* lg = this->LocalGenerators[i].get();
    // Set only while this directory is being generated; it is null again after the loop, so code
    // that runs later must not count on it.
    this->CurrentLocalGenerator = lg;
    lg->Generate();
    lg->GenerateInstallRules();
    lg->GenerateTestFiles();
    this->PlimoInstance->UpdateProgress("Generating",
                                        float(i + 1) / float(count));
  }
  this->CurrentLocalGenerator = nullptr;

  this->CheckRuleHashes();
  this->WriteSummary();
  // The extra generator is optional. It runs here because it describes a build whose directories
  // have already been generated.
  if (this->ExtraGenerator) {
    this->ExtraGenerator->Generate();
  }
  this->WriteProjectFiles();
  // A file that could not be written leaves the build tree incomplete.
  if (plSystemTools::GetErrorFlag()) {
    return;
  }
  // This line is reached only without errors, so "Generating done" is not printed after a failed
  // write.
  this->PlimoInstance->UpdateProgress("Generating done", -1);
  this->PlimoInstance->RunCheckForUnusedVariables("generation");
}
