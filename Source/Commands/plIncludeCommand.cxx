/*
 * Parses the options of the call, settles which path the name stands for, and has the makefile
 * read and run that file. A name that is not a full path is tried as a module first and goes on
 * unchanged when no module matches. SkipDirectory can then end the call before ReadListFile is
 * reached. Whichever way the path is handled, a named result variable is set before the outcome is
 * reported.
 */
#include "Commands/plIncludeCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

namespace {

struct IncludeOptions
{
  bool Optional = false;
  bool NoPolicyScope = false;
  std::string ResultVariable;
};

} // namespace

bool plIncludeCommand::InitialPass(std::vector<std::string> const& args,
                                   plExecutionStatus&)
{
  if (args.empty() || args.size() > 4) {
    this->SetError("called with wrong number of arguments.  "
                   "Include only takes one file.");
    return false;
  }
  IncludeOptions opt;
  // The loop starts at 1 because args[0] is the file name, even if it spells a keyword.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "OPTIONAL") {
      if (opt.Optional) {
        this->SetError("called with invalid arguments: OPTIONAL used twice");
        return false;
      }
      opt.Optional = true;
    } else if (args[i] == "RESULT_VARIABLE") {
      if (!opt.ResultVariable.empty()) {
        this->SetError("called with invalid arguments: "
                       "only one result variable allowed");
        return false;
      }
      if (i + 1 == args.size()) {
        this->SetError("called with no value for RESULT_VARIABLE.");
        return false;
      }
      // The increment consumes the variable name, so the loop does not test it as an option of its
      // own.
      opt.ResultVariable = args[++i];
    } else if (args[i] == "NO_POLICY_SCOPE") {
      opt.NoPolicyScope = true;
    } else if (i > 1) {
      // A stray second argument is tolerated for old projects.
      std::string m = "called with invalid argument: " + args[i];
      this->SetError(m.c_str());
      return false;
    }
  }

  std::string fname = args[0];
  if (!plsys::SystemTools::FileIsFullPath(fname.c_str())) {
    // The suffix serves the lookup only: foo is searched as foo.plimo, but fname stays foo when
    // nothing is found.
    std::string module =
      this->Makefile->GetModulesFile((fname + ".plimo").c_str());
    if (!module.empty()) {
      fname = module;
    }
  }
  // This has to follow the module lookup, which may replace the name. A directory ends the call
  // with success, even without OPTIONAL.
  if (this->SkipDirectory(fname, opt.ResultVariable)) {
    return true;
  }
  std::string fullFilePath;
  bool readit = this->Makefile->ReadListFile(
    this->Makefile->GetCurrentListFile(), fname.c_str(), &fullFilePath,
    opt.NoPolicyScope);

  if (!opt.ResultVariable.empty()) {
    this->Makefile->AddDefinition(opt.ResultVariable.c_str(),
                                  readit ? fullFilePath.c_str() : "NOTFOUND");
  }
  // When the fatal-error flag is set, the call returns true without this message, so that a file
  // which was found but failed is not reported as missing.
  if (!readit && !opt.Optional && !plSystemTools::GetFatalErrorFlag()) {
    std::string m = "could not find load file:\n  " + fname;
    this->SetError(m.c_str());
    return false;
  }
  return true;
}

bool plIncludeCommand::SkipDirectory(std::string const& fname,
                                     std::string const& resultVariable)
{
  // The collapsed path serves only the test and the warning; the caller goes on with the name it
  // passed.
  std::string path = plsys::SystemTools::CollapseFullPath(
    fname.c_str(), this->Makefile->GetStartDirectory());
  if (!plsys::SystemTools::FileIsDirectory(path.c_str())) {
    return false;
  }
  // Old projects name a directory here, meaning include_directories(),
  // and have long configured as if it were an empty file.
  this->Makefile->IssueMessage(
    plimo::WARNING,
    "include() reads nothing from the directory:\n  " + path + "\n");
  if (!resultVariable.empty()) {
    this->Makefile->AddDefinition(resultVariable.c_str(), "NOTFOUND");
  }
  return true;
}

const char* plIncludeCommand::GetFullDocumentation()
{
  return "  include(<file|module> [OPTIONAL] [RESULT_VARIABLE <VAR>]\n"
         "                        [NO_POLICY_SCOPE])\n"
         "Reads Plimo commands from the given file and runs them as if they "
         "stood in place of the call.  A name that is not a full path is "
         "first looked up as a module <module>.plimo in PLIMO_MODULE_PATH "
         "and then in the module directory.  With OPTIONAL a missing file "
         "is no error.  A directory is read as nothing, with a warning.  "
         "RESULT_VARIABLE receives the full path of the file read, or "
         "NOTFOUND.  NO_POLICY_SCOPE runs the file without a "
         "policy scope of its own.";
}
