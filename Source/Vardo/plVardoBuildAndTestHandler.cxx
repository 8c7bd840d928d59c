/*
 * Configures a project, builds its targets and optionally runs one test command, all inside this
 * process and under one shared time limit. ProcessCommandLineArguments fills the settings, then
 * ProcessHandler calls RunPlimoAndTest, which passes through RunPlimo, the build loop and
 * RunTestCommand and stops at the first failure. The steps write to one stream, whose text ends up
 * in CapturedOutput. Zero means success and 1 failure.
 */
#include "Vardo/plVardoBuildAndTestHandler.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoTestHandler.h"

#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <cstdlib>
#include <cstring>

namespace {

// The last argument is the string registered with the callback; it has to stay alive for as long
// as the callback is set.
void PlimoMessageCallback(const char* m, const char*, bool&, void* s)
{
  std::string* out = static_cast<std::string*>(s);
  *out += m;
  *out += "\n";
}

void PlimoProgressCallback(const char* msg, float, void* s)
{
  std::string* out = static_cast<std::string*>(s);
  *out += msg;
  *out += "\n";
}

void PlimoStdoutCallback(const char* m, int length, void* s)
{
  std::string* out = static_cast<std::string*>(s);
  // The text comes with a length and may stop in the middle of a line, so it is added by count and
  // without a line end.
  out->append(m, static_cast<size_t>(length));
}

// Removes the process-wide callbacks on every return of a run.
class plSetupOutputCaptureCleanup
{
public:
  ~plSetupOutputCaptureCleanup()
  {
    plSystemTools::SetErrorCallback(nullptr, nullptr);
    plSystemTools::SetStdoutCallback(nullptr, nullptr);
  }
};

} // namespace

plVardoBuildAndTestHandler::plVardoBuildAndTestHandler()
  : RunConfigureTwice(false)
  , SkipClean(false)
  , SkipConfigure(false)
  , TimeLimit(0)
{
}

bool plVardoBuildAndTestHandler::IsA(const char* type)
{
  return (type && strcmp(type, "plVardoBuildAndTestHandler") == 0) ||
    this->plObject::IsA(type);
}

void plVardoBuildAndTestHandler::Initialize()
{
  // Targets are appended one by one while arguments are read, so without this a second use would
  // build the earlier targets too.
  this->BuildTargetNames.clear();
  this->plVardoGenericHandler::Initialize();
}

int plVardoBuildAndTestHandler::ProcessHandler()
{
  this->CapturedOutput.clear();
  // Reset on both sides of the run, so that earlier errors do not count against it and its own
  // errors do not linger for the caller.
  plSystemTools::ResetErrorFlags();
  int ret = this->RunPlimoAndTest(&this->CapturedOutput);
  plSystemTools::ResetErrorFlags();
  return ret;
}

// Runs the configure step in process and returns 0, or 1 after the first failing run. On failure
// it goes back to cwd and delivers the text itself, to outstring or else to the log, as the caller
// simply returns. On success the text only joins out.
int plVardoBuildAndTestHandler::RunPlimo(std::string* outstring,
                                         std::ostringstream& out,
                                         std::string& plimoOutString,
                                         std::string& cwd, plimo* cm)
{
  std::vector<std::string> args;
  // The first entry stands for the program name, as in argv.
  args.push_back(this->Driver->GetPlimoSelf());
  args.push_back(this->ProjectSourceDir);
  if (!this->GeneratorName.empty()) {
    args.push_back("-G" + this->GeneratorName);
  }
  const std::string& config = this->Driver->GetConfigType();
  if (!config.empty()) {
    args.push_back("-DPLIMO_BUILD_TYPE:STRING=" + config);
  }
  args.insert(args.end(), this->ConfigureOptions.begin(),
              this->ConfigureOptions.end());

  // The second pass repeats the same arguments on the same plimo object, and a failure in the
  // first pass prevents it.
  for (int run = 0; run < (this->RunConfigureTwice ? 2 : 1); ++run) {
    if (cm->Run(args) != 0) {
      out << "Error: plimo execution failed\n";
      out << plimoOutString << "\n";
      plsys::SystemTools::ChangeDirectory(cwd.c_str());
      if (outstring) {
        *outstring = out.str();
      } else {
        plVardoLog(this->Driver, ERROR_MESSAGE, out.str() << std::endl);
      }
      return 1;
    }
  }
  out << "======== Plimo output     ======\n";
  out << plimoOutString;
  out << "======== End Plimo output ======\n";
  return 0;
}

