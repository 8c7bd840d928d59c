/*
 * Runs dashboard scripts, either inside this process in a new interpreter or in a child vardo
 * process. ProcessHandler goes through the queued scripts, and RunConfigurationScript picks
 * ReadInScript or ExecuteScript for each, then may go on to RunCurrentScript. ReadInScript has
 * CreatePlimo build the interpreter, whose Makefile carries variables between the script and this
 * handler. ScriptStartTime has to be set before a script is read, because both the elapsed and the
 * remaining time are counted from it.
 */
#include "Vardo/plVardoScriptHandler.h"

#include "Documentation/plDocumentationEntry.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoBuildCommand.h"
#include "Vardo/plVardoConfigureCommand.h"
#include "Vardo/plVardoCoverageCommand.h"
#include "Vardo/plVardoEmptyBinaryDirectoryCommand.h"
#include "Vardo/plVardoMemCheckCommand.h"
#include "Vardo/plVardoReadCustomFilesCommand.h"
#include "Vardo/plVardoRunScriptCommand.h"
#include "Vardo/plVardoScriptFunctionBlocker.h"
#include "Vardo/plVardoSleepCommand.h"
#include "Vardo/plVardoStartCommand.h"
#include "Vardo/plVardoSubmitCommand.h"
#include "Vardo/plVardoTestCommand.h"
#include "Vardo/plVardoUpdateCommand.h"

#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The argument with the value of a password overwrite hidden.
std::string ShownArgument(const char* previous, const char* arg)
{
  // Only the part before the '=' is searched: after "--overwrite", "SomePassword=x" is shown as
  // "SomePassword=******". An argument without '=' or one following another option is shown
  // unchanged.
  std::string a = arg;
  size_t eq = a.find('=');
  if (previous && strcmp(previous, "--overwrite") == 0 &&
      eq != std::string::npos &&
      a.substr(0, eq).find("Password") != std::string::npos) {
    return a.substr(0, eq + 1) + "******";
  }
  return a;
}

// A status message of a script becomes a "-- " line, shown as the driver's
// plain output is whatever the verbosity.
void StatusCallback(const char* msg, float progress, void* driver)
{
  // A negative progress marks a plain status message; real progress values are dropped. The driver
  // pointer is the one CreatePlimo registered with this callback.
  if (progress < 0) {
    plVardoLog(static_cast<plVardo*>(driver), OTHER,
               "-- " << msg << std::endl);
  }
}

} // namespace

plVardoScriptHandler::plVardoScriptHandler()
  : Makefile(nullptr)
{
  this->ResetSettings();
}

plVardoScriptHandler::~plVardoScriptHandler()
{
  // Done explicitly, so the interpreter goes in the order DeleteInterpreter sets rather than in
  // the order of the members.
  this->DeleteInterpreter();
}

// The queued scripts and their scopes are not touched here, only the settings of a run.
void plVardoScriptHandler::ResetSettings()
{
  this->Backup = false;
  this->EmptyBinDir = false;
  this->EmptyBinDirOnce = false;
  for (std::string* s :
       { &this->SourceDir, &this->BinaryDir, &this->BackupSourceDir,
         &this->BackupBinaryDir, &this->VardoRoot, &this->CVSCheckOut,
         &this->VardoCmd, &this->UpdateCmd, &this->VardoEnv,
         &this->InitialCache, &this->PlimoCmd, &this->PlimoOutFile }) {
    s->clear();
  }
  this->ExtraUpdates.clear();
  this->MinimumInterval = 20 * 60;
  this->ContinuousDuration = -1;
  this->ScriptStartTime = 0;
}

void plVardoScriptHandler::DeleteInterpreter()
{
  // Taken down in reverse order of creation: Makefile came from the local generator, that from the
  // global one, which in turn was given the Plimo instance. Makefile is a plain pointer, so it has
  // to be nulled or later null tests would pass on a dead object.
  this->Makefile = nullptr;
  this->LocalGenerator.reset();
  this->GlobalGenerator.reset();
  this->Plimo.reset();
}

void plVardoScriptHandler::Initialize()
{
  this->plVardoGenericHandler::Initialize();
  this->ResetSettings();
  this->DeleteInterpreter();
}

