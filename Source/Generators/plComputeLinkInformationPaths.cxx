/*
 * Supplies the directory side of the link: the implicit directories and libraries, the linker
 * search path and the runtime paths. The constructor loads the implicit information, and Compute
 * then feeds libraries into the directory orders while it converts entries. At its end Compute
 * settles the compatibility directories and adds what other languages need. The getters read the
 * orders afterwards, and GetRPath is the common source for the runtime path strings of the build
 * and the install tree.
 */
#include "Generators/plComputeLinkInformation.h"

#include "Driver/plimo.h"
#include "Generators/plOrderDirectories.h"
#include "Language/plMakefile.h"
#include "Language/plPolicies.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <ostream>
#include <sstream>

// Implicit link information, the linker search directories with the
// compatibility of policy PLP0003, and the runtime paths.

namespace {

// Appends the elements of a list variable, when it is defined.
void AppendListDefinition(plMakefile* mf, std::string const& var,
                          std::vector<std::string>& out)
{
  if (const char* value = mf->GetDefinition(var.c_str())) {
    plSystemTools::ExpandListArgument(value, out);
  }
}

std::string JoinDirectories(std::vector<std::string> const& dirs,
                            std::string const& sep)
{
  std::string text;
  const char* s = "";
  for (std::string const& d : dirs) {
    text += s;
    text += d;
    // Set after the first element, so the separator stands only between directories and an empty
    // list gives an empty string.
    s = sep.c_str();
  }
  return text;
}

} // namespace

void plComputeLinkInformation::LoadImplicitLinkInfo()
{
  std::string lang = this->LinkLanguage;
  std::vector<std::string> dirs;
  AppendListDefinition(this->Makefile,
                       "PLIMO_PLATFORM_IMPLICIT_LINK_DIRECTORIES", dirs);
  AppendListDefinition(this->Makefile,
                       "PLIMO_" + lang + "_IMPLICIT_LINK_DIRECTORIES", dirs);
  this->ImplicitLinkDirectories.insert(dirs.begin(), dirs.end());

  std::vector<std::string> libs;
  AppendListDefinition(this->Makefile,
                       "PLIMO_" + lang + "_IMPLICIT_LINK_LIBRARIES", libs);
  for (std::string const& item : libs) {
    // Options other than -l... are flags, not libraries.
    if (item[0] != '-' || item[1] == 'l') {
      this->ImplicitLinkLibraries.insert(item);
    }
  }

  AppendListDefinition(this->Makefile, "PLIMO_PLATFORM_RUNTIME_PATH",
                       this->PlatformRuntimePath);
}

void plComputeLinkInformation::AddImplicitLinkInfo()
{
  plTarget::LinkClosure const* lc = this->Target->GetLinkClosure(this->Config);
  for (std::string const& lang : lc->Languages) {
    // The set-up has already loaded the linker language's own lists, and the linker adds those by
    // itself.
    if (lang != this->LinkLanguage) {
      this->AddImplicitLinkInfo(lang);
    }
  }
}

void plComputeLinkInformation::AddImplicitLinkInfo(std::string const& language)
{
  std::vector<std::string> libs;
  AppendListDefinition(this->Makefile,
                       "PLIMO_" + language + "_IMPLICIT_LINK_LIBRARIES", libs);
  // Flags were left out of ImplicitLinkLibraries, so an option such as -pthread is passed on here
  // even if the linker language lists it too.
  for (std::string const& item : libs) {
    // The linker language links its own implicit libraries by itself.
    if (this->ImplicitLinkLibraries.find(item) ==
        this->ImplicitLinkLibraries.end()) {
      // Without a target the item is sorted by its text: a bare name or option becomes a user
      // item, a full path goes through the path checks.
      this->AddItem(item, nullptr);
    }
  }

  std::string var = "PLIMO_" + language + "_IMPLICIT_LINK_DIRECTORIES";
  if (this->Makefile->GetDefinition(var.c_str())) {
    std::vector<std::string> dirs;
    AppendListDefinition(this->Makefile, var, dirs);
    // The linker knows the implicit directories of its own language, so those of the others have
    // to be named.
    this->LinkerSearchPathOrder->AddLanguageDirectories(dirs);
  }
}

bool plComputeLinkInformation::CheckImplicitDirItem(std::string const& path)
{
  // Linking by name drops the extension. Without mode flags, /usr/lib/libfoo.a turned into -lfoo
  // could resolve to libfoo.so, so the full path is kept.
  if (!this->LinkTypeSwitching) {
    return false;
  }
  std::string dir = plsys::SystemTools::GetFilenamePath(path);
  if (this->ImplicitLinkDirectories.find(dir) ==
      this->ImplicitLinkDirectories.end()) {
    return false;
  }
  std::string file = plsys::SystemTools::GetFilenameName(path);
  // A name with no known extension cannot be reduced to a library name and is linked by its path.
  if (!this->AnyNamePattern.find(file)) {
    return false;
  }
  // The linker finds it by name in its implicit directories.
  this->AddUserItem(file, false);
  this->LinkerSearchPathOrder->AddLinkLibrary(path);
  return true;
}

