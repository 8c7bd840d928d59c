#include "Commands/plAddLibraryCommand.h"

#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

bool plAddLibraryCommand::InitialPass(std::vector<std::string> const& args,
                                      plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  plTarget::TargetType type = plTarget::SHARED_LIBRARY;
  if (plSystemTools::IsOff(this->Makefile->GetDefinition("BUILD_SHARED_LIBS"))) {
    type = plTarget::STATIC_LIBRARY;
  }
  bool typeGiven = false;
  bool excludeFromAll = false;
  bool imported = false;
  std::string const& libName = args[0];
  struct Kind
  {
    const char* Word;
    plTarget::TargetType Type;
  };
  static const Kind kinds[] = { { "STATIC", plTarget::STATIC_LIBRARY },
                                { "SHARED", plTarget::SHARED_LIBRARY },
                                { "MODULE", plTarget::MODULE_LIBRARY },
                                { "UNKNOWN", plTarget::UNKNOWN_LIBRARY } };
  std::vector<std::string>::const_iterator s = args.begin() + 1;
  for (; s != args.end(); ++s) {
    Kind const* kind = nullptr;
    for (Kind const& k : kinds) {
      if (*s == k.Word) {
        kind = &k;
      }
    }
    if (kind) {
      type = kind->Type;
      typeGiven = true;
    } else if (*s == "EXCLUDE_FROM_ALL") {
      excludeFromAll = true;
    } else if (*s == "IMPORTED") {
      imported = true;
    } else {
      break;
    }
  }

  // An UNKNOWN library stays as it is: only shared and module kinds need
  // the platform's support.
  bool sharedKind =
    type == plTarget::SHARED_LIBRARY || type == plTarget::MODULE_LIBRARY;
  if (sharedKind &&
      !this->Makefile->GetPlimoInstance()->GetPropertyAsBool(
        "TARGET_SUPPORTS_SHARED_LIBS")) {
    std::string w = "ADD_LIBRARY for library " + libName +
      " is used with the " +
      (type == plTarget::SHARED_LIBRARY ? "SHARED" : "MODULE") +
      " option, but the target platform supports only STATIC libraries. "
      "Building it STATIC instead. This may lead to problems.";
    plSystemTools::Message(w.c_str(), "Warning");
    type = plTarget::STATIC_LIBRARY;
  }

  if (imported) {
    if (!typeGiven) {
      this->SetError("called with IMPORTED argument but no library type.");
      return false;
    }
    if (this->Makefile->FindTargetToUse(libName.c_str())) {
      this->SetError("cannot create imported target \"" + libName +
                     "\" because another target with the same name already "
                     "exists.");
      return false;
    }
    this->Makefile->AddImportedTarget(libName.c_str(), type);
    return true;
  }

  if (type == plTarget::UNKNOWN_LIBRARY) {
    this->Makefile->IssueMessage(
      plimo::FATAL_ERROR,
      "The UNKNOWN library type may be used only for IMPORTED libraries.");
    return true;
  }

  std::string msg;
  if (!plMakefile::EnforceRuleName(libName, msg) ||
      !this->Makefile->EnforceUniqueName(libName, msg)) {
    this->SetError(msg);
    return false;
  }
  if (s == args.end()) {
    std::string msg2 = "You have called ADD_LIBRARY for library " + libName +
      " without any source files. This typically indicates a problem "
      "with your PlimoLists.txt file";
    plSystemTools::Message(msg2.c_str(), "Warning");
  }
  std::vector<std::string> srclists(s, args.end());
  this->Makefile->AddLibrary(libName.c_str(), type, srclists, excludeFromAll);
  return true;
}

const char* plAddLibraryCommand::GetFullDocumentation()
{
  return "  add_library(<name> [STATIC | SHARED | MODULE]\n"
         "              [EXCLUDE_FROM_ALL]\n"
         "              source1 source2 ... sourceN)\n"
         "Adds a library target built from the sources.  STATIC makes an "
         "archive, SHARED a shared library, MODULE a plug-in loaded at run "
         "time; without a kind the variable BUILD_SHARED_LIBS chooses "
         "between SHARED and STATIC.  EXCLUDE_FROM_ALL leaves the target "
         "out of the default build.\n"
         "  add_library(<name> <SHARED|STATIC|MODULE|UNKNOWN> IMPORTED)\n"
         "Adds a target for a library built elsewhere: set its "
         "IMPORTED_LOCATION property to the file.  Other targets may then "
         "link it by name.";
}