void plVardoScriptHandler::AddConfigurationScript(const char* script,
                                                  bool pscope)
{
  // The two lists are parallel and ProcessHandler indexes both with one counter, so they must grow
  // together. The script name must not be null, as it is made into a string.
  this->ConfigurationScripts.push_back(script);
  this->ScriptProcessScope.push_back(pscope);
}

int plVardoScriptHandler::ProcessHandler()
{
  int res = 0;
  for (size_t i = 0; i < this->ConfigurationScripts.size(); ++i) {
    // The argument after a comma is collapsed with the path.
    std::string fullScriptPath = plsys::SystemTools::CollapseFullPath(
      this->ConfigurationScripts[i].c_str());
    // Results are combined, so a failing script does not stop those after it: results 0, 2 and 0
    // combine to 2, and the caller gets -1.
    res |=
      this->RunConfigurationScript(fullScriptPath,
                                   this->ScriptProcessScope[i]);
  }
  return res ? -1 : 0;
}

int plVardoScriptHandler::RunConfigurationScript(
  const std::string& total_script_arg, bool pscope)
{
  // Restores the environment when this method returns, so one script's changes to it do not reach
  // the next.
  plSystemTools::SaveRestoreEnvironment sre;
  this->ScriptStartTime = plsys::SystemTools::GetTime();
  int result;
  if (pscope) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Reading Script: " << total_script_arg << std::endl);
    result = this->ReadInScript(total_script_arg);
  } else {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Executing Script: " << total_script_arg << std::endl);
    result = this->ExecuteScript(total_script_arg);
  }
  if (result) {
    return result;
  }
  // Makefile is null if no script was read in this process. ReadInScript turns the variable on
  // beforehand, so a script that does not want the run that follows has to turn it off.
  if (this->Makefile && this->Makefile->IsOn("VARDO_RUN_CURRENT_SCRIPT")) {
    return this->RunCurrentScript();
  }
  return 0;
}

int plVardoScriptHandler::ReadInScript(const std::string& total_script_arg)
{
  // The error flag is tested after each read below, so one left over from earlier work would make
  // a good script look failed.
  plSystemTools::ResetErrorFlags();
  // Only the first comma splits: "a.plimo,x,y" gives the script "a.plimo" and the argument "x,y".
  // Without a comma the whole text is the script.
  size_t comma = total_script_arg.find(',');
  std::string script = total_script_arg.substr(0, comma);
  std::string script_arg =
    comma == std::string::npos ? "" : total_script_arg.substr(comma + 1);
  if (!plsys::SystemTools::FileExists(script.c_str())) {
    plSystemTools::Error("Cannot find file: ", script.c_str());
    return 1;
  }

  this->CreatePlimo();
  plMakefile* mf = this->Makefile;
  mf->AddDefinition("VARDO_SCRIPT_DIRECTORY",
                    plsys::SystemTools::GetFilenamePath(script).c_str());
  mf->AddDefinition("VARDO_SCRIPT_NAME",
                    plsys::SystemTools::GetFilenameName(script).c_str());
  mf->AddDefinition("VARDO_EXECUTABLE_NAME",
                    this->Driver->GetVardoSelf().c_str());
  mf->AddDefinition("PLIMO_EXECUTABLE_NAME",
                    this->Driver->GetPlimoSelf().c_str());
  mf->AddDefinition("VARDO_RUN_CURRENT_SCRIPT", true);
  // Sets the elapsed time once up front, so it is defined before the first call of any file.
  this->UpdateElapsedTime();
  if (!script_arg.empty()) {
    mf->AddDefinition("VARDO_SCRIPT_ARG", script_arg.c_str());
  }
  // Added before any file is read, so it lies below every block.
  mf->AddFunctionBlocker(new plVardoScriptFunctionBlocker(this));

  std::string systemFile = mf->GetModulesFile("VardoScriptMode.plimo");
  // Both tests are needed, since a file can be read to its end and still have raised an error on
  // the way.
  if (!mf->ReadListFile(nullptr, systemFile.c_str()) ||
      plSystemTools::GetErrorFlag()) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Error in read:" << systemFile << std::endl);
    return 2;
  }
  if (!mf->ReadListFile(nullptr, script.c_str()) ||
      plSystemTools::GetErrorFlag()) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Error in read script: " << script << std::endl);
    // Cleared so that the script's error does not count against later work; the return value still
    // reports it.
    plSystemTools::ResetErrorFlags();
    return 2;
  }
  return 0;
}