// Works out what is left of the limit that all steps share. With a limit of 60 and 45 seconds
// gone, remaining is 15; at 60 seconds it returns false and puts a message in output. True with
// remaining at 0 means that no limit is set, so a spent limit is never reported that way.
bool plVardoBuildAndTestHandler::TimeLeft(double startTime,
                                          double& remaining,
                                          std::string* output)
{
  remaining = 0;
  if (this->TimeLimit <= 0) {
    return true;
  }
  remaining = this->TimeLimit - (plsys::SystemTools::GetTime() - startTime);
  if (remaining <= 0) {
    if (output) {
      *output = "--build-and-test timeout exceeded. ";
    }
    return false;
  }
  return true;
}

int plVardoBuildAndTestHandler::RunPlimoAndTest(std::string* outstring)
{
  std::string plimoOutString;
  plSystemTools::SetErrorCallback(PlimoMessageCallback, &plimoOutString);
  plSystemTools::SetStdoutCallback(PlimoStdoutCallback, &plimoOutString);
  // Declared after plimoOutString and therefore destroyed before it: the callbacks are gone by the
  // time the string they write to is freed. The cast to void only marks the object as used.
  plSetupOutputCaptureCleanup cleanup;
  static_cast<void>(cleanup);
  std::ostringstream out;

  if (this->GeneratorName.empty() || this->MakeProgram.empty()) {
    if (outstring) {
      *outstring = "--build-and-test requires that both the generator and "
                   "makeprogram be provided using the --build-generator "
                   "and --build-makeprogram command line options. ";
    }
    return 1;
  }

  // Takes the configuration from where the sample program is found, unless one is already set.
  // This must come before RunPlimo and the build loop, which both read GetConfigType.
  if (this->Driver->GetConfigType().empty() &&
      !this->ConfigSamplePath.empty()) {
    std::string fullPath;
    std::string resultingConfig;
    std::vector<std::string> extraPaths;
    std::vector<std::string> failed;
    fullPath = plVardoTestHandler::FindExecutable(
      this->Driver, this->ConfigSamplePath.c_str(), resultingConfig,
      extraPaths, failed);
    if (!fullPath.empty() && !resultingConfig.empty()) {
      this->Driver->SetConfigType(resultingConfig.c_str());
    }
    out << "Using config sample with results: " << fullPath << " and "
        << resultingConfig << std::endl;
  }

  // Taken once, before configuring, so the time spent there also reduces what builds and test may
  // use.
  double startTime = plsys::SystemTools::GetTime();
  // Remembered before the directory changes, for the failure paths in RunPlimo and RunTestCommand
  // that return to it.
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  out << "Internal plimo changing into directory: " << this->ProjectBinaryDir
      << std::endl;
  if (!plsys::SystemTools::FileIsDirectory(this->ProjectBinaryDir.c_str())) {
    // The result is not read here; a directory that could not be made shows up when changing into
    // it fails.
    plsys::SystemTools::MakeDirectory(this->ProjectBinaryDir.c_str());
  }
  if (plsys::SystemTools::ChangeDirectory(this->ProjectBinaryDir.c_str()) !=
      0) {
    if (outstring) {
      *outstring = out.str() + "Cannot change into the binary directory: " +
        this->ProjectBinaryDir + "\n";
    }
    return 1;
  }

  plimo cm;
  cm.SetProgressCallback(PlimoProgressCallback, &plimoOutString);
  plGlobalGenerator* gen = cm.CreateGlobalGenerator(this->GeneratorName.c_str());
  // Without a configure step the build depends on this generator alone, so a null one ends the
  // run. When configuring, RunPlimo passes the same name with -G.
  if (!gen && this->SkipConfigure) {
    if (outstring) {
      *outstring = out.str() + "Could not create generator named \"" +
        this->GeneratorName + "\"\n";
    }
    return 1;
  }
  cm.SetGlobalGenerator(gen);

  if (!this->SkipConfigure &&
      this->RunPlimo(outstring, out, plimoOutString, cwd, &cm) != 0) {
    return 1;
  }

  if (this->BuildTargetNames.empty()) {
    // One empty name makes the loop below run once; with an empty list nothing would be built.
    this->BuildTargetNames.emplace_back();
  }
  for (const std::string& tar : this->BuildTargetNames) {
    double remaining;
    // Worked out anew for each target: with a limit of 100 and 70 seconds used by then, the next
    // build gets 30.
    if (!this->TimeLeft(startTime, remaining, outstring)) {
      return 1;
    }
    std::string config = this->Driver->GetConfigType();
    if (config.empty()) {
      // A fallback for this build call only; the driver's configuration type stays empty.
      config = "Debug";
    }
    std::string output;
    int retVal = cm.GetGlobalGenerator()->Build(
      this->ProjectSourceDir.c_str(), this->ProjectBinaryDir.c_str(),
      this->ProjectName.c_str(), tar.c_str(), &output,
      this->MakeProgram.c_str(), config.c_str(), !this->SkipClean, false,
      remaining);
    out << output;
    if (retVal != 0) {
      if (outstring) {
        *outstring = out.str();
      }
      return 1;
    }
  }
  // This is the final text when there is no test command; otherwise RunTestCommand replaces it
  // with the same stream grown longer.
  if (outstring) {
    *outstring = out.str();
  }
  if (this->TestCommandName.empty()) {
    return 0;
  }
  return this->RunTestCommand(outstring, out, cwd, startTime);
}

