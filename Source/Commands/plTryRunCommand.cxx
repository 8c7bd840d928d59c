/*
 * Builds a program through the inherited trial build, then runs it or, when PLIMO_CROSSCOMPILING
 * is on, takes its results from cache entries. InitialPass splits the arguments with
 * ScanRunArguments, hands the build's share to TryCompileCode and goes on only if that returns 0
 * and OutputFile is set. RunExecutable caches the run result itself, while DoNotRunExecutable uses
 * existing answers or creates placeholders that WriteRecord describes. Run output comes back
 * through a string pointer, and InitialPass stores it in the requested variable.
 */
#include "Commands/plTryRunCommand.h"

#include "Driver/plCacheManager.h"
#include "Driver/plimo.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "ostra/FileStream.h"

#include <cstdio>
#include <fstream>

namespace {

// Whether the next results file of this process is created anew (with its
// header) or appended to.
bool FirstTryRunResultsWrite = true;

} // namespace

bool plTryRunCommand::ScanRunArguments(std::vector<std::string> const& argv,
                                       std::vector<std::string>& tryCompile)
{
  // The lambdas capture nothing, so they convert to plain function pointers and the static table
  // can name fields without holding on to one command object.
  static const struct
  {
    const char* Name;
    std::string* (*Field)(plTryRunCommand*);
  } outputs[] = {
    { "OUTPUT_VARIABLE", [](plTryRunCommand* c) { return &c->OutputVariable; } },
    { "RUN_OUTPUT_VARIABLE",
      [](plTryRunCommand* c) { return &c->RunOutputVariable; } },
    { "COMPILE_OUTPUT_VARIABLE",
      [](plTryRunCommand* c) { return &c->CompileOutputVariable; } },
  };
  // Starting at 1 drops the run result variable, so the compile result variable leads the trial
  // arguments. For R C b s.c ARGS x PLIMO_FLAGS -DA=1 RUN_OUTPUT_VARIABLE o, the trial gets C b
  // s.c PLIMO_FLAGS -DA=1, RunArgs gets x and RunOutputVariable becomes o.
  for (std::size_t i = 1; i < argv.size(); ++i) {
    std::string const& arg = argv[i];
    if (arg == "ARGS") {
      // Only these keywords end the run arguments.
      for (++i; i < argv.size() && argv[i] != "COMPILE_DEFINITIONS" &&
           argv[i] != "PLIMO_FLAGS";
           ++i) {
        this->RunArgs.push_back(argv[i]);
        this->RunArgsText += " " + argv[i];
      }
      // The inner loop stopped on a keyword that belongs to the build, so it is passed on here;
      // the outer increment would otherwise skip it. When ARGS runs to the end of the call there
      // is nothing to pass on.
      if (i < argv.size()) {
        tryCompile.push_back(argv[i]);
      }
      continue;
    }
    bool matched = false;
    for (auto const& kw : outputs) {
      if (arg != kw.Name) {
        continue;
      }
      matched = true;
      // The word after the keyword is taken as the variable name whatever it is, and a repeated
      // keyword overwrites the earlier name. Only a keyword in last place is an error.
      if (i + 1 >= argv.size()) {
        std::string e = arg + " specified but there is no variable";
        plSystemTools::Error(e.c_str());
        return false;
      }
      *kw.Field(this) = argv[++i];
    }
    if (!matched) {
      tryCompile.push_back(arg);
    }
  }
  return true;
}

