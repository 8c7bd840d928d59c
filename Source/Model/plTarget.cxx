/*
 * Keeps the type, the properties and the cached link and file-name data of one build target, and
 * drops cached data when a property it may depend on changes. SetType comes before SetMakefile,
 * because the defaults applied there depend on the type. SetMakefile also records the platform,
 * the policy settings and the backtrace as they are at that moment. FinishConfigure empties the
 * caches once more before the library dependencies are analyzed. Property changes should go
 * through SetProperty or AppendProperty, as these do the invalidation.
 */
#include "Model/plTarget.h"

#include "Driver/plimo.h"
#include "Language/plMakefile.h"
#include "Language/plPolicies.h"
#include "Model/plTargetInternals.h"
#include "System/plSystemTools.h"
#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cassert>
#include <cstring>

// ORDER TARGET TYPES
const char* plTarget::TargetTypeNames[] = {
  "EXECUTABLE",        "STATIC_LIBRARY",   "SHARED_LIBRARY",
  "MODULE_LIBRARY",    "UTILITY",          "GLOBAL_TARGET",
  "INSTALL_FILES",     "INSTALL_PROGRAMS", "INSTALL_DIRECTORY",
  "UNKNOWN_LIBRARY"
};

// Internal data and link information ----------------------------------------

plTargetInternalPointer::plTargetInternalPointer()
  : Pointer(new plTargetInternals)
{
}

// Gives the copy its own internals, so that clearing the caches of one target does not touch those
// of the other.
plTargetInternalPointer::plTargetInternalPointer(
  plTargetInternalPointer const& r)
  : Pointer(new plTargetInternals(*r.Pointer))
{
}

plTargetInternalPointer& plTargetInternalPointer::operator=(
  plTargetInternalPointer const& r)
{
  if (this != &r) {
    this->Pointer.reset(new plTargetInternals(*r.Pointer));
  }
  return *this;
}

plTargetInternalPointer::~plTargetInternalPointer() = default;

plTargetLinkInformationMap::plTargetLinkInformationMap(
  plTargetLinkInformationMap const& r)
{
  // Targets are copied only before any link information exists.
  assert(r.Records.empty());
  (void)r;
}

// Nothing is taken over from r: the target of the assignment ends up empty, and where assertions
// are enabled a source with records stops the program.
plTargetLinkInformationMap& plTargetLinkInformationMap::operator=(
  plTargetLinkInformationMap const& r)
{
  assert(r.Records.empty());
  if (this != &r) {
    this->Records.clear();
  }
  return *this;
}

// The record ----------------------------------------------------------------

plTarget::plTarget()
  : TargetTypeValue(UTILITY)
  , HaveInstallRule(false)
  , RecordDependencies(false)
  , DLLPlatform(false)
  , IsImportedTarget(false)
  , Makefile(nullptr)
  , PolicyStatusPLP0003(plPolicies::WARN)
  , PolicyStatusPLP0004(plPolicies::WARN)
  , PolicyStatusPLP0008(plPolicies::WARN)
{
}

plTarget::plTarget(plTarget const& r) = default;
plTarget& plTarget::operator=(plTarget const& r) = default;
plTarget::~plTarget() = default;

// The name is stored even if the type is then refused; the type and RecordDependencies keep their
// former values in that case.
void plTarget::SetType(TargetType type, const char* name)
{
  this->Name = name ? name : "";
  if (type == INSTALL_FILES || type == INSTALL_PROGRAMS ||
      type == INSTALL_DIRECTORY) {
    const char* e = "SetType called on plTarget for INSTALL_FILES, "
                    "INSTALL_PROGRAMS, or INSTALL_DIRECTORY ";
    // Before SetMakefile there is no makefile to give the message its context, so it goes out as a
    // plain error.
    if (this->Makefile) {
      this->Makefile->IssueMessage(plimo::INTERNAL_ERROR, e);
    } else {
      plSystemTools::Error(e);
    }
    return;
  }
  this->TargetTypeValue = type;
  // UNKNOWN_LIBRARY is left out, although IsLinkable accepts it.
  this->RecordDependencies = type == STATIC_LIBRARY ||
    type == SHARED_LIBRARY || type == MODULE_LIBRARY;
}

void plTarget::SetMakefile(plMakefile* mf)
{
  // Assigned first, since ApplyPropertyDefaults reads the configurations through this member.
  this->Makefile = mf;
  this->Properties.SetPlimoInstance(mf->GetPlimoInstance());
  // Read once here; a later change of these variables does not alter what HasImportLibrary
  // answers.
  this->DLLPlatform =
    mf->IsOn("WIN32") || mf->IsOn("CYGWIN") || mf->IsOn("MINGW");
  this->ApplyPropertyDefaults();
  mf->GetBacktrace(this->Internal->Backtrace);
  // The settings in force at this point stay with the target, even if the directory changes its
  // policies afterwards.
  this->PolicyStatusPLP0003 = mf->GetPolicyStatus(plPolicies::PLP0003);
  this->PolicyStatusPLP0004 = mf->GetPolicyStatus(plPolicies::PLP0004);
  this->PolicyStatusPLP0008 = mf->GetPolicyStatus(plPolicies::PLP0008);
}