void plVardoScriptHandler::CreatePlimo()
{
  // Each script read gets a new interpreter, so no variables carry over from the script before.
  this->DeleteInterpreter();
  this->Plimo.reset(new plimo);
  this->Plimo->AddPlimoPaths();
  this->Plimo->SetProgressCallback(StatusCallback, this->Driver);
  this->GlobalGenerator.reset(new plGlobalGenerator);
  this->GlobalGenerator->SetPlimoInstance(this->Plimo.get());
  this->LocalGenerator.reset(this->GlobalGenerator->CreateLocalGenerator());
  // Not owned: it is valid only as long as the local generator exists.
  this->Makefile = this->LocalGenerator->GetMakefile();

  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  plsys::SystemTools::ConvertToUnixSlashes(cwd);
  this->Makefile->SetStartDirectory(cwd.c_str());
  this->Makefile->AddDefinition("PLIMO_CURRENT_SOURCE_DIR", cwd.c_str());
  this->Makefile->SetStartOutputDirectory(cwd.c_str());

  this->Plimo->RemoveUnscriptableCommands();
  // Added after the removal: none of them is scriptable elsewhere.
  this->AddVardoCommand(new plVardoBuildCommand);
  this->AddVardoCommand(new plVardoConfigureCommand);
  this->AddVardoCommand(new plVardoCoverageCommand);
  this->AddVardoCommand(new plVardoEmptyBinaryDirectoryCommand);
  this->AddVardoCommand(new plVardoMemCheckCommand);
  this->AddVardoCommand(new plVardoReadCustomFilesCommand);
  this->AddVardoCommand(new plVardoRunScriptCommand);
  this->AddVardoCommand(new plVardoSleepCommand);
  this->AddVardoCommand(new plVardoStartCommand);
  this->AddVardoCommand(new plVardoSubmitCommand);
  this->AddVardoCommand(new plVardoTestCommand);
  this->AddVardoCommand(new plVardoUpdateCommand);
}

void plVardoScriptHandler::AddVardoCommand(plVardoCommand* command)
{
  // The back pointers are set before the command is handed over, as commands reach the driver and
  // this handler through them. No pointer to the command is kept here.
  command->Driver = this->Driver;
  command->ScriptHandler = this;
  this->Plimo->AddCommand(command);
}

void plVardoScriptHandler::GetCommandDocumentation(
  std::vector<plDocumentationEntry>& v) const
{
  // Before CreatePlimo has run there is no interpreter to ask, and v is left as it was.
  if (this->Plimo) {
    this->Plimo->GetCommandDocumentation(v, true, true);
  }
}

int plVardoScriptHandler::ExecuteScript(const std::string& total_script_arg)
{
  std::string vardoSelf = this->Driver->GetVardoSelf();
  // Holds bare pointers, so vardoSelf, the script argument and the driver's initial arguments must
  // stay unchanged until the last use of argv in the failure message.
  std::vector<const char*> argv;
  argv.push_back(vardoSelf.c_str());
  argv.push_back("-SR");
  argv.push_back(total_script_arg.c_str());
  const std::vector<std::string>& initArgs =
    this->Driver->GetInitialCommandLineArguments();
  // Starts at 1 to skip the program name, which argv already has. Initial arguments "vardo -V"
  // thus give the child "vardo -SR script -V".
  for (size_t i = 1; i < initArgs.size(); ++i) {
    argv.push_back(initArgs[i].c_str());
  }
  // Marks the end both for the process library and for the loop that builds the failure message.
  argv.push_back(nullptr);
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Executable for Vardo is: " << vardoSelf << "\n");

  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv.data());
  plsysProcess_SetOption(cp, plsysProcess_Option_HideWindow, 1);
  plsysProcess_Execute(cp);
  std::vector<char> out;
  std::vector<char> err;
  std::string line;
  int pipe;
  while ((pipe = plSystemTools::WaitForLine(cp, line, 100.0, out, err)) !=
         plsysProcess_Pipe_None) {
    if (pipe == plsysProcess_Pipe_Timeout) {
      // A timeout only means that no line came in that wait, so the loop goes on. Clearing the
      // line keeps the previous one from being logged again.
      line.clear();
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Output: " << line << "\n");
    if (pipe == plsysProcess_Pipe_STDERR) {
      plVardoLog(this->Driver, ERROR_MESSAGE, line << "\n");
    } else if (pipe == plsysProcess_Pipe_STDOUT) {
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT, line << "\n");
    }
  }
  // The pipes can close before the child has ended, so its state is read only after this wait.
  plsysProcess_WaitForExit(cp, nullptr);

  int result = 0;
  bool failed = false;
  int state = plsysProcess_GetState(cp);
  if (state == plsysProcess_State_Exited) {
    // A nonzero exit value is not treated as a failure to run: it is returned as it is, without
    // the message below.
    result = plsysProcess_GetExitValue(cp);
  } else if (state == plsysProcess_State_Exception) {
    result = plsysProcess_GetExitException(cp);
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "\tThere was an exception: "
                 << plsysProcess_GetExceptionString(cp) << " " << result
                 << std::endl);
    failed = true;
  } else if (state == plsysProcess_State_Expired) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "\tThere was a timeout" << std::endl);
    failed = true;
  } else if (state == plsysProcess_State_Error) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "\tError executing vardo: " << plsysProcess_GetErrorString(cp)
                                           << std::endl);
    failed = true;
  }
  // Has to come after the exception and error texts are read, since they belong to the process
  // object. The state was copied out before.
  plsysProcess_Delete(cp);
  if (failed) {
    std::ostringstream message;
    message << "Error running command: [" << state << "] ";
    for (size_t i = 0; argv[i]; ++i) {
      // The previous argument is passed along because it tells whether this one is an overwrite;
      // the first has none.
      message << ShownArgument(i ? argv[i - 1] : nullptr, argv[i]) << " ";
    }
    plVardoLog(this->Driver, ERROR_MESSAGE,
               message.str() << argv[0] << std::endl);
    return -1;
  }
  return result;
}

