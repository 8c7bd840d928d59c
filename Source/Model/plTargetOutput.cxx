#include "Model/plTarget.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTargetInternals.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <cstring>

namespace {

bool HasConfig(const char* config)
{
  return config && *config;
}

} // namespace

// Output kinds and directories ------------------------------------------------

const char* plTarget::GetOutputTargetType(bool implib)
{
  switch (this->TargetTypeValue) {
    case SHARED_LIBRARY:
      if (this->DLLPlatform) {
        return implib ? "ARCHIVE" : "RUNTIME";
      }
      return "LIBRARY";
    case STATIC_LIBRARY:
      return "ARCHIVE";
    case MODULE_LIBRARY:
      return implib ? "ARCHIVE" : "LIBRARY";
    case EXECUTABLE:
      return implib ? "ARCHIVE" : "RUNTIME";
    default:
      return "";
  }
}

plTarget::OutputInfo const* plTarget::GetOutputInfo(const char* config)
{
  if (this->IsImportedTarget) {
    return nullptr;
  }
  if (this->TargetTypeValue != EXECUTABLE &&
      this->TargetTypeValue != STATIC_LIBRARY &&
      this->TargetTypeValue != SHARED_LIBRARY &&
      this->TargetTypeValue != MODULE_LIBRARY) {
    std::string msg = "plTarget::GetOutputInfo called for ";
    msg += this->Name;
    msg += " which has type ";
    msg += TargetTypeNames[this->TargetTypeValue];
    this->Makefile->IssueMessage(plimo::INTERNAL_ERROR, msg);
    return nullptr;
  }
  std::string key = plTargetInternals::ConfigKey(config);
  auto i = this->Internal->OutputInfoMap.find(key);
  if (i == this->Internal->OutputInfoMap.end()) {
    OutputInfo info;
    this->ComputeOutputDir(config, false, info.OutDir);
    this->ComputeOutputDir(config, true, info.ImpDir);
    i = this->Internal->OutputInfoMap.emplace(key, info).first;
  }
  return &i->second;
}

void plTarget::ComputeOutputDir(const char* config, bool implib,
                                std::string& out)
{
  std::string conf = config ? config : "";

  std::string targetTypeName = this->GetOutputTargetType(implib);
  const char* propertyName = nullptr;
  std::string propertyNameStr = targetTypeName;
  if (!propertyNameStr.empty()) {
    propertyNameStr += "_OUTPUT_DIRECTORY";
    propertyName = propertyNameStr.c_str();
  }
  const char* configProp = nullptr;
  std::string configPropStr = targetTypeName;
  if (!configPropStr.empty()) {
    configPropStr += "_OUTPUT_DIRECTORY_";
    configPropStr += plsys::SystemTools::UpperCase(conf);
    configProp = configPropStr.c_str();
  }

  const char* outdir = nullptr;
  if (configProp && (outdir = this->GetProperty(configProp))) {
    out = outdir;
    // The value names the configuration's own directory already.
    conf.clear();
  } else if (propertyName && (outdir = this->GetProperty(propertyName))) {
    out = outdir;
  } else if (this->TargetTypeValue == EXECUTABLE) {
    out = this->Makefile->GetSafeDefinition("EXECUTABLE_OUTPUT_PATH");
  } else if (this->TargetTypeValue == STATIC_LIBRARY ||
             this->TargetTypeValue == SHARED_LIBRARY ||
             this->TargetTypeValue == MODULE_LIBRARY) {
    out = this->Makefile->GetSafeDefinition("LIBRARY_OUTPUT_PATH");
  }
  if (out.empty()) {
    out = ".";
  }

  out = plsys::SystemTools::CollapseFullPath(
    out.c_str(), this->Makefile->GetStartOutputDirectory());

  if (!conf.empty()) {
    this->Makefile->GetLocalGenerator()
      ->GetGlobalGenerator()
      ->AppendDirectoryForConfig("/", conf.c_str(), "", out);
  }
}

std::string plTarget::GetOutputName(const char* config, bool implib)
{
  std::vector<std::string> props;
  std::string type = this->GetOutputTargetType(implib);
  std::string configUpper = plTargetInternals::ConfigKey(config);
  if (!type.empty() && !configUpper.empty()) {
    props.push_back(type + "_OUTPUT_NAME_" + configUpper);
  }
  if (!type.empty()) {
    props.push_back(type + "_OUTPUT_NAME");
  }
  if (!configUpper.empty()) {
    props.push_back("OUTPUT_NAME_" + configUpper);
    props.push_back(configUpper + "_OUTPUT_NAME");
  }
  props.push_back("OUTPUT_NAME");

  for (std::string const& prop : props) {
    if (const char* outName = this->GetProperty(prop.c_str())) {
      return outName;
    }
  }
  return this->Name;
}

// Directories, full paths and locations ----------------------------------------

std::string plTarget::GetDirectory(const char* config, bool implib)
{
  if (this->IsImportedTarget) {
    return plsys::SystemTools::GetFilenamePath(
      this->ImportedGetFullPath(config, implib));
  }
  if (OutputInfo const* info = this->GetOutputInfo(config)) {
    return implib ? info->ImpDir : info->OutDir;
  }
  return std::string();
}

std::string plTarget::GetFullPath(const char* config, bool implib,
                                  bool realname)
{
  if (this->IsImportedTarget) {
    return this->ImportedGetFullPath(config, implib);
  }
  return this->NormalGetFullPath(config, implib, realname);
}

void plTarget::AppendBundleParts(std::string& path, const char* config)
{
  if (this->IsAppBundleOnApple()) {
    path += this->GetFullName(config, false);
    path += ".app/Contents/MacOS/";
  }
  if (this->IsFrameworkOnApple()) {
    path += this->GetFullName(config, false);
    path += ".framework/Versions/";
    path += this->GetFrameworkVersion();
    path += "/";
  }
}

