#include "Generators/plLocalGenerator.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "Language/plPolicies.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <cctype>
#include <cstdio>
#include <sstream>

plLocalGenerator::plLocalGenerator()
  : GlobalGenerator(nullptr)
  , Parent(nullptr)
  , ObjectPathLimit(1000)
  , ShellIsWindows(false)
  , IdeBuildSteps(false)
  , MakeIsWatcom(false)
  , MakeIsMinGW(false)
  , MakeIsNMake(false)
  , ShellIsMSYS(false)
  , CommandsInLinkScript(false)
  , RelativePathsEnabled(false)
  , Configured(false)
  , IsMakefileGenerator(false)
  , RelativeTopsReady(false)
  , PathConversionsReady(false)
  , BackwardsCompatibility(0)
  , BackwardsCompatibilityFinal(false)
{
}

plLocalGenerator::~plLocalGenerator()
{
}

void plLocalGenerator::SetGlobalGenerator(plGlobalGenerator* gg)
{
  this->GlobalGenerator = gg;
  this->Makefile.reset(new plMakefile);
  this->Makefile->SetLocalGenerator(this);
  plimo* cm = gg->GetPlimoInstance();
  this->Makefile->GetProperties().SetPlimoInstance(cm);
  if (cm) {
    this->Makefile->SetHomeDirectory(cm->GetHomeDirectory());
    this->Makefile->SetHomeOutputDirectory(cm->GetHomeOutputDirectory());
  }
}

// Configure -------------------------------------------------------------------

plLocalGeneratorCurrent::plLocalGeneratorCurrent(plLocalGenerator* lg)
  : GG(lg->GetGlobalGenerator())
  , LG(GG->GetCurrentLocalGenerator())
{
  this->GG->SetCurrentLocalGenerator(lg);
}

plLocalGeneratorCurrent::~plLocalGeneratorCurrent()
{
  this->GG->SetCurrentLocalGenerator(this->LG);
}

void plLocalGenerator::Configure()
{
  plLocalGeneratorCurrent current(this);

  std::string filesDir = this->Makefile->GetStartOutputDirectory();
  filesDir += "/PlimoFiles";
  plsys::SystemTools::MakeDirectory(filesDir.c_str());

  this->ReadInputFile();

  // A child may add further children while it runs; walk a copy.
  std::vector<plLocalGenerator*> subdirs = this->Children;
  for (plLocalGenerator* child : subdirs) {
    if (!child->GetConfigured()) {
      this->Makefile->ConfigureSubDirectory(child);
    }
  }

  this->RelativePathsEnabled =
    this->Makefile->IsOn("PLIMO_USE_RELATIVE_PATHS");
  this->ComputeObjectMaxPath();
  this->Configured = true;
}

void plLocalGenerator::ReadInputFile()
{
  std::string currentStart = this->Makefile->GetStartDirectory();
  currentStart += "/PlimoLists.txt";
  const char* problem = plSystemTools::FileKindProblem(currentStart.c_str());
  if (plsys::SystemTools::FileExists(currentStart.c_str()) &&
      (!problem || !this->Parent)) {
    // At the top the driver, or else the reader, refuses what cannot be read.
    this->Makefile->ReadListFile(currentStart.c_str());
    return;
  }
  if (!this->Parent) {
    return;
  }

  // The parent added this directory, so the message carries its position.
  plMakefile* mf = this->Parent->GetMakefile();
  if (problem) {
    mf->IssueMessage(plimo::FATAL_ERROR,
                     "The source directory\n  " +
                       std::string(this->Makefile->GetStartDirectory()) +
                       "\nholds a PlimoLists.txt that " + problem + ".");
    return;
  }
  std::ostringstream e;
  e << "The source directory\n"
    << "  " << this->Makefile->GetStartDirectory() << "\n"
    << "does not contain a PlimoLists.txt file.";
  switch (mf->GetPolicyStatus(plPolicies::PLP0014)) {
    case plPolicies::WARN:
      e << "\n"
        << "Plimo does not support this case but it used "
        << "to work accidentally and is being allowed for "
        << "compatibility."
        << "\n"
        << mf->GetPolicies()->GetPolicyWarning(plPolicies::PLP0014);
      mf->IssueMessage(plimo::AUTHOR_WARNING, e.str());
      break;
    case plPolicies::OLD:
      break;
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS:
      e << "\n"
        << mf->GetPolicies()->GetRequiredPolicyError(plPolicies::PLP0014);
      mf->IssueMessage(plimo::FATAL_ERROR, e.str());
      break;
    case plPolicies::NEW:
      mf->IssueMessage(plimo::FATAL_ERROR, e.str());
      break;
  }
}