bool plVardoScriptHandler::RunScript(plVardo* vardo, const char* sname,
                                     bool InProcess, int* returnValue)
{
  // A handler of its own keeps the nested script apart from the caller's interpreter and settings,
  // and both end with this call.
  plVardoScriptHandler sh;
  sh.SetVardoInstance(vardo);
  sh.AddConfigurationScript(sname, InProcess);
  int res = sh.ProcessHandler();
  // The only way to learn how the script went, 0 or -1, because the method itself returns true
  // either way. Callers that do not care may pass null.
  if (returnValue) {
    *returnValue = res;
  }
  return true;
}

void plVardoScriptHandler::UpdateElapsedTime()
{
  // Makefile is set and cleared together with the generator, so this test covers it too. It lets
  // the method be called when no interpreter exists.
  if (this->LocalGenerator) {
    char timeString[20];
    // Whole seconds, cut rather than rounded: 12.9 is stored as "12".
    int itime = static_cast<int>(plsys::SystemTools::GetTime() -
                                 this->ScriptStartTime);
    snprintf(timeString, sizeof(timeString), "%i", itime);
    this->Makefile->AddDefinition("VARDO_ELAPSED_TIME", timeString);
  }
}

void plVardoScriptHandler::SleepInSeconds(unsigned int secondsToWait)
{
  // Delay takes milliseconds, so 3 becomes 3000.
  plsys::SystemTools::Delay(secondsToWait * 1000);
}

double plVardoScriptHandler::GetRemainingTimeAllowed()
{
  if (!this->Makefile) {
    // Stands for no limit, about 115 days in seconds; the same is returned when the script sets no
    // limit.
    return 1e7;
  }
  const char* timelimitS = this->Makefile->GetDefinition("VARDO_TIME_LIMIT");
  if (!timelimitS) {
    return 1e7;
  }
  double timelimit = atof(timelimitS);
  // The limit less the time since the script started: a limit of 100 after 30 seconds leaves 70.
  // The result turns negative once the limit is passed, and text that is not a number counts as a
  // limit of 0.
  return timelimit - plsys::SystemTools::GetTime() + this->ScriptStartTime;
}

bool plVardoScriptHandler::EmptyBinaryDirectory(const char* sname)
{
  // Refuses null, empty and one-character names, so "/" can never be removed.
  if (!sname || strlen(sname) < 2) {
    return false;
  }
  std::string check = std::string(sname) + "/PlimoCache.txt";
  // The cache file is the sign of a build tree. Without it nothing is deleted and the answer is
  // still true; with it, the answer is whether the removal worked.
  return !plsys::SystemTools::FileExists(check.c_str()) ||
    plsys::SystemTools::RemoveADirectory(sname);
}
