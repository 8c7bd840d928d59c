#include "Vardo/plVardoConfigureCommand.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardo.h"

#include "ostra/SystemTools.h"

#include <memory>

plVardoConfigureCommand::plVardoConfigureCommand()
{
  this->KeywordTable[KeywordOptions] = "OPTIONS";
  this->KeywordCount = KeywordConfigureLast;
}

const char* plVardoConfigureCommand::GetFullDocumentation()
{
  return "  vardo_configure([BUILD build_dir] [SOURCE source_dir] [APPEND]\n"
         "                  [OPTIONS options] [RETURN_VALUE res])\n"
         "Configures the given build directory and stores results in "
         "Configure.xml. If no BUILD is given, the VARDO_BINARY_DIRECTORY "
         "variable is used. If no SOURCE is given, the VARDO_SOURCE_DIRECTORY "
         "variable is used. The OPTIONS argument specifies command line "
         "arguments to pass to the configuration tool. The RETURN_VALUE "
         "option specifies a variable in which to store the return value of "
         "the native build tool.\n"
         "The APPEND option marks results for append to those previously "
         "submitted to a dashboard server since the last vardo_start.  "
         "Append semantics are defined by the dashboard server in use.";
}

plVardoGenericHandler* plVardoConfigureCommand::InitializeHandler()
{
  std::vector<std::string> options;
  if (const char* value = this->Value(KeywordOptions)) {
    plSystemTools::ExpandListArgument(value, options);
  }
  std::string build =
    this->DirectoryFrom(KeywordBuild, "VARDO_BINARY_DIRECTORY");
  std::string source =
    this->DirectoryFrom(KeywordSource, "VARDO_SOURCE_DIRECTORY");
  this->Driver->SetVardoConfiguration("BuildDirectory", build.c_str());
  this->Driver->SetVardoConfiguration("SourceDirectory", source.c_str());
  if (build.empty()) {
    this->SetError("Build directory not specified. Either use BUILD "
                   "argument to VARDO_CONFIGURE command or set "
                   "VARDO_BINARY_DIRECTORY variable");
    return nullptr;
  }

  const char* command =
    this->Makefile->GetDefinition("VARDO_CONFIGURE_COMMAND");
  const char* generator =
    this->Makefile->GetDefinition("VARDO_PLIMO_GENERATOR");
  if (command && *command) {
    this->Driver->SetVardoConfiguration("ConfigureCommand", command);
  } else if (generator && *generator) {
    std::string line;
    if (!this->GenerateConfigureCommand(generator, options, line)) {
      return nullptr;
    }
    this->Driver->SetVardoConfiguration("ConfigureCommand", line.c_str());
  } else {
    this->SetError("Configure command is not specified. If this is a "
                   "\"built with Plimo\" project, set VARDO_PLIMO_GENERATOR. "
                   "If not, set VARDO_CONFIGURE_COMMAND.");
    return nullptr;
  }

  plVardoGenericHandler* handler =
    this->Driver->GetInitializedHandler("configure");
  if (!handler) {
    this->SetError(
      "internal Vardo error. Cannot instantiate configure handler");
  }
  return handler;
}

bool plVardoConfigureCommand::GenerateConfigureCommand(
  const std::string& generator, const std::vector<std::string>& options,
  std::string& line)
{
  std::string source =
    this->Driver->GetVardoConfiguration("SourceDirectory");
  if (source.empty()) {
    this->SetError("Source directory not specified. Either use SOURCE "
                   "argument to VARDO_CONFIGURE command or set "
                   "VARDO_SOURCE_DIRECTORY variable");
    return false;
  }
  std::string lists = source + "/PlimoLists.txt";
  if (!plsys::SystemTools::FileExists(lists.c_str())) {
    this->SetError(
      ("PlimoLists.txt file does not exist [" + lists + "]").c_str());
    return false;
  }
  bool multiConfig = false;
  std::unique_ptr<plGlobalGenerator> gg(
    this->Makefile->GetPlimoInstance()->CreateGlobalGenerator(
      generator.c_str()));
  if (gg) {
    multiConfig = gg->IsMultiConfig();
  }

  line = "\"" + this->Driver->GetPlimoSelf() + "\"";
  bool buildTypeSet = false;
  for (const std::string& option : options) {
    line += " \"" + option + "\"";
    if (option.find("PLIMO_BUILD_TYPE=") != std::string::npos ||
        option.find("PLIMO_BUILD_TYPE:STRING=") != std::string::npos) {
      buildTypeSet = true;
    }
  }
  const std::string& configType = this->Driver->GetConfigType();
  if (!multiConfig && !buildTypeSet && !configType.empty()) {
    line += " \"-DPLIMO_BUILD_TYPE:STRING=" + configType + "\"";
  }
  line += " \"-G" + generator + "\" \"" + source + "\"";
  return true;
}
