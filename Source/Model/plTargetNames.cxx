/*
 * Derives the file names of a target from its properties, the makefile's variables and the linker
 * language. ComputeFullName builds prefix, base and suffix, and from these come the plain name,
 * the soname, the real name with its version, the import library name and the .pdb name.
 * GetFullNameInternal and GetLibraryNames are fronts that use the caches only once FileNamesKept
 * is set, and compute afresh before that. Imported targets do not follow these rules: GetFullName
 * and GetSOName read their import information instead.
 */
#include "Model/plTarget.h"

#include "Language/plMakefile.h"
#include "Model/plTargetInternals.h"
#include "ostra/SystemTools.h"

namespace {

bool HasConfig(const char* config)
{
  return config && *config;
}

} // namespace

const char* plTarget::GetPrefixVariableInternal(bool implib)
{
  // Names the variable, not its value. The flag makes no difference for a static library, since
  // its archive is what others link to.
  switch (this->TargetTypeValue) {
    case STATIC_LIBRARY:
      return "PLIMO_STATIC_LIBRARY_PREFIX";
    case SHARED_LIBRARY:
      return implib ? "PLIMO_IMPORT_LIBRARY_PREFIX"
                    : "PLIMO_SHARED_LIBRARY_PREFIX";
    case MODULE_LIBRARY:
      return implib ? "PLIMO_IMPORT_LIBRARY_PREFIX"
                    : "PLIMO_SHARED_MODULE_PREFIX";
    case EXECUTABLE:
      // Executables have no general prefix variable, though they do have a suffix one below.
      // ComputeFullName therefore checks for empty text before it appends a language.
      return implib ? "PLIMO_IMPORT_LIBRARY_PREFIX" : "";
    default:
      return "";
  }
}

const char* plTarget::GetSuffixVariableInternal(bool implib)
{
  switch (this->TargetTypeValue) {
    case STATIC_LIBRARY:
      return "PLIMO_STATIC_LIBRARY_SUFFIX";
    case SHARED_LIBRARY:
      return implib ? "PLIMO_IMPORT_LIBRARY_SUFFIX"
                    : "PLIMO_SHARED_LIBRARY_SUFFIX";
    case MODULE_LIBRARY:
      return implib ? "PLIMO_IMPORT_LIBRARY_SUFFIX"
                    : "PLIMO_SHARED_MODULE_SUFFIX";
    case EXECUTABLE:
      return implib ? "PLIMO_IMPORT_LIBRARY_SUFFIX"
                    : "PLIMO_EXECUTABLE_SUFFIX";
    default:
      return "";
  }
}

std::string plTarget::GetFullName(const char* config, bool implib)
{
  if (this->IsImportedTarget) {
    return this->GetFullNameImported(config, implib);
  }
  return this->GetFullNameInternal(config, implib);
}

std::string plTarget::GetFullNameImported(const char* config, bool implib)
{
  // The import information holds a full path, of which only the last component is the file name.
  return plsys::SystemTools::GetFilenameName(
    this->ImportedGetFullPath(config, implib));
}

void plTarget::GetFullNameComponents(std::string& prefix, std::string& base,
                                     std::string& suffix, const char* config,
                                     bool implib)
{
  this->GetFullNameInternal(config, implib, prefix, base, suffix);
}

std::string plTarget::GetFullNameInternal(const char* config, bool implib)
{
  std::string prefix;
  std::string base;
  std::string suffix;
  this->GetFullNameInternal(config, implib, prefix, base, suffix);
  return prefix + base + suffix;
}

void plTarget::GetFullNameInternal(const char* config, bool implib,
                                   std::string& outPrefix,
                                   std::string& outBase,
                                   std::string& outSuffix)
{
  plTargetInternals& internal = *this->Internal.Get();
  // Nothing computed before the names are final gets into the map, where it would hide later
  // changes to the variables.
  if (!internal.FileNamesKept) {
    this->ComputeFullName(config, implib, outPrefix, outBase, outSuffix);
    return;
  }
  // Debug and DEBUG share one entry, while the import library has its own.
  std::pair<std::string, bool> key(plTargetInternals::ConfigKey(config),
                                   implib);
  auto i = internal.FullNameMap.find(key);
  if (i == internal.FullNameMap.end()) {
    plTargetInternals::FullNameParts parts;
    this->ComputeFullName(config, implib, parts.Prefix, parts.Base,
                          parts.Suffix);
    i = internal.FullNameMap.emplace(key, parts).first;
  }
  // The parts are copied out, so callers may alter their strings without touching the cache.
  outPrefix = i->second.Prefix;
  outBase = i->second.Base;
  outSuffix = i->second.Suffix;
}

