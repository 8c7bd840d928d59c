/*
 * Asks the global generator for the command line that builds the project and stores it in a
 * variable. InitialPass picks one of two forms, which differ at both ends: MainSignature takes the
 * tool from PLIMO_MAKE_PROGRAM and sets an ordinary definition, while TwoArgsSignature takes the
 * tool from its second argument and writes a cache entry. Both fall back on
 * ConfigTypeFromEnvironment for the configuration, then on Release.
 */
#include "Commands/plBuildCommand.h"

#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"

#include <cstdlib>

namespace {

// The value of PLIMO_CONFIG_TYPE in the environment; null when unset.
const char* ConfigTypeFromEnvironment()
{
  // The returned text belongs to the environment and must not be freed; both callers copy it into
  // a string at once.
  return getenv("PLIMO_CONFIG_TYPE");
}

} // namespace

bool plBuildCommand::InitialPass(std::vector<std::string> const& args,
                                 plExecutionStatus&)
{
  // A keyword as the second of two words is the keyword form without a
  // value, never a build tool of that name.
  bool keyword = args.size() == 2 &&
    (args[1] == "CONFIGURATION" || args[1] == "PROJECT_NAME" ||
     args[1] == "TARGET");
  // (VAR make) takes the older form, (VAR TARGET) and (VAR) the keyword form. An empty list also
  // goes to MainSignature, which reports it.
  return args.size() == 2 && !keyword ? this->TwoArgsSignature(args)
                                      : this->MainSignature(args);
}

bool plBuildCommand::MainSignature(std::vector<std::string> const& args)
{
  if (args.empty()) {
    this->SetError("requires at least one argument naming a Plimo variable");
    return false;
  }
  std::string const& variable = args[0];
  std::string configuration;
  std::string projectName;
  std::string target;
  // Points at the string the next plain word fills; null means that a keyword has to come next.
  std::string* pending = nullptr;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Keywords win over values: in TARGET CONFIGURATION Debug the target stays empty and Debug
    // becomes the configuration.
    if (args[i] == "CONFIGURATION") {
      pending = &configuration;
    } else if (args[i] == "PROJECT_NAME") {
      pending = &projectName;
    } else if (args[i] == "TARGET") {
      pending = &target;
    } else if (pending) {
      *pending = args[i];
      // A keyword takes one word, so in TARGET a b the b is rejected as unknown.
      pending = nullptr;
    } else {
      this->SetError("unknown argument \"" + args[i] + "\"");
      return false;
    }
  }
  std::string makeProgram =
    this->Makefile->GetSafeDefinition("PLIMO_MAKE_PROGRAM");
  if (configuration.empty()) {
    const char* env = ConfigTypeFromEnvironment();
    // An empty environment value is treated like an unset one. CONFIGURATION with an empty word
    // ends up here as well.
    configuration = env && *env ? env : "Release";
  }
  if (projectName.empty()) {
    projectName = this->Makefile->GetProjectName();
  }
  // An empty target is passed as null, the same value the older form passes for the whole project.
  std::string line =
    this->Makefile->GetLocalGenerator()->GetGlobalGenerator()
      ->GenerateBuildCommand(makeProgram.c_str(), projectName.c_str(),
                             nullptr, target.empty() ? nullptr : target.c_str(),
                             configuration.c_str(), true, false);
  this->Makefile->AddDefinition(variable.c_str(), line.c_str());
  return true;
}

bool plBuildCommand::TwoArgsSignature(std::vector<std::string> const& args)
{
  // InitialPass sends exactly two words, but the method is public and reads args[1], so it checks
  // for itself.
  if (args.size() < 2) {
    this->SetError("called with less than two arguments");
    return false;
  }
  const char* define = args[0].c_str();
  // Asks whether the variable exists, not what it holds. An existing one is left untouched, though
  // the line is still generated.
  bool defined = this->Makefile->GetDefinition(define) != nullptr;
  // Here an empty PLIMO_CONFIG_TYPE counts as the configuration.
  const char* env = ConfigTypeFromEnvironment();
  std::string configuration = env ? env : "Release";
  std::string line =
    this->Makefile->GetLocalGenerator()->GetGlobalGenerator()
      ->GenerateBuildCommand(args[1].c_str(), this->Makefile->GetProjectName(),
                             nullptr, nullptr, configuration.c_str(), true,
                             false);
  if (!defined) {
    this->Makefile->AddCacheDefinition(
      define, line.c_str(),
      "Command used to build entire project from the command line.",
      plCacheManager::STRING);
  }
  return true;
}

const char* plBuildCommand::GetFullDocumentation()
{
  return "  build_command(<variable>\n"
         "                [CONFIGURATION <config>]\n"
         "                [PROJECT_NAME <projname>]\n"
         "                [TARGET <target>])\n"
         "Stores in <variable> the command line that builds the project, "
         "or the target when one is named, with the build tool of the "
         "running generator.  The configuration defaults to the "
         "environment variable PLIMO_CONFIG_TYPE, else Release; the "
         "project to the current one.\n"
         "  build_command(<cachevariable> <makecommand>)\n"
         "This older form, deprecated, stores the command line that builds "
         "the whole project with <makecommand> in a cache entry, unless the "
         "variable is already defined.";
}
