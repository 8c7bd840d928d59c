/*
 * Computes, per configuration, what a target links itself and what it passes on to those that link
 * it. ComputeLinkImplementation cleans the requested libraries through CheckPLP0004 and sorts them
 * by configuration. ComputeLinkInterface takes an explicit property list, or else passes the
 * implementation on. Imported targets have no implementation, and their interface comes from the
 * import information. GetLinkInformation keeps the full link computation for each configuration.
 * The results live in maps owned by the target, so callers get borrowed pointers and must expect
 * null.
 */
#include "Model/plTarget.h"

#include "Driver/plimo.h"
#include "Generators/plComputeLinkInformation.h"
#include "Language/plMakefile.h"
#include "Language/plPolicies.h"
#include "Model/plTargetInternals.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace {

// Handed to each record as its deleter, so the deletion is compiled here, where the full class is
// included.
void DeleteLinkInformation(plComputeLinkInformation* info)
{
  delete info;
}

} // namespace

// Link implementation -----------------------------------------------------------

plTarget::LinkImplementation const* plTarget::GetLinkImplementation(
  const char* config)
{
  if (this->IsImportedTarget) {
    return nullptr;
  }
  std::string key = plTargetInternals::ConfigKey(config);
  auto i = this->Internal->LinkImplMap.find(key);
  if (i == this->Internal->LinkImplMap.end()) {
    LinkImplementation impl;
    this->ComputeLinkImplementation(config, impl);
    i = this->Internal->LinkImplMap.emplace(key, impl).first;
  }
  return &i->second;
}

void plTarget::ComputeLinkImplementation(const char* config,
                                         LinkImplementation& impl)
{
  LinkLibraryType linkType = this->ComputeLinkType(config);
  for (LibraryID const& li : this->OriginalLinkLibraries) {
    // Trimming comes first, so that a name padded with blanks is still recognized as the target
    // itself, and one made only of blanks is dropped as empty.
    std::string item = this->CheckPLP0004(li.first);
    if (item == this->Name || item.empty()) {
      continue;
    }
    // If the link type is DEBUG, general and debug items go to Libraries and optimized ones to
    // WrongConfigLibraries. The latter are kept so that they are not lost without trace.
    if (li.second != GENERAL && li.second != linkType) {
      impl.WrongConfigLibraries.push_back(item);
    } else {
      impl.Libraries.push_back(item);
    }
  }
  // The set removes repeats and makes the order independent of the order of the sources.
  std::set<std::string> languages;
  this->GetLanguages(languages);
  impl.Languages.assign(languages.begin(), languages.end());
}

std::string plTarget::CheckPLP0004(std::string const& item)
{
  std::string lib = item;
  // An item consisting of blank, foo, blank loses its front here and its end below. If it holds
  // nothing but whitespace, this search finds nothing and the next one clears it.
  std::string::size_type pos = lib.find_first_not_of(" \t\r\n");
  if (pos != std::string::npos && pos != 0) {
    lib = lib.substr(pos);
  }
  pos = lib.find_last_not_of(" \t\r\n");
  if (pos != std::string::npos) {
    lib = lib.substr(0, pos + 1);
  } else {
    lib.clear();
  }
  // Items without surrounding whitespace, including empty ones, leave here without any policy
  // message.
  if (lib == item) {
    return lib;
  }

  plimo* cm = this->Makefile->GetPlimoInstance();
  std::ostringstream w;
  // The policy decides only about the message. The trimmed name is returned in each case, and a
  // status not listed here stays silent.
  switch (this->PolicyStatusPLP0004) {
    case plPolicies::WARN:
      w << cm->GetPolicies()->GetPolicyWarning(plPolicies::PLP0004) << "\n"
        << "Target \"" << this->Name << "\" links to item \"" << item
        << "\" which has leading or trailing whitespace.";
      cm->IssueMessage(plimo::AUTHOR_WARNING, w.str(), this->GetBacktrace());
      break;
    case plPolicies::NEW:
      w << "Target \"" << this->Name << "\" links to item \"" << item
        << "\" which has leading or trailing whitespace.  "
        << "This is now an error according to policy PLP0004.";
      cm->IssueMessage(plimo::FATAL_ERROR, w.str(), this->GetBacktrace());
      break;
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS:
      w << cm->GetPolicies()->GetRequiredPolicyError(plPolicies::PLP0004)
        << "\n"
        << "Target \"" << this->Name << "\" links to item \"" << item
        << "\" which has leading or trailing whitespace.";
      cm->IssueMessage(plimo::FATAL_ERROR, w.str(), this->GetBacktrace());
      break;
    default:
      break;
  }
  return lib;
}

// Link interface ------------------------------------------------------------------

