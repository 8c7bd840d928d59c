// The rules that compile sources and copy bundle content.  Only the
// compiling kinds of target reach them with sources they act on.
#include "Generators/plMakefileTargetGenerator.h"

#include "Model/plSourceFile.h"

void plMakefileTargetGenerator::WriteObjectRuleFiles(plSourceFile& source)
{
  // A source without a language gets no rule and no object.
  if (!source.GetLanguage()) {
    return;
  }
  // pending: the object compile rules, with the executable and library
  // writers.
}

void plMakefileTargetGenerator::WriteMacOSXContentRules(plSourceFile&,
                                                        const char*)
{
  // pending: the bundle content copies, with the executable and library
  // writers.
}

const char* plMakefileTargetGenerator::GetFortranModuleDirectory()
{
  // pending: the module directory, with the compile flags.
  this->FortranModuleDirectoryKnown = true;
  return nullptr;
}