void plLocalGenerator::ComputeObjectMaxPath()
{
  this->ObjectPathLimit = 1000;
  const char* plen = this->Makefile->GetDefinition("PLIMO_OBJECT_PATH_MAX");
  if (plen && *plen) {
    // A sign would make the unsigned scan wrap around: take it as text.
    const char* digits = plen;
    while (isspace(static_cast<unsigned char>(*digits))) {
      ++digits;
    }
    unsigned int pmax = 0;
    if (*digits != '-' && sscanf(plen, "%u", &pmax) == 1) {
      if (pmax >= 128) {
        this->ObjectPathLimit = pmax;
      } else {
        std::ostringstream w;
        w << "PLIMO_OBJECT_PATH_MAX is set to " << pmax
          << ", which is less than the minimum of 128.  "
          << "The value will be ignored.";
        this->Makefile->IssueMessage(plimo::AUTHOR_WARNING, w.str());
      }
    } else {
      std::ostringstream w;
      w << "PLIMO_OBJECT_PATH_MAX is set to \"" << plen
        << "\", which fails to parse as a positive integer.  "
        << "The value will be ignored.";
      this->Makefile->IssueMessage(plimo::AUTHOR_WARNING, w.str());
    }
  }
  this->OverlongObjectDirs.clear();
}

void plLocalGenerator::SetupPathConversions()
{
  // Each list is replaced from the directory as it is now.
  std::string outdir =
    plsys::SystemTools::CollapseFullPath(this->Makefile->GetHomeDirectory());
  plsys::SystemTools::SplitPath(outdir.c_str(), this->SourceTopParts);
  outdir =
    plsys::SystemTools::CollapseFullPath(this->Makefile->GetStartDirectory());
  plsys::SystemTools::SplitPath(outdir.c_str(), this->CurrentSourceParts);
  outdir = plsys::SystemTools::CollapseFullPath(
    this->Makefile->GetHomeOutputDirectory());
  plsys::SystemTools::SplitPath(outdir.c_str(), this->BinaryTopParts);
  outdir = plsys::SystemTools::CollapseFullPath(
    this->Makefile->GetStartOutputDirectory());
  plsys::SystemTools::SplitPath(outdir.c_str(), this->CurrentBinaryParts);
}

void plLocalGenerator::ConfigureFinalPass()
{
  this->Makefile->ConfigureFinalPass();
}

void plLocalGenerator::TraceDependencies()
{
  // The Makefile generator adds no extra project file to a target.
  for (auto& entry : this->Makefile->GetTargets()) {
    const char* projectFile =
      this->IsMakefileGenerator ? nullptr : entry.second.GetName();
    entry.second.TraceDependencies(projectFile);
  }
}

void plLocalGenerator::GenerateTargetManifest()
{
  std::vector<std::string> configNames;
  this->Makefile->GetConfigurations(configNames);
  for (auto& entry : this->Makefile->GetTargets()) {
    if (configNames.empty()) {
      entry.second.GenerateTargetManifest(nullptr);
      continue;
    }
    for (std::string const& config : configNames) {
      entry.second.GenerateTargetManifest(config.c_str());
    }
  }
}

void plLocalGenerator::GetTargetObjectFileDirectories(
  plTarget*, std::vector<std::string>&)
{
  plSystemTools::Error(
    "GetTargetObjectFileDirectories called on plLocalGenerator");
}

std::string plLocalGenerator::GetTargetDirectory(plTarget const&) const
{
  plSystemTools::Error("GetTargetDirectory called on plLocalGenerator");
  return std::string();
}
