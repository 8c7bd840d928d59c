/*
 * Answers install-time questions about a target from its properties and the makefile's variables:
 * whether the run path must change on install and how, which install name directory a binary
 * carries, and which files go into the global generator's manifest. A run path is changed either
 * by editing the binary in place or by relinking, and NeedRelinkBeforeInstall asks IsChrpathUsed
 * first, so the two are not both chosen for one configuration. The file names and the linker
 * language come from the target's naming and link closure code. Smaller queries for versions,
 * architectures and property defaults follow, and among them the export macro is the one text
 * stored in the target.
 */
#include "Model/plTarget.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstring>

namespace {

// An installed executable, shared library or module whose run path may
// differ from the one it was built with.
bool InstalledRunPathMayDiffer(plTarget* t)
{
  plTarget::TargetType type = t->GetType();
  if (type != plTarget::EXECUTABLE && type != plTarget::SHARED_LIBRARY &&
      type != plTarget::MODULE_LIBRARY) {
    return false;
  }
  // All three must hold: something gets installed, run paths are in use at all, and the build did
  // not already give the binary its installed run path.
  return t->GetHaveInstallRule() &&
    !t->GetMakefile()->IsOn("PLIMO_SKIP_RPATH") &&
    !t->GetPropertyAsBool("BUILD_WITH_INSTALL_RPATH");
}

} // namespace

// Run paths ---------------------------------------------------------------------

bool plTarget::HaveBuildTreeRPATH()
{
  // A target that links nothing has no library directories to search, so its build tree needs no
  // run path.
  return !this->GetPropertyAsBool("SKIP_BUILD_RPATH") &&
    !this->LinkLibraries.empty();
}

bool plTarget::HaveInstallTreeRPATH()
{
  const char* install_rpath = this->GetProperty("INSTALL_RPATH");
  // An INSTALL_RPATH set to empty text counts the same as an unset one.
  return install_rpath && *install_rpath;
}

bool plTarget::NeedRelinkBeforeInstall(const char* config)
{
  // A binary whose run path can be edited in place needs no second link, so that test comes before
  // the ones for relinking.
  if (!InstalledRunPathMayDiffer(this) || this->IsChrpathUsed(config)) {
    return false;
  }
  // A missing linker language is reported where the link rule is written.
  const char* ll = this->GetLinkerLanguage(config);
  if (!ll) {
    return false;
  }
  std::string flagVar = "PLIMO_SHARED_LIBRARY_RUNTIME_";
  flagVar += ll;
  flagVar += "_FLAG";
  // For linker language C this is PLIMO_SHARED_LIBRARY_RUNTIME_C_FLAG. Without such a flag the
  // linker cannot be told a run path, so linking again would change nothing.
  if (!this->Makefile->IsSet(flagVar.c_str())) {
    return false;
  }
  // Either side is enough: a build tree path has to be taken out on install, an install tree path
  // has to be put in.
  return this->HaveBuildTreeRPATH() || this->HaveInstallTreeRPATH();
}

bool plTarget::IsChrpathUsed(const char* config)
{
  if (!InstalledRunPathMayDiffer(this) ||
      this->Makefile->IsOn("PLIMO_NO_BUILTIN_CHRPATH")) {
    return false;
  }
  if (const char* ll = this->GetLinkerLanguage(config)) {
    std::string sepVar = "PLIMO_SHARED_LIBRARY_RUNTIME_";
    sepVar += ll;
    sepVar += "_FLAG_SEP";
    const char* sep = this->Makefile->GetDefinition(sepVar.c_str());
    // An empty separator counts as unset. A missing separator, a missing linker language and a
    // missing PLIMO_EXECUTABLE_FORMAT all end in false, which leaves relinking as the remaining
    // way.
    if (sep && *sep) {
      // The built-in editor knows only ELF files.
      if (const char* fmt =
            this->Makefile->GetDefinition("PLIMO_EXECUTABLE_FORMAT")) {
        return strcmp(fmt, "ELF") == 0;
      }
    }
  }
  return false;
}

// Install names -----------------------------------------------------------------

std::string plTarget::GetInstallNameDirForBuildTree(const char* config,
                                                    bool for_xcode)
{
  if (this->GetPropertyAsBool("BUILD_WITH_INSTALL_RPATH")) {
    // The binary already carries its installed identity while in the build tree, so both trees
    // must give the same answer.
    return this->GetInstallNameDirForInstallTree(config, for_xcode);
  }
  if (this->Makefile->IsOn("PLIMO_PLATFORM_HAS_INSTALLNAME") &&
      !this->Makefile->IsOn("PLIMO_SKIP_RPATH") &&
      !this->GetPropertyAsBool("SKIP_BUILD_RPATH")) {
    std::string dir = this->GetDirectory(config);
    dir += "/";
    // With a build directory of /b, a full name of Foo and version A, the result is
    // /b/Foo.framework/Versions/A/, while a caller passing for_xcode gets /b/. Both end in a
    // slash, so a file name can be appended directly.
    if (this->IsFrameworkOnApple() && !for_xcode) {
      dir += this->GetFullName(config, false);
      dir += ".framework/Versions/";
      dir += this->GetFrameworkVersion();
      dir += "/";
    }
    return dir;
  }
  return "";
}

