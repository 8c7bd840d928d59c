#include "Commands/plLoadCommandCommand.h"

#include "Driver/plDynamicLoader.h"
#include "Commands/plLoadedCommand.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <memory>

bool plLoadCommandCommand::InitialPass(std::vector<std::string> const& args,
                                       plExecutionStatus&)
{
  if (args.empty()) {
    return true;
  }
  std::string const& name = args[0];
  std::string reportName = "PLIMO_LOADED_COMMAND_" + name;
  this->Makefile->RemoveDefinition(reportName.c_str());

  // A missing prefix or suffix is reported, and the search goes on
  // without it.
  std::string moduleName =
    this->Makefile->GetRequiredDefinition("PLIMO_SHARED_MODULE_PREFIX");
  moduleName += "pl" + name;
  moduleName +=
    this->Makefile->GetRequiredDefinition("PLIMO_SHARED_MODULE_SUFFIX");
  std::string fullPath = this->FindModule(moduleName, args);
  if (fullPath.empty()) {
    this->SetError("Attempt to load command failed from file \"" +
                   moduleName + "\"");
    return false;
  }

  plsys::DynamicLoader::LibraryHandle lib =
    plDynamicLoader::OpenLibrary(fullPath.c_str());
  if (!lib) {
    std::string err = "Attempt to load the library " + fullPath + " failed.";
    if (const char* error = plsys::DynamicLoader::LastError()) {
      err += " Additional error info is:\n";
      err += error;
    }
    this->SetError(err);
    return false;
  }
  this->Makefile->AddDefinition(reportName.c_str(), fullPath.c_str());

  std::string initName = name + "Init";
  plsys::DynamicLoader::SymbolPointer init =
    plsys::DynamicLoader::GetSymbolAddress(lib, initName.c_str());
  if (!init) {
    initName = "_" + initName;
    init = plsys::DynamicLoader::GetSymbolAddress(lib, initName.c_str());
  }
  if (!init) {
    this->SetError("Attempt to load command failed. No init function found.");
    return false;
  }

  std::unique_ptr<plLoadedCommand> command(new plLoadedCommand);
  reinterpret_cast<plLoadedCommandInitFunction>(init)(command->GetRecord());
  // The driver keys commands by name; a module that names none cannot be
  // registered.
  if (!command->GetName()) {
    this->SetError("Attempt to load command failed. The init function "
                   "gave the command no name.");
    return false;
  }
  this->Makefile->AddCommand(command.release());
  return true;
}

// The module file is searched in the project's locations first and only
// then along PLIMO_FILE_PATH and PATH, so that the environment cannot put
// another library in place of the one the project named.
std::string plLoadCommandCommand::FindModule(
  std::string const& moduleName, std::vector<std::string> const& args) const
{
  std::vector<std::string> search;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string location = args[i];
    plSystemTools::ExpandRegistryValues(location);
    plSystemTools::GlobDirs(location.c_str(), search);
  }
  std::vector<std::string> system;
  plsys::SystemTools::GetPath(system, "PLIMO_FILE_PATH");
  plsys::SystemTools::GetPath(system);
  search.insert(search.end(), system.begin(), system.end());
  return plsys::SystemTools::FindFile(moduleName.c_str(), search, true);
}

const char* plLoadCommandCommand::GetFullDocumentation()
{
  return "  load_command(COMMAND_NAME <loc1> [loc2 ...])\n"
         "Loads the command COMMAND_NAME from the plug-in module named by "
         "PLIMO_SHARED_MODULE_PREFIX, \"pl\", COMMAND_NAME and "
         "PLIMO_SHARED_MODULE_SUFFIX.  The module is searched in the given "
         "locations, each of which may hold \"/*\" for every subdirectory, "
         "and then in the directories of the PLIMO_FILE_PATH and PATH "
         "environment variables.  Once the module is opened, the variable "
         "PLIMO_LOADED_COMMAND_<COMMAND_NAME> holds its full path; then its "
         "function COMMAND_NAMEInit is called and the command it describes "
         "can be used in every directory from then on.";
}
