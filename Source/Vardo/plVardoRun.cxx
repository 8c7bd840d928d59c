/*
 * Carries a vardo call from its arguments to an exit code. Run walks through the arguments,
 * offering words to the option methods and then to the testing handlers, and then takes one of
 * three ways: a build and test, a script, or the dashboard steps between Initialize and Finalize.
 * ProcessTests runs the enabled parts in a fixed order and collects failures as bits in its
 * result. These steps read what parsing left in the object, such as Parts, ScriptMode and
 * NotesFiles, so parsing has to come first.
 */
#include "Vardo/plVardo.h"

#include "Driver/plDynamicLoader.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoBuildAndTestHandler.h"
#include "Vardo/plVardoGenericHandler.h"

#include "ostra/Directory.h"
#include "ostra/SystemTools.h"

namespace {

std::string ProgramBeside(const char* name)
{
  return std::string(plSystemTools::GetExecutableDirectory()) + "/" + name +
    plsys::SystemTools::GetExecutableExtension();
}

} // namespace

void plVardo::FindRunningPlimo()
{
  this->VardoSelf = ProgramBeside("vardo");
  if (!plsys::SystemTools::FileExists(this->VardoSelf.c_str())) {
    plSystemTools::Error("Vardo executable cannot be found at ",
                         this->VardoSelf.c_str());
  }
  this->PlimoSelf = ProgramBeside("plimo");
  if (!plsys::SystemTools::FileExists(this->PlimoSelf.c_str())) {
    plSystemTools::Error("Plimo executable cannot be found at ",
                         this->PlimoSelf.c_str());
  }
}

int plVardo::Run(std::vector<std::string>& args, std::string* output)
{
  this->FindRunningPlimo();
  // Copied before parsing, as the parsers get args by reference.
  this->InitialCommandLineArguments.insert(
    this->InitialCommandLineArguments.end(), args.begin(), args.end());

  bool stepsValid = true;
  bool buildAndTest = false;
  bool runScript = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (!this->HandleCommandLineArguments(i, args)) {
      // Parsing goes on after a bad word, so further errors show up in the same run.
      stepsValid = false;
    }
    this->HandleScriptArguments(i, args, runScript);

    std::string arg = args[i];
    // Taken before any ++i below. Since arg is one fixed word, at most one of the value options
    // matches, and a single step forward stays in range.
    bool hasValue = i + 1 < args.size();
    if (CheckArgument(arg, "-D", "--dashboard") && hasValue) {
      if (!this->HandleDashboardArgument(args[++i])) {
        stepsValid = false;
      }
    }
    if (CheckArgument(arg, "-T", "--test-action") && hasValue) {
      if (!this->HandleTestActionArgument(args[++i])) {
        stepsValid = false;
      }
    }
    if (CheckArgument(arg, "-M", "--test-model") && hasValue) {
      if (!this->HandleTestModelArgument(args[++i])) {
        stepsValid = false;
      }
    }
    if (CheckArgument(arg, "--extra-submit") && hasValue) {
      this->ProduceXML = true;
      this->SetTest("Submit");
      // Unlike a bad step word, a failed submission ends the run at once.
      if (!this->SubmitExtraFiles(args[++i].c_str())) {
        return 1;
      }
    }
    if (CheckArgument(arg, "--build-and-test") && hasValue) {
      buildAndTest = true;
    }
    if (CheckArgument(arg, "--schedule-random")) {
      this->ScheduleType = "Random";
    }
    for (auto& handler : this->TestingHandlers) {
      if (!handler.second->ProcessCommandLineArguments(arg, i, args)) {
        plVardoLog(this, ERROR_MESSAGE,
                   "Problem parsing command line arguments within a handler"
                     << std::endl);
        return 1;
      }
    }
  }

  // Tested before stepsValid, so a build and test runs even when a step word was bad. This way
  // needs a valid output pointer from the caller.
  if (buildAndTest) {
    this->Verbose = true;
    plVardoBuildAndTestHandler* handler =
      static_cast<plVardoBuildAndTestHandler*>(this->GetHandler("buildtest"));
    int retv = handler->ProcessHandler();
    *output = handler->GetOutput();
    plDynamicLoader::FlushCache();
    if (retv != 0) {
      plVardoLog(this, DEBUG,
                 "build and test failing returing: " << retv << std::endl);
    }
    return retv;
  }
  if (!stepsValid) {
    return 1;
  }

  int res;
  if (this->ScriptMode) {
    if (this->ExtraVerbose) {
      plVardoLog(this, OUTPUT, "* Extra verbosity turned on" << std::endl);
    }
    for (auto& handler : this->TestingHandlers) {
      handler.second->SetVerbose(this->ExtraVerbose);
      handler.second->SetSubmitIndex(this->SubmitIndex);
    }
    plVardoGenericHandler* script = this->GetHandler("script");
    // Follows the loop, so that with -V alone the script handler is verbose while the others are
    // not.
    script->SetVerbose(this->Verbose);
    res = script->ProcessHandler();
    if (res != 0) {
      plVardoLog(this, DEBUG,
                 "running script failing returning: " << res << std::endl);
    }
  } else {
    // The order matters: -V has to move up to extra verbosity before Verbose is forced on.
    this->ExtraVerbose = this->Verbose;
    this->Verbose = true;
    for (auto& handler : this->TestingHandlers) {
      handler.second->SetVerbose(this->Verbose);
      handler.second->SetSubmitIndex(this->SubmitIndex);
    }
    std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
    if (!this->Initialize(cwd.c_str(), nullptr)) {
      // Finalize still runs after this, but no step does.
      res = 12;
      plVardoLog(this, ERROR_MESSAGE,
                 "Problem initializing the dashboard." << std::endl);
    } else {
      res = this->ProcessTests();
    }
    this->Finalize();
  }
  if (res != 0) {
    plVardoLog(this, DEBUG,
               "Running a test(s) failed returning : " << res << std::endl);
  }
  return res;
}

