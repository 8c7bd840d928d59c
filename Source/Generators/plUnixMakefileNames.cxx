#include "Generators/plUnixMakefileNames.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"

#include <cstring>
#include <vector>

const char* const plUnixMakefileNames::AllRule = "all";
const char* const plUnixMakefileNames::CleanRule = "clean";
const char* const plUnixMakefileNames::PreinstallRule = "preinstall";
const char* const plUnixMakefileNames::DependRule = "depend";
const char* const plUnixMakefileNames::DefaultRule = "default_target";
const char* const plUnixMakefileNames::ForceRule = "plimo_force";
const char* const plUnixMakefileNames::CheckBuildSystemRule =
  "plimo_check_build_system";

const char* const plUnixMakefileNames::Makefile = "Makefile";
const char* const plUnixMakefileNames::ObjectRules = "PlimoFiles/objects.make";
const char* const plUnixMakefileNames::ProgressMarks =
  "PlimoFiles/progress.marks";
const char* const plUnixMakefileNames::DirectoryInformation =
  "PlimoFiles/PlimoDirectoryInformation.plimo";

const char* const plUnixMakefileNames::Makefile2 = "PlimoFiles/Makefile2";
const char* const plUnixMakefileNames::CheckFile = "PlimoFiles/Makefile.plimo";
// Written by the cache and the summary of every generator, and by the
// progress tool at build time; named here for the check below.
const char* const plUnixMakefileNames::CheckCacheStamp =
  "PlimoFiles/plimo.check_cache";
const char* const plUnixMakefileNames::TargetDirectories =
  "PlimoFiles/TargetDirectories.txt";
const char* const plUnixMakefileNames::ProgressFolder = "PlimoFiles/Progress";

namespace {

const char* const StampFolder = "PlimoFiles/";
const char FolderSuffix[] = ".dir";

// Written into PlimoFiles/ by configure, the modules and the commands, not
// by this generator's writers; named here for the check below.  Each
// enabled language adds "PlimoFiles/Plimo<lang>Compiler.plimo".
const char* const SystemFile = "PlimoFiles/PlimoSystem.plimo";
const char* const OutputLog = "PlimoFiles/PlimoOutput.log";
const char* const ErrorLog = "PlimoFiles/PlimoError.log";
const char* const TrialFolder = "PlimoFiles/PlimoTmp";
const char* const RuleHashes = "PlimoFiles/PlimoRuleHashes.txt";
const char* const BuildTreeFiles = "PlimoFiles/BuildTreeFiles.plimo";
const char* const VardoTemplate = "PlimoFiles/VardoConfiguration.ini.in";
const char* const FortranCFolder = "PlimoFiles/FortranCInterface";
const char* const ExternalFolder = "PlimoFiles/ExternalProject";
const char* const RelinkFolder = "PlimoFiles/PlimoRelink.dir";
const char* const StringsFile = "PlimoFiles/FileCommandStringsBinaryFile";
const char CompilerPrefix[] = "PlimoFiles/Plimo";
const char CompilerSuffix[] = "Compiler.plimo";

struct WrittenName
{
  const char* const* Name;
  const char* Kind;
  bool TopOnly;
};

// ORDER WRITTEN NAMES
const WrittenName WrittenNames[] = {
  { &plUnixMakefileNames::AllRule, "rule", false },
  { &plUnixMakefileNames::CleanRule, "rule", false },
  { &plUnixMakefileNames::PreinstallRule, "rule", false },
  { &plUnixMakefileNames::DependRule, "rule", false },
  { &plUnixMakefileNames::DefaultRule, "rule", false },
  { &plUnixMakefileNames::ForceRule, "rule", false },
  { &plUnixMakefileNames::CheckBuildSystemRule, "rule", false },
  // Make remakes the Makefile it reads before anything else.
  { &plUnixMakefileNames::Makefile, "file", false },
  { &plUnixMakefileNames::ObjectRules, "file", false },
  { &plUnixMakefileNames::ProgressMarks, "file", false },
  { &plUnixMakefileNames::DirectoryInformation, "file", false },
  { &plUnixMakefileNames::Makefile2, "file", true },
  { &plUnixMakefileNames::CheckFile, "file", true },
  { &plUnixMakefileNames::CheckCacheStamp, "file", true },
  { &plUnixMakefileNames::TargetDirectories, "file", true },
  { &plUnixMakefileNames::ProgressFolder, "folder", true },
  { &SystemFile, "file", true },
  { &OutputLog, "file", true },
  { &ErrorLog, "file", true },
  { &TrialFolder, "folder", true },
  { &RuleHashes, "file", true },
  { &BuildTreeFiles, "file", true },
  { &VardoTemplate, "file", true },
  { &FortranCFolder, "folder", true },
  { &ExternalFolder, "folder", false },
  { &RelinkFolder, "folder", false },
  { &StringsFile, "file", false },
};

// The name a target takes when its rule, or its stamp, is the file: a file
// of the build directory itself is a rule of the directory Makefile, and a
// file in its stamp folder is the stamp of a utility target.
bool TakesName(plTarget const& target, const char* written)
{
  std::size_t n = strlen(StampFolder);
  if (strncmp(written, StampFolder, n) != 0) {
    return target.GetName() == std::string(written);
  }
  return target.GetType() == plTarget::UTILITY &&
    strcmp(target.GetName(), written + n) == 0;
}

// The compiler file of an enabled language that the target's stamp would
// be, or empty.
std::string TakenCompilerFile(plTarget const& target)
{
  std::vector<std::string> languages;
  target.GetMakefile()->GetLocalGenerator()->GetGlobalGenerator()
    ->GetEnabledLanguages(languages);
  for (std::string const& lang : languages) {
    std::string file = CompilerPrefix + lang + CompilerSuffix;
    if (TakesName(target, file.c_str())) {
      return file;
    }
  }
  return std::string();
}

bool HasRuleFiles(plTarget const& target)
{
  return target.GetType() <= plTarget::UTILITY;
}

} // namespace

std::string plUnixMakefileNames::TargetFolder(std::string const& targetName)
{
  return StampFolder + targetName + FolderSuffix;
}

std::string plUnixMakefileNames::FindTaken(plTarget const& target,
                                           bool topDirectory,
                                           const char*& kind)
{
  for (WrittenName const& written : WrittenNames) {
    if ((topDirectory || !written.TopOnly) &&
        TakesName(target, *written.Name)) {
      kind = written.Kind;
      return *written.Name;
    }
  }
  std::string compilerFile = topDirectory ? TakenCompilerFile(target) : "";
  if (!compilerFile.empty()) {
    kind = "file";
    return compilerFile;
  }
  // The stamp of a utility target "<other>.dir" is the folder of <other>.
  std::string name = target.GetName();
  std::string::size_type n = sizeof(FolderSuffix) - 1;
  if (target.GetType() != plTarget::UTILITY || name.size() <= n ||
      name.compare(name.size() - n, n, FolderSuffix) != 0) {
    return std::string();
  }
  plMakefile::TargetMap& targets = target.GetMakefile()->GetTargets();
  auto other = targets.find(name.substr(0, name.size() - n));
  if (other == targets.end() || !HasRuleFiles(other->second)) {
    return std::string();
  }
  kind = "folder";
  return TargetFolder(other->first);
}