// Finds the test program, runs it in TestRunDirectory if one is given, and returns 0 only when it
// ends normally with exit code 0. A missing program is reported with the places that were tried.
int plVardoBuildAndTestHandler::RunTestCommand(std::string* outstring,
                                               std::ostringstream& out,
                                               const std::string& cwd,
                                               double startTime)
{
  std::vector<std::string> extraPaths;
  if (!this->TestExecutableDirectory.empty()) {
    // The full candidate path is added, not just the directory: /b/bin and t1 give /b/bin/t1.
    extraPaths.push_back(this->TestExecutableDirectory + "/" +
                         this->TestCommandName);
  }
  std::vector<std::string> failed;
  std::string resultingConfig;
  std::string fullPath = plVardoTestHandler::FindExecutable(
    this->Driver, this->TestCommandName.c_str(), resultingConfig, extraPaths,
    failed);
  if (!plsys::SystemTools::FileExists(fullPath.c_str())) {
    out << "Could not find path to executable, perhaps it was not built: "
        << this->TestCommandName << "\n";
    out << "tried to find it in these places:\n";
    out << fullPath << "\n";
    for (const std::string& f : failed) {
      out << f << "\n";
    }
    if (outstring) {
      *outstring = out.str();
    } else {
      plVardoLog(this->Driver, ERROR_MESSAGE, out.str());
    }
    plsys::SystemTools::ChangeDirectory(cwd.c_str());
    return 1;
  }

  // Holds pointers into fullPath and TestCommandArguments, so neither may change until RunTest
  // returns. The null entry marks the end of the list.
  std::vector<const char*> testCommand;
  testCommand.push_back(fullPath.c_str());
  for (const std::string& a : this->TestCommandArguments) {
    testCommand.push_back(a.c_str());
  }
  testCommand.push_back(nullptr);
  if (!this->TestRunDirectory.empty()) {
    out << "Run test in directory: " << this->TestRunDirectory << "\n";
    plsys::SystemTools::ChangeDirectory(this->TestRunDirectory.c_str());
  }
  out << "Running test command: \"" << fullPath << "\"";
  for (const std::string& a : this->TestCommandArguments) {
    out << " \"" << a << "\"";
  }
  out << "\n";

  double remaining;
  if (!this->TimeLeft(startTime, remaining, outstring)) {
    return 1;
  }
  std::string output;
  int retval = 0;
  int runTestRes = this->Driver->RunTest(testCommand, &output, &retval,
                                         nullptr, remaining, nullptr);
  int result = 0;
  // Both parts are needed: a test that was killed or crashed may leave retval at its initial 0,
  // and only the process state shows that failure.
  if (runTestRes != plsysProcess_State_Exited || retval != 0) {
    out << "Test command failed: " << testCommand[0] << "\n";
    result = 1;
  }
  out << output;
  if (outstring) {
    *outstring = out.str();
  } else {
    plVardoLog(this->Driver, OUTPUT, out.str() << std::endl);
  }
  return result;
}