bool plTryRunCommand::InitialPass(std::vector<std::string> const& argv,
                                  plExecutionStatus&)
{
  // Both result variables, the binary directory and the source file are required. The later uses
  // of argv[0], argv[1] and argv[3] rely on this check.
  if (argv.size() < 4) {
    return false;
  }
  // RunArgs and RunArgsText are only ever appended to, and an empty name means that an output was
  // not asked for, so values left from an earlier call on this object would leak into this one.
  this->CompileResultVariable.clear();
  this->RunResultVariable.clear();
  this->OutputVariable.clear();
  this->RunOutputVariable.clear();
  this->CompileOutputVariable.clear();
  this->RunArgs.clear();
  this->RunArgsText.clear();

  std::vector<std::string> tryCompile;
  if (!this->ScanRunArguments(argv, tryCompile)) {
    return false;
  }
  if (!this->OutputVariable.empty() &&
      (!this->RunOutputVariable.empty() ||
       !this->CompileOutputVariable.empty())) {
    plSystemTools::Error(
      "You cannot use OUTPUT_VARIABLE together with COMPILE_OUTPUT_VARIABLE "
      "or RUN_OUTPUT_VARIABLE. Please use only COMPILE_OUTPUT_VARIABLE "
      "and/or RUN_OUTPUT_VARIABLE.");
    return false;
  }
  // Matters only when cross-compiling: without a request for run output the user is not asked to
  // supply any.
  bool captureRunOutput =
    !this->OutputVariable.empty() || !this->RunOutputVariable.empty();
  // The scan removed the output keywords, so the build is given its own OUTPUT_VARIABLE here. The
  // check above lets at most one of these two blocks run.
  if (!this->OutputVariable.empty()) {
    tryCompile.push_back("OUTPUT_VARIABLE");
    tryCompile.push_back(this->OutputVariable);
  }
  if (!this->CompileOutputVariable.empty()) {
    tryCompile.push_back("OUTPUT_VARIABLE");
    tryCompile.push_back(this->CompileOutputVariable);
  }
  this->RunResultVariable = argv[0];
  this->CompileResultVariable = argv[1];

  // Zero means the build worked. After a failed build the run result and run output variables are
  // left untouched.
  if (this->TryCompileCode(tryCompile) == 0) {
    // A build can succeed without its executable being located. That is reported with the message
    // the trial left, and nothing is run.
    if (this->OutputFile.empty()) {
      plSystemTools::Error(this->FindErrorMessage.c_str());
    } else {
      std::string runOutput;
      if (this->Makefile->IsOn("PLIMO_CROSSCOMPILING")) {
        this->DoNotRunExecutable(argv[3], captureRunOutput ? &runOutput
                                                           : nullptr);
      } else {
        this->RunExecutable(&runOutput);
      }
      if (!this->RunOutputVariable.empty()) {
        this->Makefile->AddDefinition(this->RunOutputVariable.c_str(),
                                      runOutput.c_str());
      }
      if (!this->OutputVariable.empty()) {
        // The build output comes first.
        if (const char* compileOutput =
              this->Makefile->GetDefinition(this->OutputVariable.c_str())) {
          // The build stored its output under this same variable, so it must be read before the
          // definition is replaced. With build output "ab" and run output "cd" the variable ends
          // as "abcd".
          runOutput = compileOutput + runOutput;
        }
        this->Makefile->AddDefinition(this->OutputVariable.c_str(),
                                      runOutput.c_str());
      }
    }
  }
  // Cleaning up comes last because the executable has to exist while it is run or copied.
  if (!this->Makefile->GetPlimoInstance()->GetDebugTryCompile()) {
    this->CleanupFiles(this->BinaryDirectory.c_str());
  }
  return true;
}

void plTryRunCommand::RunExecutable(std::string* out)
{
  std::vector<std::string> command;
  command.push_back(this->OutputFile);
  command.insert(command.end(), this->RunArgs.begin(), this->RunArgs.end());
  // The exit code is used only if the command could be started and finished; otherwise the cached
  // result is the word FAILED_TO_RUN. A program that exits with 3 therefore yields "3", which
  // still counts as having run.
  int retVal = -1;
  bool worked = plSystemTools::RunSingleCommand(command, out, &retVal,
                                                nullptr, false, 0);
  char retChar[32];
  if (worked) {
    snprintf(retChar, sizeof(retChar), "%i", retVal);
  } else {
    snprintf(retChar, sizeof(retChar), "FAILED_TO_RUN");
  }
  // Any value already stored is not consulted, so the program runs each time the command is
  // reached.
  this->Makefile->AddCacheDefinition(this->RunResultVariable.c_str(), retChar,
                                     "Result of TRY_RUN",
                                     plCacheManager::INTERNAL);
}