void plTarget::ApplyPropertyDefaults()
{
  this->SetPropertyDefault("INSTALL_NAME_DIR", "");
  this->SetPropertyDefault("INSTALL_RPATH", "");
  this->SetPropertyDefault("INSTALL_RPATH_USE_LINK_PATH", "OFF");
  this->SetPropertyDefault("SKIP_BUILD_RPATH", "OFF");
  this->SetPropertyDefault("BUILD_WITH_INSTALL_RPATH", "OFF");
  this->SetPropertyDefault("ARCHIVE_OUTPUT_DIRECTORY", nullptr);
  this->SetPropertyDefault("LIBRARY_OUTPUT_DIRECTORY", nullptr);
  this->SetPropertyDefault("RUNTIME_OUTPUT_DIRECTORY", nullptr);
  this->SetPropertyDefault("Fortran_MODULE_DIRECTORY", nullptr);
  this->SetPropertyDefault("OSX_ARCHITECTURES", nullptr);

  // ORDER OUTPUT KINDS: the per-configuration output directory prefixes.
  static const char* configProps[] = { "ARCHIVE_OUTPUT_DIRECTORY_",
                                       "LIBRARY_OUTPUT_DIRECTORY_",
                                       "RUNTIME_OUTPUT_DIRECTORY_", nullptr };
  std::vector<std::string> configNames;
  this->Makefile->GetConfigurations(configNames);
  for (std::string const& config : configNames) {
    // The configuration Debug yields ARCHIVE_OUTPUT_DIRECTORY_DEBUG and its two siblings, and
    // DEBUG_POSTFIX for targets that are not executables.
    std::string configUpper = plsys::SystemTools::UpperCase(config);
    for (const char* const* p = configProps; *p; ++p) {
      std::string property = *p;
      property += configUpper;
      this->SetPropertyDefault(property.c_str(), nullptr);
    }
    // Executables never get a postfix by default.
    if (this->TargetTypeValue != EXECUTABLE) {
      std::string property = configUpper;
      property += "_POSTFIX";
      this->SetPropertyDefault(property.c_str(), nullptr);
    }
  }
}

plListFileBacktrace const& plTarget::GetBacktrace() const
{
  return this->Internal->Backtrace;
}

// With output directory /b, the target app gets /b/PlimoFiles/app.dir, so targets of one directory
// are kept apart by their names.
std::string plTarget::GetSupportDirectory() const
{
  std::string dir = this->Makefile->GetCurrentOutputDirectory();
  dir += "/PlimoFiles";
  dir += "/";
  dir += this->Name;
  dir += ".dir";
  return dir;
}

// Values computed while the project was still being configured may rest on settings that changed
// since, so the caches are emptied first. FileNamesKept is turned on only when the name maps are
// empty, and AnalyzeLibDependencies runs last.
void plTarget::FinishConfigure()
{
  this->ClearLinkMaps();
  // Output directories may depend on variables set after a first query.
  this->ClearOutputInfo();
  this->ClearFileNames();
  this->Internal->FileNamesKept = true;
  this->AnalyzeLibDependencies(*this->Makefile);
}

void plTarget::ClearLinkMaps()
{
  this->Internal->LinkImplMap.clear();
  this->Internal->LinkInterfaceMap.clear();
  this->Internal->LinkClosureMap.clear();
}

void plTarget::ClearOutputInfo()
{
  this->Internal->OutputInfoMap.clear();
}

void plTarget::ClearFileNames()
{
  this->Internal->FullNameMap.clear();
  this->Internal->FullPathMap.clear();
  this->Internal->LibraryNamesMap.clear();
}

// Predicates ----------------------------------------------------------------

bool plTarget::IsExecutableWithExports()
{
  return this->TargetTypeValue == EXECUTABLE &&
    this->GetPropertyAsBool("ENABLE_EXPORTS");
}

// Other targets may link to an executable only if it has ENABLE_EXPORTS set; utilities and the
// install types never qualify.
bool plTarget::IsLinkable()
{
  return this->TargetTypeValue == STATIC_LIBRARY ||
    this->TargetTypeValue == SHARED_LIBRARY ||
    this->TargetTypeValue == MODULE_LIBRARY ||
    this->TargetTypeValue == UNKNOWN_LIBRARY ||
    this->IsExecutableWithExports();
}

// Module libraries have none, even on a DLL platform. Before SetMakefile the answer is false for
// every type.
bool plTarget::HasImportLibrary()
{
  return this->DLLPlatform &&
    (this->TargetTypeValue == SHARED_LIBRARY ||
     this->IsExecutableWithExports());
}

// The type, the APPLE variable and the property must all agree; FRAMEWORK on a static library, for
// example, has no effect here.
bool plTarget::IsFrameworkOnApple()
{
  return this->TargetTypeValue == SHARED_LIBRARY &&
    this->Makefile->IsOn("APPLE") && this->GetPropertyAsBool("FRAMEWORK");
}