plTarget::LinkInterface const* plTarget::GetLinkInterface(const char* config)
{
  if (this->IsImportedTarget) {
    ImportInfo const* info = this->GetImportInfo(config);
    return info ? &info->LinkInterface : nullptr;
  }
  // An executable can be linked to only if it exports symbols, so a plain one has no interface.
  if (this->TargetTypeValue == EXECUTABLE &&
      !this->IsExecutableWithExports()) {
    return nullptr;
  }
  std::string key = plTargetInternals::ConfigKey(config);
  auto i = this->Internal->LinkInterfaceMap.find(key);
  if (i == this->Internal->LinkInterfaceMap.end()) {
    plTargetInternals::OptionalLinkInterface iface;
    iface.Exists = this->ComputeLinkInterface(config, iface);
    i = this->Internal->LinkInterfaceMap.emplace(key, iface).first;
  }
  return i->second.Exists ? &i->second : nullptr;
}

bool plTarget::ComputeLinkInterface(const char* config, LinkInterface& iface)
{
  // Debug gives _DEBUG, while a null or empty configuration gives _NOCONFIG. The suffix serves
  // both property lookups of this method.
  std::string suffix = "_";
  suffix += config && *config ? plsys::SystemTools::UpperCase(config)
                              : std::string("NOCONFIG");

  const char* explicitLibraries = nullptr;
  if (this->TargetTypeValue == SHARED_LIBRARY ||
      this->IsExecutableWithExports()) {
    std::string linkIfaceProp = "LINK_INTERFACE_LIBRARIES" + suffix;
    explicitLibraries = this->GetProperty(linkIfaceProp.c_str());
    // The general property is read only when the configuration's own one is null, so the two lists
    // are not merged.
    if (!explicitLibraries) {
      explicitLibraries = this->GetProperty("LINK_INTERFACE_LIBRARIES");
    }
  }
  if (!explicitLibraries && this->TargetTypeValue == EXECUTABLE) {
    // An executable with exports has an interface only if one was stated. Its own link libraries
    // are not passed on by default.
    return false;
  }

  if (explicitLibraries) {
    plSystemTools::ExpandListArgument(explicitLibraries, iface.Libraries);
    if (this->TargetTypeValue == SHARED_LIBRARY) {
      // Shared libraries a linker needs to resolve the interface's own
      // dependencies.
      std::set<std::string> emitted(iface.Libraries.begin(),
                                    iface.Libraries.end());
      // The set already holds the explicit interface, so only further libraries get through. If
      // the target links a, b and c, states only a, and of the others just b is a shared library
      // target, SharedDeps receives b.
      if (LinkImplementation const* impl =
            this->GetLinkImplementation(config)) {
        for (std::string const& li : impl->Libraries) {
          if (!emitted.insert(li).second) {
            continue;
          }
          plTarget* tgt = this->Makefile->FindTargetToUse(li.c_str());
          // An item that names no target has no known type and is left out.
          if (tgt && tgt->GetType() == SHARED_LIBRARY) {
            iface.SharedDeps.push_back(li);
          }
        }
      }
    }
  } else if (LinkImplementation const* impl =
               this->GetLinkImplementation(config)) {
    iface.Libraries = impl->Libraries;
    iface.WrongConfigLibraries = impl->WrongConfigLibraries;
    // A static library is archived and not linked, so the language runtimes its objects need must
    // be supplied by whoever links it.
    if (this->TargetTypeValue == STATIC_LIBRARY) {
      iface.Languages = impl->Languages;
    }
  }

  if (this->TargetTypeValue == STATIC_LIBRARY) {
    std::string propName = "LINK_INTERFACE_MULTIPLICITY" + suffix;
    const char* reps = this->GetProperty(propName.c_str());
    if (!reps) {
      reps = this->GetProperty("LINK_INTERFACE_MULTIPLICITY");
    }
    if (reps) {
      // Text that does not start with a number leaves Multiplicity at the value it had before.
      sscanf(reps, "%u", &iface.Multiplicity);
    }
  }
  return true;
}

// Link information ------------------------------------------------------------------

plComputeLinkInformation* plTarget::GetLinkInformation(const char* config)
{
  // Keyed by the name exactly as requested.
  std::string key = config ? config : "";
  // Unlike the caches keyed by ConfigKey, Debug and DEBUG get separate records here, because the
  // computation is given the name as it was requested.
  auto i = this->LinkInformation.Records.find(key);
  if (i == this->LinkInformation.Records.end()) {
    // A failure is kept as null, so it is not tried again.
    plTargetLinkInformationMap::Record info(
      new plComputeLinkInformation(this, config), DeleteLinkInformation);
    if (!info->Compute()) {
      info.reset();
    }
    i = this->LinkInformation.Records.emplace(key, std::move(info)).first;
  }
  // The map keeps ownership, and callers must check for the null that marks a failed computation.
  return i->second.get();
}
