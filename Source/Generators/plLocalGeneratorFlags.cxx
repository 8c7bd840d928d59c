// Compile flags: include directories and flags, definitions, language,
// configuration, shared-code, architecture and feature flags.
#include "Generators/plLocalGenerator.h"

#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// HOBX_SOURCE_DIR marks a toolkit whose versions up to 4.4 expected the
// source directory on the include path.
bool OldToolkitWantsSourceDir(plMakefile* mf)
{
  if (!mf->GetDefinition("HOBX_SOURCE_DIR")) {
    return false;
  }
  const char* majorText = mf->GetDefinition("HOBX_MAJOR_VERSION");
  const char* minorText = mf->GetDefinition("HOBX_MINOR_VERSION");
  // A version part that is not defined counts as 4, so a toolkit that states no version is taken
  // for 4.4 and gets the source directory.
  std::string majorStr = majorText ? majorText : "4";
  std::string minorStr = minorText ? minorText : "4";
  char* end = nullptr;
  long major = strtol(majorStr.c_str(), &end, 10);
  // The whole text must be a number: "4x" stops strtol before the end and fails. An empty text
  // also ends at '\0', hence the separate test for it.
  bool parsed = !majorStr.empty() && *end == '\0';
  long minor = strtol(minorStr.c_str(), &end, 10);
  parsed = parsed && !minorStr.empty() && *end == '\0';
  return parsed && major == 4 && minor <= 4;
}

bool InsideTree(std::string const& dir, const char* top)
{
  // The top directory itself counts as inside its tree.
  return plsys::SystemTools::ComparePath(dir.c_str(), top) ||
    plsys::SystemTools::IsSubDirectory(dir.c_str(), top);
}

// Builds names such as PLIMO_CXX_FLAGS from "PLIMO_", "CXX" and "_FLAGS". A null language adds
// nothing, which gives PLIMO__FLAGS.
std::string LangVar(const char* prefix, const char* lang, const char* suffix)
{
  std::string var = prefix;
  var += lang ? lang : "";
  var += suffix;
  return var;
}

} // namespace

void plLocalGenerator::GetIncludeDirectories(std::vector<std::string>& dirs,
                                             const char* lang)
{
  plMakefile* mf = this->Makefile.get();
  bool includeBinaryDir = false;
  bool includeSourceDir = false;
  if (mf->IsOn("PLIMO_INCLUDE_CURRENT_DIR")) {
    includeBinaryDir = true;
    includeSourceDir = true;
  }
  if (this->NeedBackwardsCompatibility(1, 9, 255) ||
      OldToolkitWantsSourceDir(mf)) {
    includeSourceDir = true;
  }
  // Holds what must not be appended again. It starts empty, so entries the caller already has in
  // dirs are not taken into account.
  std::set<std::string> emitted;
  if (includeBinaryDir) {
    dirs.push_back(mf->GetStartOutputDirectory());
    emitted.insert(mf->GetStartOutputDirectory());
  }
  // In a build inside the source tree both directories are the same; the insert then fails and the
  // directory is listed once.
  if (includeSourceDir && emitted.insert(mf->GetStartDirectory()).second) {
    dirs.push_back(mf->GetStartDirectory());
  }
  std::string implicitVar =
    LangVar("PLIMO_", lang, "_IMPLICIT_INCLUDE_DIRECTORIES");
  if (const char* implicit = mf->GetDefinition(implicitVar.c_str())) {
    std::vector<std::string> implicitDirs;
    plSystemTools::ExpandListArgument(implicit, implicitDirs);
    // Implicit directories are marked as emitted without being appended, so the loops below skip
    // them. The current directories were added earlier and stay even when they are listed as
    // implicit.
    emitted.insert(implicitDirs.begin(), implicitDirs.end());
  }
  std::vector<std::string> const& includes = mf->GetIncludeDirectories();
  if (mf->IsOn("PLIMO_INCLUDE_DIRECTORIES_PROJECT_BEFORE")) {
    for (std::string const& dir : includes) {
      // The insert must come last: it runs only for directories inside the project. Were it first,
      // the outside ones would be marked here and then skipped by the loop below. With the project
      // in /p, the list /x, /p/a, /y becomes /p/a, /x, /y.
      if ((InsideTree(dir, mf->GetHomeDirectory()) ||
           InsideTree(dir, mf->GetHomeOutputDirectory())) &&
          emitted.insert(dir).second) {
        dirs.push_back(dir);
      }
    }
  }
  for (std::string const& dir : includes) {
    if (emitted.insert(dir).second) {
      dirs.push_back(dir);
    }
  }
}