// Handles the option at idx and moves idx onto the last value it reads with next. It returns 0
// only when --build-and-test lacks its two directories; an unknown option, or one missing its
// value, is passed over with 1.
int plVardoBuildAndTestHandler::ProcessCommandLineArguments(
  const std::string& currentArg, size_t& idx,
  const std::vector<std::string>& allArgs)
{
  // Compares only the beginning of the argument. No option name used below starts with another, so
  // at most one of them matches; a new name has to keep to that.
  auto is = [&currentArg](const char* name) {
    return currentArg.compare(0, strlen(name), name) == 0;
  };
  bool more = idx + 1 < allArgs.size();
  // The value after the option, moving onto it.
  auto next = [&idx, &allArgs]() -> const std::string& {
    return allArgs[++idx];
  };

  if (is("--build-and-test")) {
    // Two values must follow: with the option at index 1, the list needs at least four entries.
    if (idx + 2 >= allArgs.size()) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "--build-and-test must have source and binary dir"
                   << std::endl);
      return 0;
    }
    this->ProjectSourceDir = next();
    this->ProjectBinaryDir = next();
    plsys::SystemTools::MakeDirectory(this->ProjectBinaryDir.c_str());
    // Made absolute now because the run later changes directory, where a relative path would point
    // elsewhere.
    this->ProjectBinaryDir =
      plsys::SystemTools::CollapseFullPath(this->ProjectBinaryDir.c_str());
    this->ProjectSourceDir =
      plsys::SystemTools::CollapseFullPath(this->ProjectSourceDir.c_str());
  }
  // Pairs each option that takes one value with the member it fills; the loop further down copies
  // the value only if one follows.
  struct
  {
    const char* Name;
    std::string* Value;
  } const strings[] = {
    { "--build-run-dir", &this->TestRunDirectory },
    { "--build-exe-dir", &this->TestExecutableDirectory },
    { "--build-generator", &this->GeneratorName },
    { "--build-project", &this->ProjectName },
    { "--build-makeprogram", &this->MakeProgram },
    { "--build-config-sample", &this->ConfigSamplePath },
  };
  struct
  {
    const char* Name;
    bool* Value;
  } const flags[] = {
    { "--build-noplimo", &this->SkipConfigure },
    { "--build-two-config", &this->RunConfigureTwice },
    { "--build-noclean", &this->SkipClean },
  };
  if (is("--build-target") && more) {
    this->BuildTargetNames.push_back(next());
  }
  for (auto const& f : flags) {
    if (is(f.Name)) {
      *f.Value = true;
    }
  }
  if (is("--test-timeout") && more) {
    // Text that is not a number becomes 0, which TimeLeft treats as no limit.
    this->TimeLimit = atof(next().c_str());
  }
  for (auto const& s : strings) {
    if (is(s.Name) && more) {
      *s.Value = next();
    }
  }
  if (is("--build-options") && more) {
    ++idx;
    for (;;) {
      this->ConfigureOptions.push_back(allArgs[idx]);
      // Looks one word ahead and stops before --build-target or --test-command, so that word is
      // still read as an option. In --build-options -DA=1 -DB=2 --test-command t, two options are
      // taken and idx rests on -DB=2. Other options, such as --build-noclean, do not end the list
      // and have to come earlier.
      if (idx + 1 < allArgs.size() &&
          (allArgs[idx + 1] == "--build-target" ||
           allArgs[idx + 1] == "--test-command")) {
        break;
      }
      if (++idx >= allArgs.size()) {
        break;
      }
    }
  }
  if (is("--test-command") && more) {
    this->TestCommandName = next();
    // Everything left on the line belongs to the test, even words that look like options, so
    // --test-command has to come last.
    while (idx + 1 < allArgs.size()) {
      this->TestCommandArguments.push_back(next());
    }
  }
  return 1;
}
