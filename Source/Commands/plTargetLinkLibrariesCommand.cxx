/*
 * Attaches libraries to an existing target, either for linking it or, in LINK_INTERFACE_LIBRARIES
 * mode, as properties of the target. InitialPass finds the target, then walks the arguments with a
 * small state machine that pairs each library with a debug, optimized or general kind and hands it
 * to HandleLibrary. The Target and DoingInterface members carry the choice of target and mode to
 * that helper, so both must be set before it is called. Usage errors are issued as makefile
 * messages and the pass still returns true; only an empty argument list goes through SetError.
 */
#include "Commands/plTargetLinkLibrariesCommand.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <cstring>

// Indexed by plTarget::LinkLibraryType values, so the order of the names must match that
// enumeration.
const char* plTargetLinkLibrariesCommand::LinkLibraryTypeNames[3] = {
  "general", "debug", "optimized"
};

bool plTargetLinkLibrariesCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // Only targets the project builds, never imported ones.
  this->Target =
    this->Makefile->GetLocalGenerator()->GetGlobalGenerator()->FindTarget(
      nullptr, args[0].c_str());
  if (!this->Target) {
    this->ReportMissingTarget(args);
    return true;
  }
  // A target name alone is valid and changes nothing.
  if (args.size() < 2) {
    return true;
  }

  // The mode is a member read by HandleLibrary, so it is cleared here before any library is
  // handled.
  this->DoingInterface = false;
  plTarget::LinkLibraryType llt = plTarget::GENERAL;
  // True while a kind keyword still waits for its library; llt is meaningful only during that
  // time.
  bool haveLLT = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    if (arg == "LINK_INTERFACE_LIBRARIES") {
      this->DoingInterface = true;
      // Only position 1 is accepted, because libraries listed earlier would already have been
      // added for linking. Those stay added, and the arguments after the misplaced keyword are not
      // processed.
      if (i != 1) {
        this->Makefile->IssueMessage(
          plimo::FATAL_ERROR,
          "The LINK_INTERFACE_LIBRARIES option must appear as the second "
          "argument, just after the target name.");
        return true;
      }
    } else if (arg == "debug" || arg == "optimized" || arg == "general") {
      plTarget::LinkLibraryType next = arg == "debug" ? plTarget::DEBUG
        : arg == "optimized"                          ? plTarget::OPTIMIZED
                                                      : plTarget::GENERAL;
      // Two keywords in a row: for "debug optimized foo" a warning names both, then llt becomes
      // OPTIMIZED and foo is added with that kind.
      if (haveLLT) {
        this->LinkLibraryTypeSpecifierWarning(llt, next);
      }
      llt = next;
      haveLLT = true;
    } else if (haveLLT) {
      // A keyword covers one library only: in "debug a b", a is DEBUG and b goes through the
      // default branch below.
      haveLLT = false;
      this->HandleLibrary(arg.c_str(), llt);
    } else {
      // The target's own <target>_LINK_TYPE variable may choose the kind.
      plTarget::LinkLibraryType type = plTarget::GENERAL;
      // For target app with app_LINK_TYPE set to "debug", a bare foo is added as DEBUG. The
      // comparison is exact, and an unset variable or any other value leaves GENERAL. A keyword
      // before the library bypasses this lookup, so "general foo" stays GENERAL.
      std::string linkType = args[0] + "_LINK_TYPE";
      const char* v = this->Makefile->GetDefinition(linkType.c_str());
      if (v && strcmp(v, "debug") == 0) {
        type = plTarget::DEBUG;
      } else if (v && strcmp(v, "optimized") == 0) {
        type = plTarget::OPTIMIZED;
      }
      this->HandleLibrary(arg.c_str(), type);
    }
  }

  // The arguments ended on a keyword, as in "app foo debug". Libraries before it have already been
  // handled, and the fatal flag marks the run as failed.
  if (haveLLT) {
    this->Makefile->IssueMessage(plimo::FATAL_ERROR,
                                 std::string("The \"") +
                                   LinkLibraryTypeNames[llt] +
                                   "\" argument must be followed by a "
                                   "library.");
    plSystemTools::SetFatalErrorFlag();
  }
  // Also reached when only debug libraries were given, since these write just the
  // per-configuration properties. The null check keeps a value set by an earlier call or by the
  // loop above.
  if (this->DoingInterface &&
      !this->Target->GetProperty("LINK_INTERFACE_LIBRARIES")) {
    // An empty interface may be declared with no library at all.
    this->Target->SetProperty("LINK_INTERFACE_LIBRARIES", "");
  }
  return true;
}

