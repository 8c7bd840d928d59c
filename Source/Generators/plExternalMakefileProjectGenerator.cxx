#include "Generators/plExternalMakefileProjectGenerator.h"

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
