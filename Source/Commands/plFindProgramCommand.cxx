/*
 * Searches for an executable and caches its full path. InitialPass parses the arguments, skips the
 * search when KeepFoundResult says so, and otherwise stores what FindProgram returns. FindProgram
 * hands a bundle search and a plain file search to SearchInOrder together with the inherited
 * bundle flags.
 */
#include "Commands/plFindProgramCommand.h"

#include "Driver/plCacheManager.h"

#include "ostra/SystemTools.h"

bool plFindProgramCommand::InitialPass(std::vector<std::string> const& args,
                                       plExecutionStatus&)
{
  this->VariableDocumentation = "Path to a program.";
  this->PlimoPathName = "PROGRAM";
  if (!this->ParseArguments(args)) {
    return false;
  }
  if (!this->KeepFoundResult(plCacheManager::FILEPATH)) {
    this->StoreResult(this->FindProgram(this->Names),
                      plCacheManager::FILEPATH);
  }
  return true;
}

std::string plFindProgramCommand::FindProgram(
  std::vector<std::string> const& names)
{
  return SearchInOrder(
    this->SearchAppBundleFirst, this->SearchAppBundleOnly,
    this->SearchAppBundleLast,
    [&]() { return this->FindAppBundle(names); },
    [&]() { return this->FindProgramInPlaces(names); });
}

std::string plFindProgramCommand::FindProgramInPlaces(
  std::vector<std::string> const& names)
{
  // Names form the outer loop, so an earlier name in a late directory beats a later name in an
  // early one: for names a, b and places /x/, /y/ the order is /x/a, /y/a, /x/b, /y/b.
  for (std::string const& name : names) {
    if (name.empty()) {
      continue;
    }
    if (name.find('/') != std::string::npos &&
        plsys::SystemTools::FileIsExecutable(name.c_str())) {
      return plsys::SystemTools::CollapseFullPath(name.c_str());
    }
    for (std::string const& dir : this->SearchPaths) {
      if (dir.empty()) {
        continue;
      }
      // Joined without a separator, so an entry of SearchPaths must end in a slash: "/opt/bin"
      // would give "/opt/bintool".
      std::string candidate = dir + name;
      if (plsys::SystemTools::FileIsExecutable(candidate.c_str())) {
        return plsys::SystemTools::CollapseFullPath(candidate.c_str());
      }
    }
  }
  return "";
}

std::string plFindProgramCommand::FindAppBundle(
  std::vector<std::string> const& names)
{
  for (std::string const& name : names) {
    std::string bundle = plsys::SystemTools::FindDirectory(
      (name + ".app").c_str(), this->SearchPaths, true);
    if (!bundle.empty()) {
      // An empty answer sends the loop on to the next name instead of ending the search.
      std::string executable = this->GetBundleExecutable(bundle);
      if (!executable.empty()) {
        return plsys::SystemTools::CollapseFullPath(executable.c_str());
      }
    }
  }
  return "";
}

std::string plFindProgramCommand::GetBundleExecutable(std::string const&)
{
  return "";
}

void plFindProgramCommand::GenerateDocumentation()
{
  this->plFindBase::GenerateDocumentation();
  DocumentationWords words = {
    "find_program",
    "PLIMO_PROGRAM_PATH",
    "PLIMO_APPBUNDLE_PATH",
    "PLIMO_SYSTEM_APPBUNDLE_PATH",
    "",
    "PLIMO_SYSTEM_PROGRAM_PATH",
    "program",
    "program",
    "[s]bin",
    "PLIMO_FIND_ROOT_PATH_MODE_PROGRAM",
  };
  this->ReplacePlaceholders(words);
}