const char* plLocalGenerator::GetIncludeFlags(const char* lang)
{
  if (!lang) {
    return "";
  }
  // A text once computed is not rebuilt, so changes to include directories, flag variables or
  // define flags after the first call for a language have no effect on it. This also keeps
  // returned pointers valid: map entries do not move and are not overwritten.
  auto known = this->IncludeFlagsByLanguage.find(lang);
  if (known != this->IncludeFlagsByLanguage.end()) {
    return known->second.c_str();
  }
  plMakefile* mf = this->Makefile.get();
  std::vector<std::string> includes;
  this->GetIncludeDirectories(includes, lang);

  std::string flagVar = LangVar("PLIMO_INCLUDE_FLAG_", lang, "");
  std::string includeFlag = mf->GetSafeDefinition(flagVar.c_str());
  std::string sepVar = LangVar("PLIMO_INCLUDE_FLAG_SEP_", lang, "");
  const char* sepValue = mf->GetDefinition(sepVar.c_str());
  std::string sep = sepValue ? sepValue : " ";
  // Without a separator variable every directory gets its own flag, as in "-Ia -Ib ". With one the
  // flag is written once and the directories are joined: "-I" and ":" give "-Ia:b:", whose last
  // ":" becomes a blank below.
  bool repeatFlag = sepValue == nullptr;
  const char* sysIncludeFlag = nullptr;
  // A joined list has a single flag for all its directories, so a separate system flag is only
  // possible when the flag repeats.
  if (repeatFlag) {
    std::string sysVar = LangVar("PLIMO_INCLUDE_SYSTEM_FLAG_", lang, "");
    sysIncludeFlag = mf->GetDefinition(sysVar.c_str());
  }
  bool quotePaths = mf->GetDefinition("PLIMO_QUOTE_INCLUDE_PATHS") != nullptr;
  bool apple = mf->IsOn("APPLE");

  std::string text;
  bool flagUsed = false;
  std::set<std::string> frameworkParents;
  for (std::string const& dir : includes) {
    if (apple && plSystemTools::IsPathToFramework(dir.c_str())) {
      // The compiler searches the directory that holds the framework: /L/A.framework and
      // /L/B.framework together give one -F for /L. The branch leaves flagUsed alone, so the first
      // ordinary directory still gets the include flag.
      std::string parent =
        plsys::SystemTools::CollapseFullPath((dir + "/../").c_str());
      if (frameworkParents.insert(parent).second) {
        text += "-F";
        text += this->Convert(parent.c_str(), RootCurrentBinary, FormatShell,
                              true);
        text += " ";
      }
      continue;
    }
    if (!flagUsed || repeatFlag) {
      if (sysIncludeFlag && mf->IsSystemIncludeDirectory(dir.c_str())) {
        text += sysIncludeFlag;
      } else {
        text += includeFlag;
      }
      flagUsed = true;
    }
    std::string path = this->ConvertToOutputForExisting(dir.c_str());
    // The conversion may already have quoted the path; a second pair of quotes would break the
    // argument.
    if (quotePaths && !path.empty() && path[0] != '"') {
      text += "\"" + path + "\"";
    } else {
      text += path;
    }
    text += sep;
  }
  if (!sep.empty() && sep[0] != ' ' && !text.empty() &&
      text.back() == sep[0]) {
    text.back() = ' ';
  }
  text += mf->GetDefineFlags();
  return (this->IncludeFlagsByLanguage[lang] = text).c_str();
}

void plLocalGenerator::AppendFlags(std::string& flags, const char* newFlags)
{
  if (!newFlags || !*newFlags) {
    return;
  }
  if (!flags.empty()) {
    flags += " ";
  }
  flags += newFlags;
}

void plLocalGenerator::AddConfigVariableFlags(std::string& flags,
                                              const char* var,
                                              const char* config)
{
  // Unset variables come back null and AppendFlags ignores them, so both the general and the
  // configuration variable are optional. For PLIMO_C_FLAGS and "Debug" the second is
  // PLIMO_C_FLAGS_DEBUG; its flags follow the general ones.
  this->AppendFlags(flags, this->Makefile->GetDefinition(var));
  if (config && *config) {
    std::string configVar = var;
    configVar += "_";
    configVar += plsys::SystemTools::UpperCase(config);
    this->AppendFlags(flags, this->Makefile->GetDefinition(configVar.c_str()));
  }
}

void plLocalGenerator::AddLanguageFlags(std::string& flags, const char* lang,
                                        const char* config)
{
  std::string var = LangVar("PLIMO_", lang, "_FLAGS");
  this->AddConfigVariableFlags(flags, var.c_str(), config);
}