void plComputeLinkInformation::AddLibraryRuntimeInfo(std::string const& path,
                                                     plTarget* target)
{
  // The target type says nothing here, so the overload below decides by the file name.
  if (target->GetType() == plTarget::UNKNOWN_LIBRARY) {
    this->AddLibraryRuntimeInfo(path);
    return;
  }
  if (target->GetType() != plTarget::SHARED_LIBRARY) {
    return;
  }
  std::string soname = target->GetSOName(this->Config);
  const char* so = soname.empty() ? nullptr : soname.c_str();
  this->RuntimeSearchPathOrder->AddRuntimeLibrary(path, so);
  // Repeats the entry for platforms where the linker, too, must find the library by its runtime
  // directory.
  if (this->LinkWithRuntimePath) {
    this->LinkerSearchPathOrder->AddRuntimeLibrary(path, so);
  }
}

void plComputeLinkInformation::AddLibraryRuntimeInfo(std::string const& path)
{
  std::string file = plsys::SystemTools::GetFilenameName(path);
  // With the extensions .so and .a, libfoo.so is taken at once, but libfoo.a only when
  // ArchivesMayBeShared is set.
  if (!this->SharedNamePattern.find(file)) {
    // An archive's name may hide a shared library on some platforms.
    if (!this->ArchivesMayBeShared || !this->StaticNamePattern.find(file)) {
      return;
    }
  }
  this->RuntimeSearchPathOrder->AddRuntimeLibrary(path);
  if (this->LinkWithRuntimePath) {
    this->LinkerSearchPathOrder->AddRuntimeLibrary(path);
  }
}

bool plComputeLinkInformation::FinishLinkerSearchDirectories()
{
  // The compatibility matters only when the link line names libraries the
  // linker must search for beside libraries whose directories are known.
  if (this->OldLinkDirPaths.empty() || this->OldLinkDirSearchItems.empty() ||
      !this->OldLinkDirMode) {
    return true;
  }

  switch (this->Target->GetPolicyStatusPLP0003()) {
    case plPolicies::WARN:
      // The property lives on the plimo instance, so the warning appears once for all targets. The
      // directories are still added below, as under OLD.
      if (!this->PlimoInstance->GetPropertyAsBool("PLP0003-WARNING-GIVEN")) {
        this->PlimoInstance->SetProperty("PLP0003-WARNING-GIVEN", "1");
        std::ostringstream w;
        this->PrintLinkPolicyDiagnosis(w);
        this->PlimoInstance->IssueMessage(plimo::AUTHOR_WARNING, w.str(),
                                          this->Target->GetBacktrace());
      }
      break;
    case plPolicies::OLD:
      break;
    case plPolicies::NEW:
      // The mode is off under NEW.
      return true;
    // Fails before any directory is added, and Compute passes the failure on.
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS: {
      std::ostringstream e;
      e << this->Makefile->GetPolicies()->GetRequiredPolicyError(
             plPolicies::PLP0003)
        << "\n";
      this->PrintLinkPolicyDiagnosis(e);
      this->PlimoInstance->IssueMessage(plimo::FATAL_ERROR, e.str(),
                                        this->Target->GetBacktrace());
      return false;
    }
  }

  for (std::string const& path : this->OldLinkDirPaths) {
    this->LinkerSearchPathOrder->AddLinkLibrary(path);
  }
  return true;
}

void plComputeLinkInformation::PrintLinkPolicyDiagnosis(std::ostream& os)
{
  os << "Policy PLP0003 should be set before this line.  "
     << "Add code such as\n"
     << "  if(COMMAND plimo_policy)\n"
     << "    plimo_policy(SET PLP0003 NEW)\n"
     << "  endif(COMMAND plimo_policy)\n"
     << "as early as possible but after the most recent call to "
     << "plimo_minimum_required or plimo_policy(VERSION).  ";
  os << "This warning appears because target \"" << this->Target->GetName()
     << "\" "
     << "links to some libraries for which the linker must search:\n";

  // Packed into lines of at most 76 columns; a longer item stands alone.
  std::string line;
  std::string sep = "  ";
  for (std::string const& item : this->OldLinkDirSearchItems) {
    // The 2 is the width of the separator, which is two characters at the start of a line and
    // between items. With 70 characters on the line, -lfoo would make 70 + 5 + 2 = 77, so the line
    // is written out first.
    if (!line.empty() && line.size() + item.size() + 2 > 76) {
      os << line << "\n";
      line.clear();
      sep = "  ";
    }
    line += sep;
    line += item;
    sep = ", ";
  }
  if (!line.empty()) {
    os << line << "\n";
  }

  os << "and other libraries with known full path:\n";
  std::set<std::string> seen;
  for (std::string const& path : this->OldLinkDirPaths) {
    // One library stands for each directory, since the directories are what gets added.
    if (seen.insert(plsys::SystemTools::GetFilenamePath(path)).second) {
      os << "  " << path << "\n";
    }
  }

  os << "Plimo is adding directories in the second list to the linker "
     << "search path in case they are needed to find libraries from the "
     << "first list (for backwards compatibility with Plimo 2.4).  "
     << "Set policy PLP0003 to OLD or NEW to enable or disable this "
     << "behavior explicitly.  "
     << "Run \"plimo --help-policy PLP0003\" for more information.";
}

