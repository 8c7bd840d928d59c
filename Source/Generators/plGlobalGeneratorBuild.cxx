// The native build tool: finding it, trial builds and builds.
#include "Generators/plGlobalGenerator.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <cstring>

// PLIMO_MAKE_PROGRAM is tested, the generator's module is run only when it is unset or off, and
// the same test then decides whether the search failed. A value set beforehand therefore skips the
// module but still passes through the path handling below.
void plGlobalGenerator::FindMakeProgram(plMakefile* mf)
{
  if (this->FindMakeProgramFile.empty()) {
    plSystemTools::Error("Generator implementation error, all generators "
                         "must specify this->FindMakeProgramFile");
  }
  if (!mf->GetDefinition("PLIMO_MAKE_PROGRAM") ||
      plSystemTools::IsOff(mf->GetDefinition("PLIMO_MAKE_PROGRAM"))) {
    std::string module =
      mf->GetModulesFile(this->FindMakeProgramFile.c_str());
    if (!module.empty()) {
      mf->ReadListFile(module.c_str());
    }
  }
  if (!mf->GetDefinition("PLIMO_MAKE_PROGRAM") ||
      plSystemTools::IsOff(mf->GetDefinition("PLIMO_MAKE_PROGRAM"))) {
    std::string e = "Plimo was unable to find a build program corresponding "
                    "to \"";
    e += this->GetName();
    e += "\".  PLIMO_MAKE_PROGRAM is not set.  You probably need to select "
         "a different build tool.";
    plSystemTools::Error(e.c_str());
    plSystemTools::SetFatalErrorFlag();
    return;
  }
  std::string makeProgram = mf->GetRequiredDefinition("PLIMO_MAKE_PROGRAM");
  // A space would split the program path in a command line, so the directory is swapped for its
  // short form where the platform has one. For example, "C:/Program Files/Tool/nmake.exe" can
  // become "C:/PROGRA~1/Tool/nmake.exe".
  if (makeProgram.find(' ') != std::string::npos) {
    // Keep the program's own name; only its directory takes the short form.
    std::string dir;
    std::string file;
    plsys::SystemTools::SplitProgramPath(makeProgram.c_str(), dir, file);
    // The second split overwrites file with the shortened name, so the original has to be kept
    // first.
    std::string saveFile = file;
    plsys::SystemTools::GetShortPath(makeProgram.c_str(), makeProgram);
    plsys::SystemTools::SplitProgramPath(makeProgram.c_str(), dir, file);
    makeProgram = dir + "/" + saveFile;
    // The result goes into the cache because TryCompile reads the program from there, not from the
    // directory's definitions.
    mf->AddCacheDefinition("PLIMO_MAKE_PROGRAM", makeProgram.c_str(),
                           "make program", plCacheManager::FILEPATH);
  }
  if (makeProgram.find("xcodebuild") != std::string::npos) {
    // Such builds run through the wrapper beside this program.
    std::string wrapper =
      this->PlimoInstance->GetCacheManager()->GetCacheValue("PLIMO_COMMAND");
    // Drops the last five characters: "/usr/bin/plimo" leaves "/usr/bin/", and the result is
    // "/usr/bin/plimoxbuild". The size test keeps the unsigned subtraction from wrapping on a
    // shorter value. The wrapper's own name does not contain "xcodebuild", so it does not itself
    // trigger this replacement.
    wrapper = wrapper.substr(0, wrapper.size() < 5 ? 0 : wrapper.size() - 5);
    wrapper += "plimoxbuild";
    mf->AddCacheDefinition("PLIMO_MAKE_PROGRAM", wrapper.c_str(),
                           "make program", plCacheManager::FILEPATH);
  }
}

int plGlobalGenerator::TryCompile(const char* srcdir, const char* bindir,
                                  const char* projectName,
                                  const char* targetName, bool fast,
                                  std::string* output, plMakefile* mf)
{
  plCacheManager* cache = this->PlimoInstance->GetCacheManager();
  // A cache without this count is taken as a first configure, where each trial build nudges the
  // progress forward.
  if (!cache->GetCacheValue("PLIMO_NUMBER_OF_LOCAL_GENERATORS")) {
    this->AdvanceFirstConfigureProgress();
  }
  const char* makeCommand = cache->GetCacheValue("PLIMO_MAKE_PROGRAM");
  if (!makeCommand || !*makeCommand) {
    plSystemTools::Error(
      "Generator cannot find the appropriate make command.");
    return 1;
  }
  // A null target becomes an empty string, so Build passes on a valid pointer.
  // GenerateBuildCommand tests only for null, so the empty name adds just a trailing space.
  std::string target = targetName && *targetName ? targetName : "";
  const char* config = mf->GetDefinition("PLIMO_TRY_COMPILE_CONFIGURATION");
  return this->Build(srcdir, bindir, projectName, target.c_str(), output,
                     makeCommand, config, false, fast,
                     this->TrialBuildTimeLimit);
}