void plLocalGenerator::AddSharedFlags(std::string& flags, const char* lang,
                                      bool shared)
{
  if (shared) {
    std::string var = LangVar("PLIMO_SHARED_LIBRARY_", lang, "_FLAGS");
    this->AppendFlags(flags, this->Makefile->GetDefinition(var.c_str()));
  }
}

void plLocalGenerator::AppendFeatureOptions(std::string& flags,
                                            const char* lang,
                                            const char* feature)
{
  std::string var = LangVar("PLIMO_", lang, "_COMPILE_OPTIONS_");
  var += feature;
  const char* value = this->Makefile->GetDefinition(var.c_str());
  if (!value) {
    return;
  }
  std::vector<std::string> options;
  plSystemTools::ExpandListArgument(value, options);
  for (std::string const& option : options) {
    // Escaped one by one, so an option that holds a blank remains a single argument.
    this->AppendFlags(flags, this->EscapeForShell(option.c_str()).c_str());
  }
}

void plLocalGenerator::AppendDefines(std::string& defines,
                                     const char* definitionList,
                                     const char* lang)
{
  if (!definitionList) {
    return;
  }
  std::vector<std::string> items;
  plSystemTools::ExpandListArgument(definitionList, items);
  if (items.empty()) {
    return;
  }
  std::string prefix = "-D";
  if (lang) {
    std::string var = LangVar("PLIMO_", lang, "_DEFINE_FLAG");
    const char* flag = this->Makefile->GetDefinition(var.c_str());
    if (flag && *flag) {
      prefix = flag;
    }
  }
  // The separator is written only with an accepted definition, so a refused first item leaves no
  // stray blank.
  const char* sep = defines.empty() ? "" : " ";
  for (std::string const& item : items) {
    if (!this->CheckDefinition(item)) {
      continue;
    }
    defines += sep;
    sep = " ";
    defines += prefix;
    std::string::size_type eq = item.find('=');
    // Without "=" eq is npos and the whole item is copied. Otherwise the first "=" splits it:
    // "A=b=c" has the name A and the value "b=c". Only the value is escaped, with make variable
    // references allowed.
    defines.append(item, 0, eq);
    if (eq != std::string::npos) {
      defines += "=";
      defines += this->EscapeForShell(item.c_str() + eq + 1, true);
    }
  }
}

// Each flag is appended with its own leading blank, even to empty flags, unlike in AppendFlags.
void plLocalGenerator::AddArchitectureFlags(std::string& flags,
                                            plTarget* target,
                                            const char* lang,
                                            const char* config)
{
  plMakefile* mf = this->Makefile.get();
  if (!mf->IsOn("APPLE")) {
    return;
  }
  std::vector<std::string> archs;
  if (target) {
    target->GetAppleArchs(config, archs);
  }
  const char* sysroot = mf->GetDefinition("PLIMO_OSX_SYSROOT");
  const char* sysrootDefault = mf->GetDefinition("PLIMO_OSX_SYSROOT_DEFAULT");
  const char* deploymentTarget =
    mf->GetDefinition("PLIMO_OSX_DEPLOYMENT_TARGET");
  std::string isysrootVar = LangVar("PLIMO_", lang, "_HAS_ISYSROOT");
  bool hasIsysroot = mf->IsOn(isysrootVar.c_str());
  std::string deploymentVar =
    LangVar("PLIMO_", lang, "_OSX_DEPLOYMENT_TARGET_FLAG");
  const char* deploymentFlag = mf->GetDefinition(deploymentVar.c_str());

  bool flagsUsed = false;
  // Only the first letter of the language is tested, so "C", "CXX" and "Fortran" qualify. An empty
  // first architecture drops the whole list.
  if (!archs.empty() && sysroot && lang && (lang[0] == 'C' || lang[0] == 'F')
      && !archs[0].empty()) {
    for (std::string const& arch : archs) {
      flags += " -arch ";
      flags += arch;
    }
    if (hasIsysroot) {
      flags += " -isysroot ";
      flags += sysroot;
    }
    flagsUsed = true;
  }
  // With architectures the sysroot was handled above, even when it is the default. Without them it
  // is written only if it differs from the default.
  if (!flagsUsed && sysroot && sysrootDefault &&
      strcmp(sysroot, sysrootDefault) != 0 && hasIsysroot) {
    flags += " -isysroot ";
    flags += sysroot;
  }
  if (deploymentFlag && *deploymentFlag && deploymentTarget &&
      *deploymentTarget) {
    flags += " ";
    // Flag and version form one argument with no blank between: "-mmacosx-version-min=" and "10.5"
    // give "-mmacosx-version-min=10.5".
    flags += deploymentFlag;
    flags += deploymentTarget;
  }
}