namespace {

void AddPlaceholder(plMakefile* mf, std::string const& name,
                    const char* value, std::string const& help)
{
  mf->AddCacheDefinition(name.c_str(), value, help.c_str(),
                         plCacheManager::STRING);
  // The entry is looked up only after it was added, since the ADVANCED property is set on the
  // cache entry itself.
  plCacheManager::CacheIterator it =
    mf->GetCacheManager()->GetCacheIterator(name.c_str());
  if (!it.IsAtEnd()) {
    it.SetProperty("ADVANCED", "1");
  }
}

} // namespace

void plTryRunCommand::DoNotRunExecutable(std::string const& srcFile,
                                         std::string* out)
{
  plMakefile* mf = this->Makefile;
  std::string top = mf->GetHomeOutputDirectory();
  // The copy is named after the run result variable, so calls with different variables keep
  // separate executables. With top /b, output file trial.exe and variable RUN_X it is
  // /b/PlimoFiles/trial-RUN_X.exe. It lets the user carry the program to the target platform after
  // the trial files are cleaned up.
  std::string copyFile = top + "/PlimoFiles/" +
    plsys::SystemTools::GetFilenameWithoutExtension(this->OutputFile) + "-" +
    this->RunResultVariable +
    plsys::SystemTools::GetFilenameExtension(this->OutputFile);
  plsys::SystemTools::CopyFileAlways(this->OutputFile.c_str(),
                                     copyFile.c_str());

  std::string resultFile = top + "/TryRunResults.plimo";
  std::string detailsString = "For details see " + resultFile;
  std::string outputEntry = this->RunResultVariable + "__TRYRUN_OUTPUT";
  bool error = false;
  // Only the presence of a definition is tested, not its value. This is how answers preset in the
  // cache or by a script are picked up.
  if (!mf->GetDefinition(this->RunResultVariable.c_str())) {
    AddPlaceholder(mf, this->RunResultVariable,
                   "PLEASE_FILL_OUT-FAILED_TO_RUN",
                   "Run result of TRY_RUN(), indicates whether the executable "
                   "would have been able to run on its target platform.\n" +
                     detailsString);
    error = true;
  }
  if (out && !mf->GetDefinition(outputEntry.c_str())) {
    AddPlaceholder(mf, outputEntry, "PLEASE_FILL_OUT-NOTFOUND",
                   "Output of TRY_RUN(), contains the text, which the "
                   "executable would have printed on stdout and stderr on "
                   "its target platform.\n" +
                     detailsString);
    error = true;
  }

  // Everything needed was already defined, so the stored text stands in for what the program would
  // have printed and no record is written.
  if (!error) {
    if (out) {
      *out = mf->GetSafeDefinition(outputEntry.c_str());
    }
    return;
  }
  // The placeholders must exist by now, because the record reads the values back from the
  // makefile. If only one entry was missing, the record still shows both, the other with its
  // present value. The caller's output string stays empty on this path.
  this->WriteRecord(resultFile, srcFile, copyFile, outputEntry, out);
  std::string errorMessage = "TRY_RUN() invoked in cross-compiling mode, "
                             "please set the following cache variables "
                             "appropriately:\n";
  errorMessage += "   " + this->RunResultVariable + " (advanced)\n";
  if (out) {
    errorMessage += "   " + outputEntry + " (advanced)\n";
  }
  errorMessage += detailsString;
  plSystemTools::Error(errorMessage.c_str());
}