void plTarget::ComputeFullName(const char* config, bool implib,
                               std::string& outPrefix, std::string& outBase,
                               std::string& outSuffix)
{
  if (this->TargetTypeValue != STATIC_LIBRARY &&
      this->TargetTypeValue != SHARED_LIBRARY &&
      this->TargetTypeValue != MODULE_LIBRARY &&
      this->TargetTypeValue != EXECUTABLE) {
    // Other target types produce no library or program file, so the bare target name stands
    // without prefix or suffix.
    outPrefix.clear();
    outBase = this->Name;
    outSuffix.clear();
    return;
  }
  // A platform without import libraries names none.
  if (implib &&
      !this->Makefile->GetDefinition("PLIMO_IMPORT_LIBRARY_SUFFIX")) {
    // Callers recognize a missing import library by the empty name. GenerateTargetManifest, for
    // one, skips it.
    outPrefix.clear();
    outBase.clear();
    outSuffix.clear();
    return;
  }
  // A static library is its own import library.
  if (this->TargetTypeValue == STATIC_LIBRARY) {
    // This comes after the platform check on purpose: where no import suffix is defined, a request
    // for a static library's import name has already returned empty.
    implib = false;
  }

  const char* targetPrefix =
    this->GetProperty(implib ? "IMPORT_PREFIX" : "PREFIX");
  const char* targetSuffix =
    this->GetProperty(implib ? "IMPORT_SUFFIX" : "SUFFIX");
  // Copies: the language-specific lookups below read further properties.
  std::string prefixText = targetPrefix ? targetPrefix : "";
  std::string suffixText = targetSuffix ? targetSuffix : "";
  // Whether a property is set is kept apart from its text. One set to empty therefore still counts
  // and blocks the variable lookups below, which is how a project asks for no prefix.
  bool havePrefix = targetPrefix != nullptr;
  bool haveSuffix = targetSuffix != nullptr;

  const char* configPostfix = nullptr;
  std::string postfixText;
  if (HasConfig(config)) {
    // Configuration Debug reads DEBUG_POSTFIX, so a value of _d turns base foo into foo_d.
    std::string configProp = plsys::SystemTools::UpperCase(config);
    configProp += "_POSTFIX";
    configPostfix = this->GetProperty(configProp.c_str());
    if (configPostfix &&
        (this->IsAppBundleOnApple() || this->IsFrameworkOnApple())) {
      // The name inside an app bundle or framework stays the same in all configurations.
      configPostfix = nullptr;
    }
    if (configPostfix) {
      postfixText = configPostfix;
    }
  }

  const char* prefixVar = this->GetPrefixVariableInternal(implib);
  const char* suffixVar = this->GetSuffixVariableInternal(implib);

  if (const char* ll = this->GetLinkerLanguage(config)) {
    std::string lang = ll;
    if (!haveSuffix && suffixVar && *suffixVar) {
      // The target's property comes first, then the variable for the linker language, such as
      // PLIMO_SHARED_LIBRARY_SUFFIX_CXX, and last the general variable.
      std::string langSuff = suffixVar + std::string("_") + lang;
      if (const char* v = this->Makefile->GetDefinition(langSuff.c_str())) {
        suffixText = v;
        haveSuffix = true;
      }
    }
    // The emptiness test matters for executables, whose prefix variable is empty. Without it the
    // lookup would be for just an underscore and the language.
    if (!havePrefix && prefixVar && *prefixVar) {
      std::string langPrefix = prefixVar + std::string("_") + lang;
      if (const char* v = this->Makefile->GetDefinition(langPrefix.c_str())) {
        prefixText = v;
        havePrefix = true;
      }
    }
  }

  // Reached with havePrefix false only if neither the property nor the language's variable settled
  // the prefix. The suffix follows the same rule.
  if (!havePrefix && prefixVar) {
    prefixText = this->Makefile->GetSafeDefinition(prefixVar);
  }
  if (!haveSuffix && suffixVar) {
    suffixText = this->Makefile->GetSafeDefinition(suffixVar);
  }

  // This stands after the lookups so that it overrides even an explicit PREFIX or SUFFIX: the
  // binary in Foo.framework is called just Foo.
  if (this->IsFrameworkOnApple()) {
    prefixText.clear();
    suffixText.clear();
  }

  outPrefix = prefixText;
  // The base grows in a fixed order of output name, configuration postfix and soversion. Output
  // name foo, postfix _d and SOVERSION 3 give foo_d-3.
  outBase = this->GetOutputName(config, implib);
  outBase += postfixText;

  const char* soversion = this->GetProperty("SOVERSION");
  // Only the runtime file carries this version. The import library keeps a name without it, so the
  // name to link against stays stable.
  if (soversion && this->TargetTypeValue == SHARED_LIBRARY && !implib &&
      this->Makefile->IsOn("PLIMO_SHARED_LIBRARY_NAME_WITH_VERSION")) {
    outBase += "-";
    outBase += soversion;
  }
  outSuffix = suffixText;
}

