/*
 * Turns the command name of a test into the full path of an existing file. FindExecutable collects
 * candidate paths in order of preference through AddConfigurations, probes them one by one, and
 * turns to the program search only for a name without a directory. The lists attempted and
 * attemptedConfigs grow in step, so the index of a hit also gives its configuration.
 */
#include "Vardo/plVardoTestHandler.h"

#include "ostra/SystemTools.h"

namespace {

// Tried in this order when no configuration type was chosen.
const char* const DefaultConfigurations[] = { "Release/",    "Debug/",
                                              "MinSizeRel/", "RelWithDebInfo/",
                                              "Deployment/", "Development/" };

// Directories are ruled out because one may bear the same name as the executable being sought.
bool IsFile(const std::string& path)
{
  return plsys::SystemTools::FileExists(path.c_str()) &&
    !plsys::SystemTools::FileIsDirectory(path.c_str());
}

} // namespace

void plVardoTestHandler::AddConfigurations(
  plVardo* driver, std::vector<std::string>& attempted,
  std::vector<std::string>& attemptedConfigs, std::string filepath,
  std::string& filename)
{
  if (!filepath.empty() && filepath.back() != '/') {
    filepath += "/";
  }
  // The plain path comes first and carries an empty configuration. With path "bin", file "foo" and
  // configuration "Debug", the list becomes bin/foo, bin/Debug/foo, Debug/bin/foo.
  attempted.push_back(filepath + filename);
  attemptedConfigs.push_back("");
  const std::string& config = driver->GetConfigType();
  if (!config.empty()) {
    attempted.push_back(filepath + config + "/" + filename);
    attemptedConfigs.push_back(config);
    attempted.push_back(config + "/" + filepath + filename);
    attemptedConfigs.push_back(config);
    return;
  }
  for (const char* sub : DefaultConfigurations) {
    std::string name = sub;
    attempted.push_back(filepath + name + filename);
    // The slash was needed for the path only; the configuration is recorded without it, as
    // "Release".
    name.pop_back();
    attemptedConfigs.push_back(name);
  }
}

std::string plVardoTestHandler::FindTheExecutable(const char* exe)
{
  std::string resConfig;
  std::vector<std::string> extraPaths;
  std::vector<std::string> failedPaths;
  return FindExecutable(this->Driver, exe, resConfig, extraPaths,
                        failedPaths);
}

std::string plVardoTestHandler::FindExecutable(
  plVardo* driver, const char* testCommand, std::string& resultingConfig,
  std::vector<std::string>& extraPaths, std::vector<std::string>& failed)
{
  std::vector<std::string> attempted;
  std::vector<std::string> attemptedConfigs;
  std::string filepath = plsys::SystemTools::GetFilenamePath(testCommand);
  std::string filename = plsys::SystemTools::GetFilenameName(testCommand);
  AddConfigurations(driver, attempted, attemptedConfigs, filepath, filename);
  // An absolute path is also tried without its leading slash, so /bin/foo is then looked up as
  // bin/foo below the current directory.
  if (!filepath.empty() && filepath[0] == '/') {
    AddConfigurations(driver, attempted, attemptedConfigs, filepath.substr(1),
                      filename);
  }
  // The extra paths serve bare names only, and each brings its own file name, which replaces that
  // of the command.
  if (filepath.empty()) {
    for (const std::string& extra : extraPaths) {
      std::string name = plsys::SystemTools::GetFilenameName(extra);
      AddConfigurations(driver, attempted, attemptedConfigs,
                        plsys::SystemTools::GetFilenamePath(extra), name);
    }
  }
  const std::string ext = plsys::SystemTools::GetExecutableExtension();
  for (size_t i = 0; i < attempted.size(); ++i) {
    for (const std::string& candidate :
         { attempted[i], attempted[i] + ext }) {
      if (IsFile(candidate)) {
        resultingConfig = attemptedConfigs[i];
        return plsys::SystemTools::CollapseFullPath(candidate.c_str());
      }
      // Entries are added to what the caller passed in, and the final message prints the whole
      // list.
      failed.push_back(candidate);
    }
  }
  // Searched last, so a file found among the candidates wins over an installed program of the same
  // name. Such a program belongs to no configuration, hence the cleared result.
  if (filepath.empty()) {
    std::string path = plsys::SystemTools::FindProgram(filename.c_str());
    if (!path.empty()) {
      resultingConfig.clear();
      return path;
    }
  }
  plVardoLog(driver, HANDLER_OUTPUT,
             "Could not find executable " << testCommand << "\n"
                                          << "Looked in the following places:"
                                          << "\n");
  for (const std::string& f : failed) {
    plVardoLog(driver, HANDLER_OUTPUT, f << "\n");
  }
  return "";
}