bool plTarget::IsAppBundleOnApple()
{
  return this->TargetTypeValue == EXECUTABLE &&
    this->Makefile->IsOn("APPLE") && this->GetPropertyAsBool("MACOSX_BUNDLE");
}

// Without a configuration name the result is OPTIMIZED. The name is upper-cased but the list
// entries are not, so Debug is found through an entry DEBUG and not through one spelled Debug.
plTarget::LinkLibraryType plTarget::ComputeLinkType(const char* config)
{
  if (!config || !*config) {
    return OPTIMIZED;
  }
  std::vector<std::string> const& debugConfigs =
    this->Makefile->GetPlimoInstance()->GetDebugConfigs();
  std::string configUpper = plsys::SystemTools::UpperCase(config);
  return std::find(debugConfigs.begin(), debugConfigs.end(), configUpper) !=
      debugConfigs.end()
    ? DEBUG
    : OPTIMIZED;
}

// Properties ----------------------------------------------------------------

void plTarget::SetProperty(const char* prop, const char* value)
{
  if (!prop) {
    return;
  }
  this->Properties.SetProperty(prop, value, plProperty::TARGET);
  // Follows the store, so that anything recomputed after the clearing sees the new value.
  this->MaybeInvalidatePropertyCache(prop);
}

void plTarget::AppendProperty(const char* prop, const char* value)
{
  if (!prop) {
    return;
  }
  this->Properties.AppendProperty(prop, value, plProperty::TARGET);
  this->MaybeInvalidatePropertyCache(prop);
}

void plTarget::MaybeInvalidatePropertyCache(const char* prop)
{
  // File names are dropped for every property, without working out which ones influence them; they
  // are simply computed again when next needed.
  this->ClearFileNames();
  if (this->IsImportedTarget) {
    // The prefix covers all properties that start with IMPORTED, including per-configuration ones.
    // For an imported target the link maps are not cleared here, because the LINK_INTERFACE_ test
    // belongs to the other branch.
    if (strncmp(prop, "IMPORTED", 8) == 0) {
      this->Internal->ImportInfoMap.clear();
    }
  } else if (strncmp(prop, "LINK_INTERFACE_", 15) == 0) {
    this->ClearLinkMaps();
  }
  // The output directories are recomputed from the changed property.
  if (strstr(prop, "_OUTPUT_DIRECTORY")) {
    // The text may stand anywhere in the name, so RUNTIME_OUTPUT_DIRECTORY and
    // RUNTIME_OUTPUT_DIRECTORY_DEBUG both lead here.
    this->ClearOutputInfo();
  }
}

// Comparing prefixes includes the per-configuration forms such as LINK_INTERFACE_LIBRARIES_DEBUG.
// The check reads the stored value, so it has to follow the change of the property; context is
// where an error is issued.
void plTarget::CheckProperty(const char* prop, plMakefile* context)
{
  if (strncmp(prop, "LINK_INTERFACE_LIBRARIES", 24) == 0) {
    this->CheckInterfaceProperty(prop, false, context);
  }
  if (strncmp(prop, "IMPORTED_LINK_INTERFACE_LIBRARIES", 33) == 0) {
    this->CheckInterfaceProperty(prop, true, context);
  }
}

void plTarget::CheckInterfaceProperty(const char* prop, bool imported,
                                      plMakefile* context)
{
  const char* value = this->Properties.GetPropertyValue(prop);
  if (!value) {
    return;
  }
  // A keyword must fill a whole list item: a;debug;b matches, while mydebug does not. The
  // expression is compiled once and holds the result of its last find, so match_text has to be
  // read before the next search.
  static plsys::RegularExpression keys(
    "(^|;)(debug|optimized|general)(;|$)");
  if (!keys.find(value)) {
    return;
  }
  const char* base = imported ? "IMPORTED_LINK_INTERFACE_LIBRARIES"
                              : "LINK_INTERFACE_LIBRARIES";
  std::string e = "Property ";
  e += prop;
  e += " may not contain link-type keyword \"";
  // Group 2 is the keyword without the semicolons around it; only the first one found is named.
  e += keys.match_text(2);
  e += "\".  The ";
  e += base;
  e += " property has a per-configuration version called ";
  e += base;
  e += "_<CONFIG> which may be used to specify per-configuration rules.";
  if (!imported) {
    e += "  Alternatively, an IMPORTED library may be created, configured "
         "with a per-configuration location, and then named in the "
         "property value.  See the add_library command's IMPORTED mode for "
         "details.\n"
         "If you have a list of libraries that already contains the "
         "keyword, use the target_link_libraries command with its "
         "LINK_INTERFACE_LIBRARIES mode to set the property.  The command "
         "automatically recognizes link-type keywords and sets the "
         "LINK_INTERFACE_LIBRARIES and LINK_INTERFACE_LIBRARIES_DEBUG "
         "properties accordingly.";
  }
  // The value is reported but not removed from the property.
  context->IssueMessage(plimo::FATAL_ERROR, e);
}