// Names of libraries and executables ------------------------------------------

void plTarget::GetLibraryNames(std::string& name, std::string& soName,
                               std::string& realName, std::string& impName,
                               std::string& pdbName, const char* config)
{
  if (this->IsImportedTarget) {
    std::string msg = "GetLibraryNames called on imported target: ";
    msg += this->Name;
    this->Makefile->IssueMessage(plimo::INTERNAL_ERROR, msg);
    // The output strings are left as the caller passed them.
    return;
  }
  plTargetInternals& internal = *this->Internal.Get();
  // Follows the same rule as GetFullNameInternal, but keeps all five names together so that they
  // stem from one computation.
  if (!internal.FileNamesKept) {
    this->ComputeLibraryNames(name, soName, realName, impName, pdbName,
                              config);
    return;
  }
  std::string key = plTargetInternals::ConfigKey(config);
  auto i = internal.LibraryNamesMap.find(key);
  if (i == internal.LibraryNamesMap.end()) {
    plTargetInternals::LibraryNames names;
    this->ComputeLibraryNames(names.Name, names.SOName, names.RealName,
                              names.ImpName, names.PDBName, config);
    i = internal.LibraryNamesMap.emplace(key, names).first;
  }
  name = i->second.Name;
  soName = i->second.SOName;
  realName = i->second.RealName;
  impName = i->second.ImpName;
  pdbName = i->second.PDBName;
}

void plTarget::ComputeLibraryNames(std::string& name, std::string& soName,
                                   std::string& realName,
                                   std::string& impName, std::string& pdbName,
                                   const char* config)
{
  // With linker language C this becomes PLIMO_SHARED_LIBRARY_SONAME_C_FLAG, and without a language
  // PLIMO_SHARED_LIBRARY_SONAME_FLAG.
  std::string sonameFlag = "PLIMO_SHARED_LIBRARY_SONAME";
  if (const char* ll = this->GetLinkerLanguage(config)) {
    sonameFlag += "_";
    sonameFlag += ll;
  }
  sonameFlag += "_FLAG";

  const char* versionProp = this->GetProperty("VERSION");
  const char* soversionProp = this->GetProperty("SOVERSION");
  std::string version = versionProp ? versionProp : "";
  std::string soversion = soversionProp ? soversionProp : "";
  bool haveVersion = versionProp != nullptr;
  bool haveSoversion = soversionProp != nullptr;
  // Versions in the file name make sense only where a soname can be set at link time. A framework
  // already carries its version in the directory path.
  if ((this->TargetTypeValue != SHARED_LIBRARY &&
       this->TargetTypeValue != MODULE_LIBRARY) ||
      !this->Makefile->GetDefinition(sonameFlag.c_str()) ||
      this->IsFrameworkOnApple()) {
    haveVersion = false;
    haveSoversion = false;
  }
  // VERSION alone also serves as the soversion. In the opposite case, with SOVERSION alone, the
  // real name further down takes the soversion.
  if (haveVersion && !haveSoversion) {
    soversion = version;
    haveSoversion = true;
  }

  std::string prefix;
  std::string base;
  std::string suffix;
  this->GetFullNameInternal(config, false, prefix, base, suffix);
  name = prefix + base + suffix;

  // Apple puts the version between base and suffix, others after the name.
  bool apple = this->Makefile->IsOn("APPLE");
  // With prefix lib, base foo, suffix .so, VERSION 1.2.3 and SOVERSION 1, name is libfoo.so,
  // soName libfoo.so.1 and realName libfoo.so.1.2.3. On Apple with suffix .dylib the last two are
  // libfoo.1.dylib and libfoo.1.2.3.dylib.
  soName = apple ? prefix + base : name;
  if (haveSoversion) {
    soName += ".";
    soName += soversion;
  }
  if (apple) {
    soName += suffix;
  }
  // Without any version both soName and realName equal name, so callers can compare them to see
  // whether there are separate files.
  realName = apple ? prefix + base : name;
  if (haveVersion) {
    realName += ".";
    realName += version;
  } else if (haveSoversion) {
    realName += ".";
    realName += soversion;
  }
  if (apple) {
    realName += suffix;
  }

  if (this->TargetTypeValue == SHARED_LIBRARY ||
      this->TargetTypeValue == MODULE_LIBRARY) {
    // May still come back empty, on a platform that defines no import library suffix.
    impName = this->GetFullNameInternal(config, true);
  } else {
    impName.clear();
  }
  // The .pdb name replaces the suffix and leaves out both versions appended above, but a
  // configuration postfix is part of base and stays.
  pdbName = prefix + base + ".pdb";
}