std::vector<std::string> const& plComputeLinkInformation::GetDirectories()
{
  return this->LinkerSearchPathOrder->GetOrderedDirectories();
}

std::vector<std::string> const&
plComputeLinkInformation::GetRuntimeSearchPath()
{
  return this->RuntimeSearchPathOrder->GetOrderedDirectories();
}

// Appends in a fixed order: the INSTALL_RPATH entries, the directories of the linked libraries,
// then the platform's required ones. Existing elements of the list are kept.
void plComputeLinkInformation::GetRPath(std::vector<std::string>& runtimeDirs,
                                        bool forInstall)
{
  bool outputRuntime = !this->Makefile->IsOn("PLIMO_SKIP_RPATH") &&
    !this->RuntimeFlag.empty();
  // BUILD_WITH_INSTALL_RPATH makes a build-tree request give the install-tree path. Hence
  // useBuildRPath and useLinkRPath cannot both be true.
  bool forInstallTree =
    forInstall || this->Target->GetPropertyAsBool("BUILD_WITH_INSTALL_RPATH");
  bool useInstallRPath =
    outputRuntime && this->Target->HaveInstallTreeRPATH() && forInstallTree;
  bool useBuildRPath =
    outputRuntime && this->Target->HaveBuildTreeRPATH() && !forInstallTree;
  bool useLinkRPath = outputRuntime && forInstallTree &&
    this->Target->GetPropertyAsBool("INSTALL_RPATH_USE_LINK_PATH");

  if (useInstallRPath) {
    if (const char* install = this->Target->GetProperty("INSTALL_RPATH")) {
      plSystemTools::ExpandListArgument(install, runtimeDirs);
    }
  }
  if (useBuildRPath || useLinkRPath) {
    const char* topSource = this->Makefile->GetHomeDirectory();
    const char* topBinary = this->Makefile->GetHomeOutputDirectory();
    for (std::string const& dir : this->GetRuntimeSearchPath()) {
      // The install tree keeps only directories outside the project.
      if (!useBuildRPath) {
        // With the project in /work/src and /work/build, /work/build/lib is skipped and
        // /opt/dep/lib is kept. The top directories need their own comparison beside the
        // subdirectory test.
        char const* d = dir.c_str();
        if (plsys::SystemTools::ComparePath(d, topSource) ||
            plsys::SystemTools::ComparePath(d, topBinary) ||
            plsys::SystemTools::IsSubDirectory(d, topSource) ||
            plsys::SystemTools::IsSubDirectory(d, topBinary)) {
          continue;
        }
      }
      runtimeDirs.push_back(dir);
    }
  }

  // The platform wants these in every case.
  plSystemTools::ExpandListArgument(this->RequiredRuntimePath, runtimeDirs);
}

std::string plComputeLinkInformation::GetRPathString(bool forInstall)
{
  std::vector<std::string> runtimeDirs;
  this->GetRPath(runtimeDirs, forInstall);
  std::string rpath = JoinDirectories(runtimeDirs, this->RuntimeFlagSep);

  // The run-path editor writes the install-tree path over the build-tree
  // one in place, so the build-tree path must be at least as long.
  if (!forInstall && this->ChrpathUsed && !this->RuntimeFlagSep.empty()) {
    // GetChrpathString calls back with forInstall true, which skips this block, so the recursion
    // ends there. An empty separator is ruled out above because the loop below could then never
    // reach the length.
    std::string::size_type minLength = this->GetChrpathString().length();
    if (!rpath.empty()) {
      rpath += this->RuntimeFlagSep;
    }
    // With the separator ":", a build path /b/lib of 6 characters and an install path /opt/x/lib
    // of 10, one separator is added above and three here, giving /b/lib::::.
    while (rpath.length() < minLength) {
      rpath += this->RuntimeFlagSep;
    }
  }
  return rpath;
}

std::string plComputeLinkInformation::GetChrpathString()
{
  // Must stay empty without the run-path editor, as there is then no path to write in at install.
  if (!this->ChrpathUsed) {
    return std::string();
  }
  return this->GetRPathString(true);
}

std::string plComputeLinkInformation::GetRPathLinkString()
{
  // The order exists only in the rpath-link mode; the other modes leave the pointer null.
  if (!this->DependentLibraryPathOrder) {
    return std::string();
  }
  return JoinDirectories(
    this->DependentLibraryPathOrder->GetOrderedDirectories(), ":");
}