void plTryRunCommand::WriteRecord(std::string const& resultFile,
                                  std::string const& srcFile,
                                  std::string const& copyFile,
                                  std::string const& outputEntry,
                                  bool withOutput)
{
  plMakefile* mf = this->Makefile;
  // The first record of the process replaces an older file and later ones are appended. A run that
  // needs no record never gets here and leaves the older file as it is.
  plsys::ofstream file(resultFile.c_str(), FirstTryRunResultsWrite
                       ? std::ios::out
                       : std::ios::out | std::ios::app);
  bool first = FirstTryRunResultsWrite;
  FirstTryRunResultsWrite = false;
  if (!file) {
    return;
  }
  if (first) {
    file << "# This file was generated by Plimo because it detected "
            "TRY_RUN() commands\n"
            "# in crosscompiling mode. It will be overwritten by the next "
            "Plimo run.\n"
            "# Copy it to a safe location, set the variables to "
            "appropriate values\n"
            "# and use it then to preset the Plimo cache (using -C).\n\n";
  }
  // The text opens with a newline so that the replacement below also puts a comment mark before
  // its first line.
  std::string comment = "\n" + this->RunResultVariable +
    "\n   indicates whether the executable would have been able to run on "
    "its\n   target platform. If so, set " +
    this->RunResultVariable +
    " to\n   the exit code (in many cases 0 for success), otherwise enter "
    "\"FAILED_TO_RUN\".\n";
  if (withOutput) {
    comment += outputEntry +
      "\n   contains the text the executable would have printed on stdout "
      "and stderr.\n   If the executable would not have been able to run, "
      "set " +
      outputEntry +
      " empty.\n   Otherwise check if the output is evaluated by the "
      "calling Plimo code. If so,\n   check what the source file would "
      "have printed when called with the given arguments.\n";
  }
  comment += "The " + this->CompileResultVariable +
    " variable holds the build result for this TRY_RUN().\n\n"
    "Source file   : " +
    srcFile + "\n";
  comment += "Executable    : " + copyFile + "\n";
  comment += "Run arguments : " + this->RunArgsText + "\n";
  comment += "   Called from: " + mf->GetListFileStack();
  // Turns the whole text into script comments in one step, including line breaks inside run
  // arguments or the call stack. "\nRUN_X\n   indicates" becomes "\n# RUN_X\n#    indicates".
  plsys::SystemTools::ReplaceString(comment, "\n", "\n# ");
  // The newlines end the last comment line; without them the SET that follows would be part of the
  // comment.
  file << comment << "\n\n";

  // Values are written as quoted arguments the script reads back as given.
  file << "SET( " << this->RunResultVariable << " \n     "
       << plLocalGenerator::EscapeForPlimo(
            mf->GetSafeDefinition(this->RunResultVariable.c_str()))
       << "\n     CACHE STRING \"Result from TRY_RUN\" FORCE)\n\n";
  // The output entry exists only if output was asked for, so its SET is left out under the same
  // condition as its description.
  if (withOutput) {
    file << "SET( " << outputEntry << " \n     "
         << plLocalGenerator::EscapeForPlimo(
              mf->GetSafeDefinition(outputEntry.c_str()))
         << "\n     CACHE STRING \"Output from TRY_RUN\" FORCE)\n\n";
  }
}

const char* plTryRunCommand::GetFullDocumentation()
{
  return "  try_run(RUN_RESULT_VAR COMPILE_RESULT_VAR\n"
         "          bindir srcfile [PLIMO_FLAGS <Flags>]\n"
         "          [COMPILE_DEFINITIONS <flags>]\n"
         "          [COMPILE_OUTPUT_VARIABLE comp]\n"
         "          [RUN_OUTPUT_VARIABLE run]\n"
         "          [OUTPUT_VARIABLE var]\n"
         "          [ARGS <arg1> <arg2>...])\n"
         "Builds srcfile as try_compile does and runs the executable.  "
         "COMPILE_RESULT_VAR is TRUE or FALSE as the build worked; "
         "RUN_RESULT_VAR holds the exit code of the run, or FAILED_TO_RUN "
         "when the executable could not run.  COMPILE_OUTPUT_VARIABLE "
         "receives the output of the build, RUN_OUTPUT_VARIABLE what the "
         "executable printed; OUTPUT_VARIABLE receives both, one after "
         "the other, and is kept for compatibility.\n"
         "When cross-compiling (PLIMO_CROSSCOMPILING true) the executable is "
         "built but not run.  Cache entries are created instead, for the "
         "user to fill in with the values the executable would give on the "
         "target platform, or for a script given with -C to preset; "
         "TryRunResults.plimo at the top of the build tree describes them.  "
         "Use try_run only where a result is really needed, ask for its "
         "output only when it is read, and guard calls that would not work "
         "for the target with if(PLIMO_CROSSCOMPILING).  The variable "
         "PLIMO_TRY_COMPILE_CONFIGURATION chooses the build configuration.";
}
