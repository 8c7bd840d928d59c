/*
 * Finds the files and link interface of an imported target by reading its IMPORTED_ properties.
 * GetImportInfo looks up the configuration in ImportInfoMap and calls ComputeImportInfo on a miss.
 * That search settles on one suffix, the first that yields a location or an import library, and
 * the remaining properties are then read with that suffix or, failing that, without one. A record
 * left with neither file means that nothing usable was found, and GetImportInfo turns it into
 * null.
 */
#include "Model/plTarget.h"

#include "Model/plTargetInternals.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <cstdio>

plTarget::ImportInfo const* plTarget::GetImportInfo(const char* config)
{
  if (!this->IsImportedTarget) {
    return nullptr;
  }
  // Unlike the other caches, no configuration is keyed NOCONFIG.
  std::string config_upper = config && *config
    ? plsys::SystemTools::UpperCase(config)
    : std::string("NOCONFIG");
  // The key is upper case, so Debug and DEBUG share one entry.
  auto i = this->Internal->ImportInfoMap.find(config_upper);
  if (i == this->Internal->ImportInfoMap.end()) {
    ImportInfo info;
    this->ComputeImportInfo(config_upper, info);
    // A failed search is stored too, as a record without files, so later requests return null
    // without searching again.
    i = this->Internal->ImportInfoMap.emplace(config_upper, info).first;
  }
  ImportInfo const& info = i->second;
  if (info.Location.empty() && info.ImportLibrary.empty()) {
    return nullptr;
  }
  return &info;
}

namespace {

// The property with the suffix, else without it; null when neither is set.
const char* WithFallback(plTarget* t, std::string const& base,
                         std::string const& suffix)
{
  std::string name = base + suffix;
  if (const char* value = t->GetProperty(name.c_str())) {
    return value;
  }
  return t->GetProperty(base.c_str());
}

} // namespace

void plTarget::ComputeImportInfo(std::string const& desired_config,
                                 ImportInfo& info)
{
  info.NoSOName = false;
  std::string suffix = "_" + desired_config;
  const char* loc = nullptr;
  const char* imp = nullptr;
  std::string locProp;
  std::string impProp;
  bool hasImportLibrary = this->HasImportLibrary();
  // Each call overwrites loc, so it may run only while both pointers are still null.
  auto lookup = [&](std::string const& suf) {
    locProp = "IMPORTED_LOCATION" + suf;
    loc = this->GetProperty(locProp.c_str());
    if (hasImportLibrary) {
      impProp = "IMPORTED_IMPLIB" + suf;
      imp = this->GetProperty(impProp.c_str());
    }
  };

  // A mapping names the only configurations that may be used.
  std::vector<std::string> mappedConfigs;
  std::string mapProp = "MAP_IMPORTED_CONFIG_" + desired_config;
  if (const char* mapValue = this->GetProperty(mapProp.c_str())) {
    plSystemTools::ExpandListArgument(mapValue, mappedConfigs);
  }
  for (auto mi = mappedConfigs.begin(); mi != mappedConfigs.end() && !loc &&
       !imp;
       ++mi) {
    std::string mcUpper = plsys::SystemTools::UpperCase(*mi);
    lookup("_" + mcUpper);
    if (loc || imp) {
      // Only a hit changes the suffix. With DEBUG mapped to Release;MinSizeRel and only
      // IMPORTED_LOCATION_MINSIZEREL set, it ends as _MINSIZEREL.
      suffix = "_" + mcUpper;
    }
  }
  // A mapping without a hit ends the search and leaves info empty. One that expands to no entries
  // does not count, and the normal search goes on.
  if (!mappedConfigs.empty() && !loc && !imp) {
    return;
  }

  if (!loc && !imp) {
    lookup(suffix);
  }
  if (!loc && !imp) {
    suffix.clear();
    lookup(suffix);
  }
  if (!loc && !imp) {
    std::vector<std::string> availableConfigs;
    if (const char* iconfigs = this->GetProperty("IMPORTED_CONFIGURATIONS")) {
      plSystemTools::ExpandListArgument(iconfigs, availableConfigs);
    }
    // As a last resort the first listed configuration with a file wins, so the list order matters.
    for (auto aci = availableConfigs.begin();
         !loc && !imp && aci != availableConfigs.end(); ++aci) {
      suffix = "_" + plsys::SystemTools::UpperCase(*aci);
      lookup(suffix);
    }
  }
  if (!loc && !imp) {
    return;
  }

  // When only an import library was found, loc is null and the location can still come from plain
  // IMPORTED_LOCATION, or stay empty.
  if (loc) {
    info.Location = loc;
  } else if (const char* l = WithFallback(this, "IMPORTED_LOCATION", suffix)) {
    info.Location = l;
  }

  if (this->TargetTypeValue == SHARED_LIBRARY) {
    if (const char* soname = WithFallback(this, "IMPORTED_SONAME", suffix)) {
      info.SOName = soname;
    }
    if (const char* noSO = WithFallback(this, "IMPORTED_NO_SONAME", suffix)) {
      info.NoSOName = plSystemTools::IsOn(noSO);
    }
  }

  if (imp) {
    info.ImportLibrary = imp;
  } else if (this->TargetTypeValue == SHARED_LIBRARY ||
             this->IsExecutableWithExports()) {
    if (const char* implib = WithFallback(this, "IMPORTED_IMPLIB", suffix)) {
      info.ImportLibrary = implib;
    }
  }

  if (const char* libs =
        WithFallback(this, "IMPORTED_LINK_INTERFACE_LIBRARIES", suffix)) {
    plSystemTools::ExpandListArgument(libs, info.LinkInterface.Libraries);
  }
  if (const char* libs =
        WithFallback(this, "IMPORTED_LINK_DEPENDENT_LIBRARIES", suffix)) {
    plSystemTools::ExpandListArgument(libs, info.LinkInterface.SharedDeps);
  }
  if (this->TargetTypeValue == STATIC_LIBRARY) {
    if (const char* langs =
          WithFallback(this, "IMPORTED_LINK_INTERFACE_LANGUAGES", suffix)) {
      plSystemTools::ExpandListArgument(langs, info.LinkInterface.Languages);
    }
    if (const char* reps = WithFallback(
          this, "IMPORTED_LINK_INTERFACE_MULTIPLICITY", suffix)) {
      // Text that does not start with a number leaves Multiplicity at 0.
      sscanf(reps, "%u", &info.LinkInterface.Multiplicity);
    }
  }
}