int plVardo::RunStep(const char* name)
{
  // ProcessTests counts only a negative result as a failure.
  return this->GetHandler(name)->ProcessHandler();
}

void plVardo::FindNotesInBuildTree()
{
  std::string notesDir = this->BinaryDir + "/Testing/Notes";
  if (!plsys::SystemTools::FileIsDirectory(notesDir.c_str())) {
    return;
  }
  plsys::Directory d;
  d.Load(notesDir);
  for (unsigned long kk = 0; kk < d.GetNumberOfFiles(); ++kk) {
    std::string fullname = notesDir + "/" + d.GetFile(kk);
    // Subdirectories are left out, which also drops the "." and ".." entries.
    if (plsys::SystemTools::FileExists(fullname.c_str()) &&
        !plsys::SystemTools::FileIsDirectory(fullname.c_str())) {
      // The separator goes only between names: "a.txt" becomes "a.txt;" plus the new path.
      if (!this->NotesFiles.empty()) {
        this->NotesFiles += ";";
      }
      this->NotesFiles += fullname;
      // Must happen before ProcessTests asks for PartNotes, so the call stands ahead of that test.
      this->Parts[PartNotes].Enable();
    }
  }
}

int plVardo::ProcessTests()
{
  int res = 0;
  // With no part chosen, only the test step runs.
  bool noPartEnabled = true;
  for (const PartInfo& part : this->Parts) {
    noPartEnabled = noPartEnabled && !part.IsEnabled();
  }
  auto timeLeft = [this]() {
    // A step starts only with more than 120 left: 121 passes, 120 does not. Notes and submission
    // are not held to this, so results can still go out when time is short.
    return this->GetRemainingTimeAllowed() - 120 > 0;
  };
  auto enabled = [this](Part p) { return this->Parts[p].IsEnabled(); };

  int updateCount = 0;
  if (enabled(PartUpdate) && timeLeft()) {
    plVardoGenericHandler* uphandler = this->GetHandler("update");
    uphandler->SetPersistentOption(
      "SourceDirectory",
      this->GetVardoConfiguration("SourceDirectory").c_str());
    updateCount = uphandler->ProcessHandler();
    if (updateCount < 0) {
      res |= UPDATE_ERRORS;
    }
  }
  // A count of 0 ends a Continuous run with success; a negative one goes on, with UPDATE_ERRORS
  // already set.
  if (this->TestModel == CONTINUOUS && updateCount == 0) {
    return 0;
  }
  // A failed step adds its bit and the next ones still run, so one result can report several
  // failures.
  if (enabled(PartConfigure) && timeLeft() && this->RunStep("configure") < 0) {
    res |= CONFIGURE_ERRORS;
  }
  if (enabled(PartBuild) && timeLeft()) {
    this->UpdateVardoConfiguration();
    if (this->RunStep("build") < 0) {
      res |= BUILD_ERRORS;
    }
  }
  if ((enabled(PartTest) || noPartEnabled) && timeLeft()) {
    this->UpdateVardoConfiguration();
    if (this->RunStep("test") < 0) {
      res |= TEST_ERRORS;
    }
  }
  if (enabled(PartCoverage) && timeLeft()) {
    this->UpdateVardoConfiguration();
    if (this->RunStep("coverage") < 0) {
      res |= COVERAGE_ERRORS;
    }
  }
  if (enabled(PartMemCheck) && timeLeft()) {
    this->UpdateVardoConfiguration();
    if (this->RunStep("memcheck") < 0) {
      res |= MEMORY_ERRORS;
    }
  }
  if (!noPartEnabled) {
    this->FindNotesInBuildTree();
  }
  if (enabled(PartNotes)) {
    this->UpdateVardoConfiguration();
    // An enabled part without any file names writes no notes file.
    if (!this->NotesFiles.empty()) {
      this->GenerateNotesFile(this->NotesFiles.c_str());
    }
  }
  if (enabled(PartSubmit)) {
    this->UpdateVardoConfiguration();
    if (this->RunStep("submit") < 0) {
      res |= SUBMIT_ERRORS;
    }
  }
  if (res != 0) {
    plVardoLog(this, ERROR_MESSAGE, "Errors while running Vardo" << std::endl);
  }
  return res;
}