// Joins program, switches, options and target in that order: "make" with errors ignored, options
// "-j4" and target "all" gives "make -i -j4 all". The unnamed project, configuration and fast
// parameters have no effect here; they are there for overriding generators.
std::string plGlobalGenerator::GenerateBuildCommand(
  const char* makeProgram, const char*, const char* additionalOptions,
  const char* targetName, const char*, bool ignoreErrors, bool)
{
  std::string makeCommand =
    plsys::SystemTools::ConvertToUnixOutputPath(makeProgram);
  if (strcmp(this->GetName(), "NMake Makefiles") == 0) {
    makeCommand += " /NOLOGO ";
  }
  if (ignoreErrors) {
    makeCommand += " -i";
  }
  if (additionalOptions) {
    makeCommand += " ";
    makeCommand += additionalOptions;
  }
  if (targetName) {
    makeCommand += " ";
    makeCommand += targetName;
  }
  return makeCommand;
}

namespace {

// Restores the working directory and the hide-console flag on every return.
class plBuildScope
{
public:
  // The caller passes the directory because Build has already left it by the time this object
  // exists. The old flag is saved before the body sets it.
  explicit plBuildScope(std::string const& cwd)
    : Cwd(cwd)
    , HideConsole(plSystemTools::s_RunCommandHideConsole)
  {
    plSystemTools::s_RunCommandHideConsole = true;
  }
  ~plBuildScope()
  {
    plSystemTools::s_RunCommandHideConsole = this->HideConsole;
    plsys::SystemTools::ChangeDirectory(this->Cwd.c_str());
  }
  // A copy would restore the directory and the flag a second time, possibly in the middle of a
  // build.
  plBuildScope(const plBuildScope&) = delete;
  plBuildScope& operator=(const plBuildScope&) = delete;

private:
  std::string Cwd;
  bool HideConsole;
};

} // namespace

int plGlobalGenerator::Build(const char*, const char* bindir,
                             const char* projectName, const char* target,
                             std::string* output, const char* makeCommandCSTR,
                             const char* config, bool clean, bool fast,
                             double timeout, bool verbose,
                             const char* extraOptions,
                             std::vector<std::string> const& nativeOptions)
{
  std::string scratch;
  // With a null output the text goes to a local string, so the code below can append without
  // testing the pointer.
  std::string& transcript = output ? *output : scratch;
  // Only what this call's commands print is searched for "#error".
  bool printedError = false;

  // Must be read before the directory changes, as it is the place to return to.
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  if (plsys::SystemTools::ChangeDirectory(bindir) != 0) {
    std::string e = "Generator: cannot change to the build directory \"";
    e += bindir;
    e += "\".";
    plSystemTools::Error(e.c_str());
    transcript += e + "\n";
    return 1;
  }
  transcript += "Change Dir: ";
  transcript += bindir;
  transcript += "\n";
  // Created only after the change succeeded; the failure return above has nothing to restore.
  plBuildScope scope(cwd);
  if (timeout <= 0) {
    timeout = 0;
  }

  int retVal = 0;
  std::string outputBuffer;
  if (clean) {
    // Neither extraOptions nor nativeOptions reach the clean command.
    std::string cleanCommand = this->GenerateBuildCommand(
      makeCommandCSTR, projectName, nullptr, "clean", config, false, fast);
    transcript += "\nRun Clean Command:" + cleanCommand + "\n";
    if (!plSystemTools::RunSingleCommand(cleanCommand.c_str(), &outputBuffer,
                                         &retVal, nullptr, verbose,
                                         timeout)) {
      plSystemTools::Error("Generator: execution of make clean failed.");
      transcript += outputBuffer;
      transcript += "\nGenerator: execution of make clean failed.\n";
      return 1;
    }
    transcript += outputBuffer;
    printedError = outputBuffer.find("#error") != std::string::npos;
  }

  std::string makeCommand =
    this->GenerateBuildCommand(makeCommandCSTR, projectName, extraOptions,
                               target, config, false, fast);
  transcript += "\nRun Build Command:" + makeCommand + "\n";
  // The command is split before nativeOptions are added, so each of them stays one argument even
  // if it contains spaces. They do not appear in the command line logged above.
  std::vector<std::string> command =
    plSystemTools::ParseArguments(makeCommand.c_str());
  command.insert(command.end(), nativeOptions.begin(), nativeOptions.end());
  // Keeps the clean's output from entering the transcript twice.
  outputBuffer.clear();
  if (!plSystemTools::RunSingleCommand(command, &outputBuffer, &retVal,
                                       nullptr, verbose, timeout)) {
    plSystemTools::Error(
      "Generator: execution of make failed. Make command was: ",
      makeCommand.c_str());
    transcript += outputBuffer;
    transcript += "\nGenerator: execution of make failed. Make command was: " +
      makeCommand + "\n";
    return 1;
  }
  transcript += outputBuffer;
  // Combined with |= so that a hit in the clean's output is not lost.
  printedError |= outputBuffer.find("#error") != std::string::npos;

  // A preprocessor error printed by a tool that still exits with 0.
  if (retVal == 0 && printedError) {
    // Only a zero status is replaced; a tool that exits with 2 still returns 2.
    retVal = 1;
  }
  return retVal;
}