std::string plTarget::GetInstallNameDirForInstallTree(const char* config,
                                                      bool for_xcode)
{
  if (!this->Makefile->IsOn("PLIMO_PLATFORM_HAS_INSTALLNAME")) {
    return "";
  }
  std::string dir;
  const char* install_name_dir = this->GetProperty("INSTALL_NAME_DIR");
  // Skipped run paths or an empty INSTALL_NAME_DIR leave dir empty, but the framework part below
  // is still added, which gives a relative result such as Foo.framework/Versions/A/.
  if (!this->Makefile->IsOn("PLIMO_SKIP_RPATH") && install_name_dir &&
      *install_name_dir) {
    dir = install_name_dir;
    dir += "/";
  }
  if (this->IsFrameworkOnApple() && !for_xcode) {
    dir += this->GetFullName(config, false);
    dir += ".framework/Versions/";
    dir += this->GetFrameworkVersion();
    dir += "/";
  }
  return dir;
}

// Target manifest ---------------------------------------------------------------

void plTarget::GenerateTargetManifest(const char* config)
{
  std::string name;
  std::string soName;
  std::string realName;
  std::string impName;
  std::string pdbName;
  if (this->TargetTypeValue == EXECUTABLE) {
    this->GetExecutableNames(name, realName, impName, pdbName, config);
  } else if (this->TargetTypeValue == STATIC_LIBRARY ||
             this->TargetTypeValue == SHARED_LIBRARY ||
             this->TargetTypeValue == MODULE_LIBRARY) {
    this->GetLibraryNames(name, soName, realName, impName, pdbName, config);
  } else {
    // Other target types build no file of their own that belongs in the manifest.
    return;
  }

  plGlobalGenerator* gg = this->Makefile->GetLocalGenerator()->GetGlobalGenerator();
  const char* manifestConfig = config ? config : "";
  std::string dir = this->GetDirectory(config, false);
  // An empty name means the target has no such file. For executables soName is never filled in, so
  // it is skipped here.
  for (std::string const* n : { &name, &soName, &realName, &pdbName }) {
    if (!n->empty()) {
      gg->AddToManifest(manifestConfig, dir + "/" + *n);
    }
  }
  if (!impName.empty()) {
    // The import library is placed by a separate directory query, with true as its second
    // argument, since it need not lie beside the runtime file.
    gg->AddToManifest(manifestConfig,
                      this->GetDirectory(config, true) + "/" + impName);
  }
}

// Small queries -----------------------------------------------------------------

const char* plTarget::GetExportMacro()
{
  if (this->TargetTypeValue != SHARED_LIBRARY &&
      this->TargetTypeValue != MODULE_LIBRARY &&
      !this->IsExecutableWithExports()) {
    return nullptr;
  }
  // DEFINE_SYMBOL is taken as it stands. The default made from the target name goes through
  // MakeCindentifier, because a target name may hold characters that a macro name may not.
  if (const char* custom_export_name = this->GetProperty("DEFINE_SYMBOL")) {
    this->ExportMacro = custom_export_name;
  } else {
    std::string in = this->Name;
    in += "_EXPORTS";
    this->ExportMacro = plsys::SystemTools::MakeCindentifier(in.c_str());
  }
  // The pointer leads into the ExportMacro member, so it outlives this call, but a later call
  // assigns that member again.
  return this->ExportMacro.c_str();
}

std::string plTarget::GetFrameworkVersion()
{
  // FRAMEWORK_VERSION wins over VERSION, and the fallback A keeps the Versions/ path from having
  // an empty component.
  if (const char* fversion = this->GetProperty("FRAMEWORK_VERSION")) {
    return fversion;
  }
  if (const char* tversion = this->GetProperty("VERSION")) {
    return tversion;
  }
  return "A";
}

void plTarget::GetAppleArchs(const char* config,
                             std::vector<std::string>& archVec)
{
  const char* archs = nullptr;
  // For configuration Debug this reads OSX_ARCHITECTURES_DEBUG. Only a null result falls back to
  // the general property below.
  if (config && *config) {
    std::string defVarName = "OSX_ARCHITECTURES_";
    defVarName += plsys::SystemTools::UpperCase(config);
    archs = this->GetProperty(defVarName.c_str());
  }
  if (!archs) {
    archs = this->GetProperty("OSX_ARCHITECTURES");
  }
  if (archs) {
    plSystemTools::ExpandListArgument(std::string(archs), archVec);
  }
}

void plTarget::SetPropertyDefault(const char* property,
                                  const char* default_value)
{
  std::string var = "PLIMO_";
  var += property;
  // The project's variable wins over the built-in default. With neither present the property stays
  // untouched, so it can still be told apart from one that was set.
  if (const char* value = this->Makefile->GetDefinition(var.c_str())) {
    this->SetProperty(property, value);
  } else if (default_value) {
    this->SetProperty(property, default_value);
  }
}

void plTarget::GetTargetVersion(int& major, int& minor)
{
  int patch;
  this->GetTargetVersion(false, major, minor, patch);
}

void plTarget::GetTargetVersion(bool soversion, int& major, int& minor,
                                int& patch)
{
  major = 0;
  minor = 0;
  patch = 0;
  const char* prop = soversion ? "SOVERSION" : "VERSION";
  if (const char* version = this->GetProperty(prop)) {
    // These are filled only as far as sscanf converts, so the switch copies just the converted
    // ones. VERSION 1.2 converts two fields and gives 1, 2 and 0, while text without a leading
    // number leaves all three at zero.
    int parsed_major;
    int parsed_minor;
    int parsed_patch;
    switch (sscanf(version, "%d.%d.%d", &parsed_major, &parsed_minor,
                   &parsed_patch)) {
      case 3:
        patch = parsed_patch;
        [[fallthrough]];
      case 2:
        minor = parsed_minor;
        [[fallthrough]];
      case 1:
        major = parsed_major;
        [[fallthrough]];
      default:
        break;
    }
  }
}
