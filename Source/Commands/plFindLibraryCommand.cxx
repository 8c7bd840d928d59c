/*
 * Implements the library search: it parses the call, widens the search list with
 * architecture-specific directories, then looks for frameworks and ordinary libraries in the order
 * the mode flags give. SearchPaths is the shared state, and both the widening and the searches
 * rely on its entries ending in "/". The outcome goes to the cache through StoreResult, whether or
 * not something was found.
 */
#include "Commands/plFindLibraryCommand.h"

#include "Commands/plFindLibraryHelper.h"
#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"

#include "ostra/SystemTools.h"

#include <cstdlib>

plFindLibraryCommand::plFindLibraryCommand()
{
  this->EnvironmentPath = "LIB";
}

bool plFindLibraryCommand::InitialPass(std::vector<std::string> const& args,
                                       plExecutionStatus&)
{
  this->VariableDocumentation = "Path to a library.";
  // Parsing depends on this kind, so it must be set before ParseArguments runs.
  this->PlimoPathName = "LIBRARY";
  if (!this->ParseArguments(args)) {
    return false;
  }
  if (this->KeepFoundResult(plCacheManager::FILEPATH)) {
    return true;
  }
  const char* abi =
    this->Makefile->GetDefinition("PLIMO_INTERNAL_PLATFORM_ABI");
  if (abi && std::string(abi).find("ELF N32") != std::string::npos) {
    this->AddArchitecturePaths("32");
  }
  if (this->Makefile->GetPlimoInstance()->GetPropertyAsBool(
        "FIND_LIBRARY_USE_LIB64_PATHS")) {
    this->AddLib64Paths();
  }
  // An empty result is cached as NOTFOUND, and the command still succeeds.
  this->StoreResult(this->FindLibrary(), plCacheManager::FILEPATH);
  return true;
}

void plFindLibraryCommand::AddArchitecturePaths(const char* suffix)
{
  this->RewritePaths(std::string("lib") + suffix + "/",
                     std::string(suffix) + "/");
}

void plFindLibraryCommand::AddLib64Paths()
{
  if (!this->Makefile->GetLocalGenerator()->GetGlobalGenerator()
         ->GetLanguageEnabled("C")) {
    return;
  }
  const char* voidp = this->Makefile->GetSafeDefinition("PLIMO_SIZEOF_VOID_P");
  // An empty value converts to 0, so an unknown pointer size leaves the list alone, just as a
  // 32-bit one does.
  if (atoi(voidp) != 8) {
    return;
  }
  this->RewritePaths("lib64/", "64/");
}

// For "/usr/lib/" with "lib64/" and "64/", the candidates are "/usr/lib64/", "/usr/lib/64/" and
// then "/usr/lib/" itself, so the specific directories win. Only existing directories are
// collected.
void plFindLibraryCommand::RewritePaths(std::string const& libWord,
                                        std::string const& dirWord)
{
  std::vector<std::string> paths;
  bool found = false;
  for (std::string const& dir : this->SearchPaths) {
    std::string replaced = dir;
    plsys::SystemTools::ReplaceString(replaced, "lib/", libWord.c_str());
    if (replaced != dir &&
        plsys::SystemTools::FileIsDirectory(replaced.c_str())) {
      paths.push_back(replaced);
      found = true;
    }
    std::string below = dir + dirWord;
    if (plsys::SystemTools::FileIsDirectory(below.c_str())) {
      paths.push_back(below);
      found = true;
    }
    if (plsys::SystemTools::FileIsDirectory(dir.c_str())) {
      paths.push_back(dir);
    }
  }
  // Keep the list as it was when the platform has no such directories.
  if (found) {
    this->SearchPaths = paths;
  }
}

std::string plFindLibraryCommand::FindLibrary()
{
  return SearchInOrder(
    this->SearchFrameworkFirst, this->SearchFrameworkOnly,
    this->SearchFrameworkLast,
    [&]() { return this->FindFrameworkLibrary(); },
    [&]() { return this->FindNormalLibrary(); });
}

std::string plFindLibraryCommand::FindNormalLibrary()
{
  plFindLibraryHelper helper(this->Makefile);
  // Names form the outer loop, so an earlier name found in the last directory beats a later name
  // in the first one.
  for (std::string const& name : this->Names) {
    helper.SetName(name);
    for (std::string const& dir : this->SearchPaths) {
      if (helper.CheckDirectory(dir)) {
        return helper.GetBestMatch();
      }
    }
  }
  return "";
}

std::string plFindLibraryCommand::FindFrameworkLibrary()
{
  for (std::string const& name : this->Names) {
    // For the name "A" this looks for a directory "A.framework", and the framework directory
    // itself is the result.
    std::string framework = plsys::SystemTools::FindDirectory(
      (name + ".framework").c_str(), this->SearchPaths, true);
    if (!framework.empty()) {
      return framework;
    }
  }
  return "";
}

void plFindLibraryCommand::GenerateDocumentation()
{
  this->plFindBase::GenerateDocumentation();
  // The entries are matched by position, so they must follow the field order of
  // DocumentationWords.
  DocumentationWords words = {
    "find_library",
    "PLIMO_LIBRARY_PATH",
    "PLIMO_FRAMEWORK_PATH",
    "PLIMO_SYSTEM_FRAMEWORK_PATH",
    "LIB",
    "PLIMO_SYSTEM_LIBRARY_PATH",
    "library",
    "library",
    "lib",
    "PLIMO_FIND_ROOT_PATH_MODE_LIBRARY",
  };
  this->ReplacePlaceholders(words);
  // Appended after the replacement, so this text is not scanned for placeholders.
  this->FullDocumentation +=
    "\n"
    "Where PLIMO_LIBRARY_ARCHITECTURE names the platform's multiarch "
    "folder, <prefix>/lib/<arch> is searched before each <prefix>/lib.\n"
    "If the library found is a framework, then VAR will be set to the full "
    "path to the framework <fullPath>/A.framework. When a full path to a "
    "framework is used as a library, Plimo will use a -framework A, and a "
    "-F<fullPath> to link the framework to the target. ";
}
