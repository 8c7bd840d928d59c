/*
 * Joins and resolves the names of project file generators and their main generators, and holds the
 * tests by which concrete generators leave out some targets.
 */
#include "Generators/plExternalMakefileProjectGenerator.h"

#include "Language/plMakefile.h"

#include <cstring>

std::string plExternalMakefileProjectGenerator::CreateFullGeneratorName(
  const char* globalGenerator, const char* extraGenerator)
{
  std::string fullName;
  if (globalGenerator) {
    if (extraGenerator && *extraGenerator) {
      fullName = extraGenerator;
      fullName += " - ";
    }
    fullName += globalGenerator;
  }
  return fullName;
}

const char* plExternalMakefileProjectGenerator::GetGlobalGeneratorName(
  const char* fullName) const
{
  if (!fullName) {
    return nullptr;
  }
  std::string currentName = fullName;
  // The bare name selects the first supported generator, so the list must not be empty. The
  // returned pointer refers into that list.
  if (currentName == this->GetName()) {
    return this->SupportedGlobalGenerators.front().c_str();
  }
  for (std::string const& gen : this->SupportedGlobalGenerators) {
    if (CreateFullGeneratorName(gen.c_str(), this->GetName()) ==
        currentName) {
      return gen.c_str();
    }
  }
  return nullptr;
}

bool plExternalMakefileProjectGenerator::IsDashboardStepTarget(
  std::string const& name)
{
  for (const char* model : { "Nightly", "Continuous", "Experimental" }) {
    std::string prefix = model;
    // "NightlyStart" passes, while "Nightly" equals its prefix and does not.
    if (name.compare(0, prefix.size(), prefix) == 0 && name != prefix) {
      return true;
    }
  }
  return false;
}

bool plExternalMakefileProjectGenerator::ListsEditCache(plMakefile const* mf)
{
  const char* editor = mf->GetDefinition("PLIMO_EDIT_COMMAND");
  // An undefined editor also means that the target is not listed.
  return editor && !strstr(editor, "tplimo");
}
