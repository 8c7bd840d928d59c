#include "Commands/plAddExecutableCommand.h"

#include "Language/plMakefile.h"
#include "Model/plTarget.h"

bool plAddExecutableCommand::InitialPass(std::vector<std::string> const& args,
                                         plExecutionStatus&)
{
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& exename = args[0];
  bool win32 = false;
  bool macBundle = false;
  bool excludeFromAll = false;
  bool imported = false;
  std::vector<std::string>::const_iterator s = args.begin() + 1;
  for (; s != args.end(); ++s) {
    if (*s == "WIN32") {
      win32 = true;
    } else if (*s == "MACOSX_BUNDLE") {
      macBundle = true;
    } else if (*s == "EXCLUDE_FROM_ALL") {
      excludeFromAll = true;
    } else if (*s == "IMPORTED") {
      imported = true;
    } else {
      break;
    }
  }

  if (imported) {
    const char* conflict = win32 ? "WIN32"
      : macBundle                ? "MACOSX_BUNDLE"
      : excludeFromAll           ? "EXCLUDE_FROM_ALL"
                                 : nullptr;
    if (conflict) {
      this->SetError(std::string("may not be given ") + conflict +
                     " for an IMPORTED target.");
      return false;
    }
    if (this->Makefile->FindTargetToUse(exename.c_str())) {
      this->SetError("cannot create imported target \"" + exename +
                     "\" because another target with the same name already "
                     "exists.");
      return false;
    }
    this->Makefile->AddImportedTarget(exename.c_str(), plTarget::EXECUTABLE);
    return true;
  }

  std::string msg;
  if (!plMakefile::EnforceRuleName(exename, msg) ||
      !this->Makefile->EnforceUniqueName(exename, msg)) {
    this->SetError(msg);
    return false;
  }
  if (s == args.end()) {
    this->SetError(
      "called with incorrect number of arguments, no sources provided");
    return false;
  }
  std::vector<std::string> srclists(s, args.end());
  plTarget* tgt =
    this->Makefile->AddExecutable(exename.c_str(), srclists, excludeFromAll);
  if (win32) {
    tgt->SetProperty("WIN32_EXECUTABLE", "ON");
  }
  if (macBundle) {
    tgt->SetProperty("MACOSX_BUNDLE", "ON");
  }
  return true;
}

const char* plAddExecutableCommand::GetFullDocumentation()
{
  return "  add_executable(<name> [WIN32] [MACOSX_BUNDLE]\n"
         "                 [EXCLUDE_FROM_ALL]\n"
         "                 source1 source2 ... sourceN)\n"
         "Adds an executable target built from the sources; the first "
         "argument after the name that is no keyword starts the sources.  "
         "WIN32 and MACOSX_BUNDLE set the properties of the same name; "
         "EXCLUDE_FROM_ALL leaves the target out of the default build.\n"
         "  add_executable(<name> IMPORTED)\n"
         "Adds a target for an executable built elsewhere: set its "
         "IMPORTED_LOCATION property to the file.  Custom commands may then "
         "name it as their program.";
}