void plTarget::GetExecutableNames(std::string& name, std::string& realName,
                                  std::string& impName, std::string& pdbName,
                                  const char* config)
{
  if (this->IsImportedTarget) {
    std::string msg = "GetExecutableNames called on imported target: ";
    msg += this->Name;
    this->Makefile->IssueMessage(plimo::INTERNAL_ERROR, msg);
  }
  const char* versionProp = this->GetProperty("VERSION");
  std::string version = versionProp ? versionProp : "";
  // Xcode builds get no versioned executable name, so there realName equals name.
  bool haveVersion = versionProp && this->TargetTypeValue == EXECUTABLE &&
    !this->Makefile->IsOn("XCODE");

  std::string prefix;
  std::string base;
  std::string suffix;
  this->GetFullNameInternal(config, false, prefix, base, suffix);
  name = prefix + base + suffix;
  realName = name;
  // Executables join the version with a dash where libraries use a dot: foo with VERSION 1.2 has
  // the real name foo-1.2.
  if (haveVersion) {
    realName += "-";
    realName += version;
  }
  // An executable gets an import name whether or not it exports symbols. It is empty where the
  // platform defines no import library suffix.
  impName = this->GetFullNameInternal(config, true);
  pdbName = prefix + base + ".pdb";
}

std::string plTarget::NormalGetRealName(const char* config)
{
  if (this->IsImportedTarget) {
    std::string msg = "NormalGetRealName called on imported target: ";
    msg += this->Name;
    this->Makefile->IssueMessage(plimo::INTERNAL_ERROR, msg);
  }
  std::string name;
  std::string soName;
  std::string realName;
  std::string impName;
  std::string pdbName;
  // Every type other than an executable takes the library path. Both calls fill all five names, or
  // four for an executable, and only the real name is used.
  if (this->TargetTypeValue == EXECUTABLE) {
    this->GetExecutableNames(name, realName, impName, pdbName, config);
  } else {
    this->GetLibraryNames(name, soName, realName, impName, pdbName, config);
  }
  return realName;
}

std::string plTarget::GetSOName(const char* config)
{
  if (this->IsImportedTarget) {
    ImportInfo const* info = this->GetImportInfo(config);
    // An imported target may have no information for this configuration, and callers see that as
    // an empty soname.
    if (!info) {
      return "";
    }
    // The runtime loader looks for a library without soname by its name.
    if (info->NoSOName) {
      return plsys::SystemTools::GetFilenameName(info->Location);
    }
    return info->SOName;
  }
  std::string name;
  std::string soName;
  std::string realName;
  std::string impName;
  std::string pdbName;
  // For a type that carries no version, such as a static library, the soname comes out equal to
  // the plain name.
  this->GetLibraryNames(name, soName, realName, impName, pdbName, config);
  return soName;
}

std::string plTarget::GetPDBName(const char* config)
{
  std::string prefix;
  std::string base;
  std::string suffix;
  this->GetFullNameInternal(config, false, prefix, base, suffix);
  // Must follow the same rule as ComputeLibraryNames and GetExecutableNames, or the name given
  // here would differ from the one in the manifest.
  return prefix + base + ".pdb";
}

bool plTarget::IsImportedSharedLibWithoutSOName(const char* config)
{
  if (this->IsImportedTarget && this->TargetTypeValue == SHARED_LIBRARY) {
    // Missing import information gives false, the same answer as a library that has a soname.
    if (ImportInfo const* info = this->GetImportInfo(config)) {
      return info->NoSOName;
    }
  }
  return false;
}
