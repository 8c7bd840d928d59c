/*
 * Finds the directory that holds a named header, or the header's full path when ReturnFilePath is
 * set. InitialPass parses the arguments and, unless an earlier result is kept, stores what
 * FindHeader returns. The search covers plain directories and frameworks, in an order set by the
 * framework flags, and an empty string means that nothing was found.
 */
#include "Commands/plFindPathCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"

#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

plFindPathCommand::plFindPathCommand()
  : ReturnFilePath(false)
{
  this->EnvironmentPath = "INCLUDE";
}

bool plFindPathCommand::InitialPass(std::vector<std::string> const& args,
                                    plExecutionStatus&)
{
  this->VariableDocumentation = "Path to a file.";
  this->PlimoPathName = "INCLUDE";
  if (!this->ParseArguments(args)) {
    return false;
  }
  // The cache type must agree with what the search methods return, a file or a directory.
  int type =
    this->ReturnFilePath ? plCacheManager::FILEPATH : plCacheManager::PATH;
  if (!this->KeepFoundResult(type)) {
    this->StoreResult(this->FindHeader(), type);
  }
  return true;
}

std::string plFindPathCommand::FindHeader()
{
  // The two searches are handed over as callables, so that the flags can decide which of them run
  // and in what order.
  return SearchInOrder(
    this->SearchFrameworkFirst, this->SearchFrameworkOnly,
    this->SearchFrameworkLast,
    [&]() { return this->FindFrameworkHeader(); },
    [&]() { return this->FindNormalHeader(); });
}

std::string plFindPathCommand::FindNormalHeader()
{
  // Names form the outer loop, so an earlier name wins in any directory: with a.h and b.h in /x/
  // and /y/, /y/a.h beats /x/b.h.
  for (std::string const& name : this->Names) {
    for (std::string const& dir : this->SearchPaths) {
      // Relies on the search paths ending in "/".
      std::string candidate = dir + name;
      if (plsys::SystemTools::FileExists(candidate.c_str())) {
        return this->ReturnFilePath ? candidate : dir;
      }
    }
  }
  return "";
}

std::string plFindPathCommand::FindFrameworkHeader()
{
  for (std::string const& name : this->Names) {
    for (std::string const& dir : this->SearchPaths) {
      std::string found = this->FindHeaderInFramework(name, dir);
      if (!found.empty()) {
        return found;
      }
    }
  }
  return "";
}

std::string plFindPathCommand::FindHeaderInFramework(std::string const& file,
                                                     std::string const& dir)
{
  // A/b.h names the header b.h of the framework A.
  std::string::size_type slash = file.find('/');
  // With "/L/" and "A/b.h" this tests "/L/A.framework/Headers/b.h" and returns that file or
  // "/L/A.framework". Only the first slash splits the name.
  if (slash != std::string::npos) {
    std::string framework = dir + file.substr(0, slash) + ".framework";
    std::string header = framework + "/Headers/" + file.substr(slash + 1);
    if (plsys::SystemTools::FileExists(header.c_str())) {
      return this->ReturnFilePath ? header : framework;
    }
  }
  // Otherwise any framework in the directory that holds the name.
  plsys::Glob glob;
  // The whole name is used here, including any part before a slash.
  glob.FindFiles(dir + "*.framework/Headers/" + file);
  std::vector<std::string> const& files = glob.GetFiles();
  if (files.empty()) {
    return "";
  }
  std::string found = plsys::SystemTools::CollapseFullPath(files[0].c_str());
  // Unlike the case above, the directory returned is the one holding the header, such as
  // "/L/B.framework/Headers", not the framework.
  return this->ReturnFilePath ? found
                              : plsys::SystemTools::GetFilenamePath(found);
}

void plFindPathCommand::GenerateDocumentation()
{
  this->plFindBase::GenerateDocumentation();
  // The words are matched to the members by position, so their order must follow the struct.
  DocumentationWords words = {
    "find_path",
    "PLIMO_INCLUDE_PATH",
    "PLIMO_FRAMEWORK_PATH",
    "PLIMO_SYSTEM_FRAMEWORK_PATH",
    "INCLUDE",
    "PLIMO_SYSTEM_INCLUDE_PATH",
    "directory containing the named file",
    "file in a directory",
    "include",
    "PLIMO_FIND_ROOT_PATH_MODE_INCLUDE",
  };
  this->ReplacePlaceholders(words);
  // Added just for directory results, because the text says that the path to the framework is
  // returned.
  if (!this->ReturnFilePath) {
    this->FullDocumentation +=
      "\n"
      "When searching for frameworks, if the file is specified as A/b.h, "
      "then the framework search will look for A.framework/Headers/b.h. "
      "If that is found the path will be set to the path to the framework. "
      "Plimo will convert this to the correct -F option to include the "
      "file. ";
  }
}