void plTargetLinkLibrariesCommand::ReportMissingTarget(
  std::vector<std::string> const& args)
{
  plimo::MessageType t = plimo::FATAL_ERROR;
  std::string e = "Cannot specify link libraries for target \"" + args[0] +
    "\" which is not built by this project.";
  // Only a call with no libraries is subject to the policy; with at least one item the error is
  // always fatal. OLD accepts the call silently, WARN lowers the message to an author warning, and
  // the remaining settings keep it fatal.
  if (args.size() == 1) {
    plPolicies* policies = this->Makefile->GetPolicies();
    switch (this->Makefile->GetPolicyStatus(plPolicies::PLP0016)) {
      case plPolicies::OLD:
        return;
      case plPolicies::WARN:
        t = plimo::AUTHOR_WARNING;
        e += "\nPlimo does not support this but it used to work "
             "accidentally and is being allowed for compatibility.\n" +
          policies->GetPolicyWarning(plPolicies::PLP0016);
        break;
      case plPolicies::NEW:
        break;
      case plPolicies::REQUIRED_IF_USED:
      case plPolicies::REQUIRED_ALWAYS:
        e += "\n" + policies->GetRequiredPolicyError(plPolicies::PLP0016);
        break;
    }
  }
  this->Makefile->IssueMessage(t, e);
  // The severity may have been lowered above, so the flag must follow t; an author warning does
  // not fail the run.
  if (t == plimo::FATAL_ERROR) {
    plSystemTools::SetFatalErrorFlag();
  }
}

// Takes the kinds as plain integers and uses both as indexes into LinkLibraryTypeNames, so each
// must lie in 0 to 2.
void plTargetLinkLibrariesCommand::LinkLibraryTypeSpecifierWarning(int left,
                                                                   int right)
{
  std::string w = std::string("Link library type specifier \"") +
    LinkLibraryTypeNames[left] + "\" is followed by specifier \"" +
    LinkLibraryTypeNames[right] +
    "\" instead of a library name.  The first specifier will be ignored.";
  this->Makefile->IssueMessage(plimo::AUTHOR_WARNING, w);
}

// Link mode passes the library on with its kind. Interface mode has no kind to store, so it
// expresses the kind by which properties it writes: debug goes to each debug configuration,
// optimized to the general property, and general to both.
void plTargetLinkLibrariesCommand::HandleLibrary(const char* lib,
                                                 plTarget::LinkLibraryType llt)
{
  if (!this->DoingInterface) {
    this->Makefile->AddLinkLibraryForTarget(this->Target->GetName(), lib, llt);
    return;
  }
  std::vector<std::string> const& debugConfigs =
    this->Makefile->GetPlimoInstance()->GetDebugConfigs();
  if (llt == plTarget::DEBUG || llt == plTarget::GENERAL) {
    for (std::string const& config : debugConfigs) {
      // The configuration name is joined as it stands: DEBUG gives LINK_INTERFACE_LIBRARIES_DEBUG.
      std::string prop = "LINK_INTERFACE_LIBRARIES_" + config;
      this->Target->AppendProperty(prop.c_str(), lib);
    }
  }
  if (llt == plTarget::OPTIMIZED || llt == plTarget::GENERAL) {
    this->Target->AppendProperty("LINK_INTERFACE_LIBRARIES", lib);
    // Keeps an optimized-only library out of the debug configurations,
    // which would otherwise fall back to the property above.
    for (std::string const& config : debugConfigs) {
      std::string prop = "LINK_INTERFACE_LIBRARIES_" + config;
      // With DEBUG as the sole debug configuration and no properties set yet, "optimized foo" puts
      // foo in the general property and an empty text in LINK_INTERFACE_LIBRARIES_DEBUG. The null
      // check protects debug libraries already listed, including the one a general library has
      // just appended in the first loop, so that loop must run first.
      if (!this->Target->GetProperty(prop.c_str())) {
        this->Target->SetProperty(prop.c_str(), "");
      }
    }
  }
}

