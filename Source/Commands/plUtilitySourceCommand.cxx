#include "Commands/plUtilitySourceCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

bool plUtilitySourceCommand::InitialPass(std::vector<std::string> const& args,
                                         plExecutionStatus&)
{
  if (args.size() < 3) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  if (this->HaveUsableValue(args[0]) || !this->SourcesExist(args)) {
    return true;
  }

  std::string utilityDir;
  const char* outputPath =
    this->Makefile->GetDefinition("EXECUTABLE_OUTPUT_PATH");
  if (outputPath && *outputPath) {
    utilityDir = outputPath;
  } else {
    utilityDir = this->Makefile->GetCurrentOutputDirectory();
    utilityDir += "/" + args[2];
  }
  std::string exePath = utilityDir + "/";
  exePath += this->Makefile->GetRequiredDefinition("PLIMO_CFG_INTDIR");
  exePath += "/" + args[1];
  exePath += this->Makefile->GetSafeDefinition("PLIMO_EXECUTABLE_SUFFIX");
  plsys::SystemTools::ReplaceString(exePath, "/./", "/");

  this->Makefile->AddCacheDefinition(args[0].c_str(), exePath.c_str(),
                                     "Path to an internal program.",
                                     plCacheManager::FILEPATH);
  plsys::SystemTools::ConvertToUnixSlashes(exePath);
  this->Makefile->AddCacheDefinition(exePath.c_str(), args[1].c_str(),
                                     "Executable to project name.",
                                     plCacheManager::INTERNAL);
  return true;
}

bool plUtilitySourceCommand::HaveUsableValue(std::string const& entry) const
{
  const char* found = this->Makefile->GetDefinition(entry.c_str());
  bool haveValue = found != nullptr;
  std::string value = found ? found : "";
  std::string intDir =
    this->Makefile->GetRequiredDefinition("PLIMO_CFG_INTDIR");
  if (this->Makefile->IsOn("PLIMO_CROSSCOMPILING")) {
    if (!haveValue) {
      std::string msg = "UTILITY_SOURCE is used in cross compiling mode for ";
      msg += entry;
      msg += ". If your intention is to run this executable, you need to "
             "preload the cache with the full path to a version of that "
             "program, which runs on this build machine.";
      plSystemTools::Message(msg.c_str(), "Warning");
    }
    return haveValue;
  }
  // A value from an older multi-configuration layout is computed again.
  return haveValue &&
    (value.find("(IntDir)") == std::string::npos || intDir == "$(IntDir)") &&
    this->Makefile->GetCacheMajorVersion() != 0 &&
    this->Makefile->GetCacheMinorVersion() != 0;
}

bool plUtilitySourceCommand::SourcesExist(
  std::vector<std::string> const& args) const
{
  std::string sourceDir = this->Makefile->GetCurrentDirectory();
  sourceDir += "/" + args[2];
  if (!plsys::SystemTools::FileExists(sourceDir.c_str())) {
    return false;
  }
  for (std::size_t i = 3; i < args.size(); ++i) {
    std::string file = sourceDir + "/" + args[i];
    if (!plsys::SystemTools::FileExists(file.c_str())) {
      return false;
    }
  }
  return true;
}

const char* plUtilitySourceCommand::GetFullDocumentation()
{
  return "  utility_source(cache_entry executable_name\n"
         "                 path_to_source [file1 file2 ...])\n"
         "When the directory path_to_source below the current source "
         "directory exists and holds the listed files, stores in the cache "
         "entry the path at which the executable executable_name of that "
         "utility will be built, below EXECUTABLE_OUTPUT_PATH when it is "
         "set or else below the same path in the binary directory.  An "
         "entry with a value from an earlier configure is kept.  When cross "
         "compiling, the cache should be preloaded with a program that runs "
         "on the build machine.";
}