std::string plTarget::NormalGetFullPath(const char* config, bool implib,
                                        bool realname)
{
  plTargetInternals& internal = *this->Internal.Get();
  if (!internal.FileNamesKept) {
    return this->ComputeFullPath(config, implib, realname);
  }
  std::pair<std::string, int> key(plTargetInternals::ConfigKey(config),
                                  (implib ? 2 : 0) + (realname ? 1 : 0));
  auto i = internal.FullPathMap.find(key);
  if (i == internal.FullPathMap.end()) {
    i = internal.FullPathMap
          .emplace(key, this->ComputeFullPath(config, implib, realname))
          .first;
  }
  return i->second;
}

std::string plTarget::ComputeFullPath(const char* config, bool implib,
                                      bool realname)
{
  std::string fpath = this->GetDirectory(config, implib);
  fpath += "/";
  this->AppendBundleParts(fpath, config);
  if (implib) {
    fpath += this->GetFullName(config, true);
  } else if (realname) {
    fpath += this->NormalGetRealName(config);
  } else {
    fpath += this->GetFullName(config, false);
  }
  return fpath;
}

std::string plTarget::ImportedGetFullPath(const char* config, bool implib)
{
  std::string result;
  if (ImportInfo const* info = this->GetImportInfo(config)) {
    result = implib ? info->ImportLibrary : info->Location;
  }
  if (result.empty()) {
    result = this->Name;
    result += "-NOTFOUND";
  }
  return result;
}

const char* plTarget::GetLocation(const char* config)
{
  if (this->IsImportedTarget) {
    return this->ImportedGetLocation(config);
  }
  return this->NormalGetLocation(config);
}

const char* plTarget::ImportedGetLocation(const char* config)
{
  this->Location = this->ImportedGetFullPath(config, false);
  return this->Location.c_str();
}

const char* plTarget::NormalGetLocation(const char* config)
{
  if (config) {
    this->Location = this->GetFullPath(config, false, false);
    return this->Location.c_str();
  }
  // The build-time location, with a placeholder for the configuration
  // directory of multi-configuration tools.
  this->Location = this->GetDirectory();
  if (!this->Location.empty()) {
    this->Location += "/";
  }
  const char* cfgid = this->Makefile->GetDefinition("PLIMO_CFG_INTDIR");
  if (cfgid && strcmp(cfgid, ".") != 0) {
    this->Location += cfgid;
    this->Location += "/";
  }
  this->AppendBundleParts(this->Location, nullptr);
  this->Location += this->GetFullName(nullptr, false);
  return this->Location.c_str();
}

// Property reads ----------------------------------------------------------------

const char* plTarget::GetProperty(const char* prop)
{
  return this->GetProperty(prop, plProperty::TARGET);
}

bool plTarget::GetPropertyAsBool(const char* prop)
{
  return plSystemTools::IsOn(this->GetProperty(prop));
}

void plTarget::RefreshLocationProperty(const char* prop)
{
  if (strcmp(prop, "LOCATION") == 0) {
    this->SetProperty("LOCATION", this->GetLocation(nullptr));
  } else if (strncmp(prop, "LOCATION_", 9) == 0) {
    std::string configName = prop + 9;
    this->SetProperty(prop, this->GetLocation(configName.c_str()));
  } else {
    std::string::size_type len = strlen(prop);
    if (len > 9 && strcmp(prop + len - 9, "_LOCATION") == 0) {
      std::string configName(prop, len - 9);
      if (configName != "IMPORTED") {
        this->SetProperty(prop, this->GetLocation(configName.c_str()));
      }
    }
  }
}

const char* plTarget::GetProperty(const char* prop,
                                  plProperty::ScopeType scope)
{
  if (!prop) {
    return nullptr;
  }
  if (this->TargetTypeValue == EXECUTABLE ||
      this->TargetTypeValue == STATIC_LIBRARY ||
      this->TargetTypeValue == SHARED_LIBRARY ||
      this->TargetTypeValue == MODULE_LIBRARY ||
      this->TargetTypeValue == UNKNOWN_LIBRARY) {
    this->RefreshLocationProperty(prop);
  }
  if (strcmp(prop, "IMPORTED") == 0) {
    return this->IsImportedTarget ? "TRUE" : "FALSE";
  }
  if (strcmp(prop, "SOURCES") == 0) {
    std::string ss;
    const char* sep = "";
    for (plSourceFile* sf : this->SourceFiles) {
      ss += sep;
      sep = ";";
      plSourceFileLocation const& location = sf->GetLocation();
      if (*location.GetDirectory()) {
        ss += location.GetDirectory();
        ss += "/";
      }
      ss += location.GetName();
    }
    this->SetProperty("SOURCES", ss.c_str());
  }
  if (strcmp(prop, "TYPE") == 0) {
    int t = this->TargetTypeValue;
    return t >= EXECUTABLE && t <= UNKNOWN_LIBRARY ? TargetTypeNames[t]
                                                   : nullptr;
  }
  bool chain = false;
  const char* retVal = this->Properties.GetPropertyValue(prop, scope, chain);
  if (chain) {
    return this->Makefile->GetProperty(prop, scope);
  }
  return retVal;
}

const char* plTarget::GetFeature(const char* feature, const char* config)
{
  if (HasConfig(config)) {
    std::string featureConfig = feature;
    featureConfig += "_";
    featureConfig += plsys::SystemTools::UpperCase(config);
    if (const char* value = this->GetProperty(featureConfig.c_str())) {
      return value;
    }
  }
  if (const char* value = this->GetProperty(feature)) {
    return value;
  }
  return this->Makefile->GetFeature(feature, config);
}