const char* plTargetLinkLibrariesCommand::GetFullDocumentation()
{
  return
    "  target_link_libraries(<target> [item1 [item2 [...]]]\n"
    "                        [[debug|optimized|general] <item>] ...)\n"
    "Specify libraries or flags to use when linking a given target.  The "
    "named <target> must have been created in the current directory by a "
    "command such as add_executable or add_library.  The remaining "
    "arguments specify library names or flags.\n"
    "If a library name matches that of another target in the project a "
    "dependency will automatically be added in the build system to make "
    "sure the library being linked is up-to-date before the target links.  "
    "Item names starting with '-', but not '-l' or '-framework', are "
    "treated as linker flags.\n"
    "A \"debug\", \"optimized\", or \"general\" keyword indicates that the "
    "library immediately following it is to be used only for the "
    "corresponding build configuration.  The \"debug\" keyword corresponds "
    "to the Debug configuration (or to configurations named in the "
    "DEBUG_CONFIGURATIONS global property if it is set).  The "
    "\"optimized\" keyword corresponds to all other configurations.  The "
    "\"general\" keyword corresponds to all configurations, and is purely "
    "optional (assumed if omitted).  Higher granularity may be achieved "
    "for per-configuration rules by creating and linking to IMPORTED "
    "library targets.  See the IMPORTED mode of the add_library command "
    "for more information.  \n"
    "Library dependencies are transitive by default.  When this target is "
    "linked into another target then the libraries linked to this target "
    "will appear on the link line for the other target too.  See the "
    "LINK_INTERFACE_LIBRARIES target property to override the set of "
    "transitive link dependencies for a target.\n"
    "  target_link_libraries(<target> LINK_INTERFACE_LIBRARIES\n"
    "                        [[debug|optimized|general] <lib>] ...)\n"
    "The LINK_INTERFACE_LIBRARIES mode appends the libraries to the "
    "LINK_INTERFACE_LIBRARIES and its per-configuration equivalent target "
    "properties instead of using them for linking.  Libraries specified as "
    "\"debug\" are appended to the the LINK_INTERFACE_LIBRARIES_DEBUG "
    "property (or to the properties corresponding to configurations listed "
    "in the DEBUG_CONFIGURATIONS global property if it is set).  Libraries "
    "specified as \"optimized\" are appended to the the "
    "LINK_INTERFACE_LIBRARIES property.  Libraries specified as "
    "\"general\" (or without any keyword) are treated as if specified for "
    "both \"debug\" and \"optimized\".\n"
    "The library dependency graph is normally acyclic (a DAG), but in the "
    "case of mutually-dependent STATIC libraries Plimo allows the graph to "
    "contain cycles (strongly connected components).  When another target "
    "links to one of the libraries Plimo repeats the entire connected "
    "component.  For example, the code\n"
    "  add_library(A STATIC a.c)\n"
    "  add_library(B STATIC b.c)\n"
    "  target_link_libraries(A B)\n"
    "  target_link_libraries(B A)\n"
    "  add_executable(main main.c)\n"
    "  target_link_libraries(main A)\n"
    "links 'main' to 'A B A B'.  (While one repetition is usually "
    "sufficient, pathological object file and symbol arrangements can "
    "require more.  One may handle such cases by manually repeating the "
    "component in the last target_link_libraries call.  However, if two "
    "archives are really so interdependent they should probably be "
    "combined into a single archive.)";
}
