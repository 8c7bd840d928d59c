/*
 * Settles on a native build command line, stores it in the driver's configuration under
 * "MakeCommand" and supplies the "build" handler that will run it. A script's own
 * VARDO_BUILD_COMMAND is taken as it is; otherwise GenerateMakeCommand() asks a generator for the
 * line. InitializeHandler() keeps the handler in BuildStep, and InitialPass() reads the error and
 * warning totals from it once the base's pass is over. Failures are reported through SetError()
 * with a null or false result.
 */
#include "Vardo/plVardoBuildCommand.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoBuildHandler.h"

// The slots start after the base's KeywordLast, so the base's own entries stay intact. A new
// keyword needs an enum value before KeywordBuildLast and an entry here; KeywordCount then follows
// from the enum.
plVardoBuildCommand::plVardoBuildCommand()
{
  this->KeywordTable[KeywordNumberErrors] = "NUMBER_ERRORS";
  this->KeywordTable[KeywordNumberWarnings] = "NUMBER_WARNINGS";
  this->KeywordTable[KeywordTarget] = "TARGET";
  this->KeywordTable[KeywordConfiguration] = "CONFIGURATION";
  this->KeywordTable[KeywordFlags] = "FLAGS";
  this->KeywordTable[KeywordProjectName] = "PROJECT_NAME";
  this->KeywordCount = KeywordBuildLast;
}

// Defined here because the header only forward-declares plGlobalGenerator, and unique_ptr needs
// the complete type to delete it.
plVardoBuildCommand::~plVardoBuildCommand() = default;

const char* plVardoBuildCommand::GetFullDocumentation()
{
  return "  vardo_build([BUILD build_dir] [TARGET target] [RETURN_VALUE res]\n"
         "              [APPEND][NUMBER_ERRORS val] [NUMBER_WARNINGS val])\n"
         "Builds the given build directory and stores results in Build.xml. "
         "If no BUILD is given, the VARDO_BINARY_DIRECTORY variable is used.\n"
         "The TARGET variable can be used to specify a build target.  If none "
         "is specified, the \"all\" target will be built.\n"
         "The RETURN_VALUE option specifies a variable in which to store the "
         "return value of the native build tool. The NUMBER_ERRORS and "
         "NUMBER_WARNINGS options specify variables in which to store the "
         "number of build errors and warnings detected.\n"
         "The APPEND option marks results for append to those previously "
         "submitted to a dashboard server since the last vardo_start.  "
         "Append semantics are defined by the dashboard server in use.";
}

bool plVardoBuildCommand::InitialPass(std::vector<std::string> const& args,
                                      plExecutionStatus& status)
{
  bool ret = this->plVardoHandlerCommand::InitialPass(args, status);
  // BuildStep is set before the make command is settled, so a failure at that later point still
  // gets past this test and the totals are stored.
  if (!this->BuildStep) {
    return ret;
  }
  const char* errors = this->Value(KeywordNumberErrors);
  // A missing or empty variable name stores nothing; it is not an error.
  if (errors && *errors) {
    this->Makefile->AddDefinition(
      errors, std::to_string(this->BuildStep->GetErrorTotal()).c_str());
  }
  const char* warnings = this->Value(KeywordNumberWarnings);
  if (warnings && *warnings) {
    this->Makefile->AddDefinition(
      warnings, std::to_string(this->BuildStep->GetWarningTotal()).c_str());
  }
  return ret;
}

plVardoGenericHandler* plVardoBuildCommand::InitializeHandler()
{
  plVardoGenericHandler* handler =
    this->Driver->GetInitializedHandler("build");
  if (!handler) {
    this->SetError("internal Vardo error. Cannot instantiate build handler");
    return nullptr;
  }
  // The cast is unchecked: it relies on the driver registering a plVardoBuildHandler under
  // "build".
  this->BuildStep = static_cast<plVardoBuildHandler*>(handler);

  const char* command = this->Makefile->GetDefinition("VARDO_BUILD_COMMAND");
  // A given command wins outright: PROJECT_NAME, CONFIGURATION, FLAGS and TARGET are not looked at
  // in this branch.
  if (command && *command) {
    this->Driver->SetVardoConfiguration("MakeCommand", command);
  } else {
    const char* generator =
      this->Makefile->GetDefinition("VARDO_PLIMO_GENERATOR");
    const char* project =
      this->ValueOrDefinition(KeywordProjectName, "VARDO_PROJECT_NAME");
    if (!generator || !*generator || !project || !*project) {
      this->SetError(
        "has no project to build. If this is a \"built with Plimo\" project, "
        "verify that VARDO_PLIMO_GENERATOR and VARDO_PROJECT_NAME are set.\n"
        "VARDO_PROJECT_NAME is usually set in VardoConfig.plimo. Verify that "
        "VardoConfig.plimo exists, or VARDO_PROJECT_NAME is set in the "
        "script, or PROJECT_NAME is passed as an argument to vardo_build.\n"
        "Alternatively, set VARDO_BUILD_COMMAND to build the project with a "
        "custom command line.");
      return nullptr;
    }
    std::string line;
    // GenerateMakeCommand() has already called SetError(), so no second message is set here.
    if (!this->GenerateMakeCommand(generator, project, line)) {
      return nullptr;
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "SetMakeCommand:" << line << "\n");
    this->Driver->SetVardoConfiguration("MakeCommand", line.c_str());
  }

  // Without the variable the key is left untouched, so a value already in the configuration stays
  // in force.
  if (const char* launchers =
        this->Makefile->GetDefinition("VARDO_USE_LAUNCHERS")) {
    this->Driver->SetVardoConfiguration("UseLaunchers", launchers);
  }
  return handler;
}

bool plVardoBuildCommand::GenerateMakeCommand(const char* generator,
                                              const char* project,
                                              std::string& line)
{
  std::string config;
  if (const char* value = this->ValueOrDefinition(
        KeywordConfiguration, "VARDO_BUILD_CONFIGURATION")) {
    config = value;
  }
  // The script's value comes first, then the driver's type, and "Debug" further down if both are
  // empty.
  if (config.empty()) {
    config = this->Driver->GetConfigType();
  }
  const char* flags =
    this->ValueOrDefinition(KeywordFlags, "VARDO_BUILD_FLAGS");
  const char* target =
    this->ValueOrDefinition(KeywordTarget, "VARDO_BUILD_TARGET");

  // Held in a member, so a repeated call frees the previous generator and the last one lives as
  // long as the command.
  this->OwnedGenerator.reset(
    this->Makefile->GetPlimoInstance()->CreateGlobalGenerator(generator));
  if (!this->OwnedGenerator) {
    this->SetError(
      (std::string("could not create generator named \"") + generator + "\"")
        .c_str());
    return false;
  }
  // Has to run before PLIMO_MAKE_PROGRAM is read, since the search is what sets it.
  this->OwnedGenerator->FindMakeProgram(this->Makefile);
  // The search leaves a NOTFOUND value when it found nothing.
  const char* make = this->Makefile->GetDefinition("PLIMO_MAKE_PROGRAM");
  if (!make || plSystemTools::IsOff(make)) {
    this->SetError((std::string("could not find a make program for "
                                "generator \"") +
                    generator + "\"")
                     .c_str());
    return false;
  }
  if (config.empty()) {
    config = "Debug";
  }
  // Written on success only; flags and target are passed on as found, null included.
  line = this->OwnedGenerator->GenerateBuildCommand(
    make, project, flags, target, config.c_str(), true, false);
  return true;
}
