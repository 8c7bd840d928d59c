// Components, component groups and installation types, created on first
// lookup from the options named after them, and the grouping options.
#include "Kesto/plKestoGenerator.h"

#include "System/plSystemTools.h"

#include <vector>

namespace {

// The option's value when it is defined and not empty; else null.
const char* NonEmpty(const char* value)
{
  // An option set to "" counts as missing, so a caller's fallback, such as showing the plain name
  // when there is no display name, applies to it as well.
  return value && *value ? value : nullptr;
}

} // namespace

// Only the first lookup of a name reads its options; a later call returns the same entry as it
// stands. The result points into InstallTypesByName, so callers share the entry and do not own it.
plKestoInstallationType* plKestoGenerator::GetInstallationType(
  const char*, const char* name)
{
  // Asked before the next line because operator[] inserts a missing name, after which old and new
  // entries look alike.
  bool known = this->InstallTypesByName.count(name) != 0;
  plKestoInstallationType* type = &this->InstallTypesByName[name];
  if (known) {
    return type;
  }
  type->Name = name;
  std::string option = "KESTO_INSTALL_TYPE_" +
    plsys::SystemTools::UpperCase(name) + "_DISPLAY_NAME";
  const char* display = NonEmpty(this->GetOption(option.c_str()));
  type->DisplayName = display ? display : name;
  // The new entry is already in the map and is counted here, so ordinals start at 1: the first
  // type looked up gets 1, the second 2. They follow the order of first lookup, not the order of
  // the names.
  type->Ordinal = static_cast<unsigned int>(this->InstallTypesByName.size());
  return type;
}

// Builds a component from its options on first lookup, pulling in the group, installation types
// and dependencies they name. The links between them are plain pointers to map entries, so the
// containers must keep an entry's address stable while others are added.
plKestoComponent* plKestoGenerator::GetComponent(const char* project,
                                                 const char* name)
{
  bool known = this->ComponentsByName.count(name) != 0;
  // The entry is in the map before its dependencies are followed, which ends a cycle: if A depends
  // on B and B on A, the inner lookup of A finds it known and returns it, still partly filled,
  // instead of recursing without end.
  plKestoComponent* component = &this->ComponentsByName[name];
  if (known) {
    return component;
  }
  // The name is upper-cased for the options alone: "docs" reads KESTO_COMPONENT_DOCS_GROUP and the
  // like, while Name keeps the spelling it was given.
  std::string prefix = "KESTO_COMPONENT_" + plsys::SystemTools::UpperCase(name);
  auto option = [&](const char* suffix) {
    return NonEmpty(this->GetOption((prefix + suffix).c_str()));
  };
  auto isSet = [&](const char* suffix) {
    return this->IsSet((prefix + suffix).c_str());
  };
  component->Name = name;
  const char* display = option("_DISPLAY_NAME");
  component->DisplayName = display ? display : name;
  component->Hidden = isSet("_HIDDEN");
  component->Required = isSet("_REQUIRED");
  component->DisabledByDefault = isSet("_DISABLED");
  component->Downloaded = isSet("_DOWNLOADED") ||
    plSystemTools::IsOn(this->GetOption("KESTO_DOWNLOAD_ALL"));
  if (const char* archive = option("_ARCHIVE_FILE")) {
    component->ArchiveFile = archive;
  }
  if (const char* group = option("_GROUP")) {
    std::string groupName = group;
    component->Group = this->GetComponentGroup(project, groupName.c_str());
    // This part runs once per component, so repeated lookups do not add it to the group's members
    // again.
    component->Group->Members.push_back(component);
  }
  if (const char* description = option("_DESCRIPTION")) {
    component->Description = description;
  }
  if (const char* types = option("_INSTALL_TYPES")) {
    std::vector<std::string> names;
    plSystemTools::ExpandListArgument(types, names);
    for (std::string const& type : names) {
      component->InstallTypes.push_back(
        this->GetInstallationType(project, type.c_str()));
    }
  }
  if (const char* depends = option("_DEPENDS")) {
    std::vector<std::string> names;
    plSystemTools::ExpandListArgument(depends, names);
    for (std::string const& dependName : names) {
      plKestoComponent* other =
        this->GetComponent(project, dependName.c_str());
      // Both directions are recorded together, so that the graph can be walked from a component to
      // its needs and back to its users.
      component->Depends.push_back(other);
      other->DependedOnBy.push_back(component);
    }
  }
  return component;
}

// Works as GetComponent does: the entry is inserted first, then filled, and naming a parent
// creates that group too. A chain of parents is thus built by recursion, and each new group enters
// its parent's SubGroups once.
plKestoComponentGroup* plKestoGenerator::GetComponentGroup(const char* project,
                                                           const char* name)
{
  bool known = this->GroupsByName.count(name) != 0;
  plKestoComponentGroup* group = &this->GroupsByName[name];
  if (known) {
    return group;
  }
  std::string prefix =
    "KESTO_COMPONENT_GROUP_" + plsys::SystemTools::UpperCase(name);
  auto option = [&](const char* suffix) {
    return NonEmpty(this->GetOption((prefix + suffix).c_str()));
  };
  group->Name = name;
  const char* display = option("_DISPLAY_NAME");
  group->DisplayName = display ? display : name;
  if (const char* description = option("_DESCRIPTION")) {
    group->Description = description;
  }
  group->BoldTitle = this->IsSet((prefix + "_BOLD_TITLE").c_str());
  group->Expanded = this->IsSet((prefix + "_EXPANDED").c_str());
  if (const char* parent = option("_PARENT_GROUP")) {
    std::string parentName = parent;
    group->ParentGroup = this->GetComponentGroup(project, parentName.c_str());
    group->ParentGroup->SubGroups.push_back(group);
  }
  return group;
}

// Settles the three grouping flags from the options. It looks at whether components and groups
// exist, so it has to run after they have been created.
int plKestoGenerator::PrepareGroupingKind()
{
  // For these three options being defined is what counts; the value is not looked at. Each flag is
  // assigned here, so nothing is left over from an earlier call.
  this->AllGroupsInOnePackage =
    this->GetOption("KESTO_COMPONENTS_ALL_GROUPS_IN_ONE_PACKAGE") != nullptr;
  this->AllComponentsInOnePackage =
    this->GetOption("KESTO_COMPONENTS_ALL_IN_ONE_PACKAGE") != nullptr;
  this->IgnoreComponentGroups =
    this->GetOption("KESTO_COMPONENTS_IGNORE_GROUPS") != nullptr;

  const char* value = this->GetOption("KESTO_COMPONENTS_GROUPING");
  std::string grouping = value ? value : "";
  if (!grouping.empty()) {
    std::string tag = "[" + this->GeneratorName + "]";
    plKestoLogger(MSG_VERBOSE,
                  tag << " requested component grouping = " << grouping);
    // A recognised value only switches a flag on and clears none, so it adds to what the three
    // options above chose. An unknown one is warned about and changes nothing.
    if (grouping == "ALL_GROUP_IN_ONE") {
      this->AllGroupsInOnePackage = true;
    } else if (grouping == "ALL_COMPONENT_IN_ONE") {
      this->AllComponentsInOnePackage = true;
    } else if (grouping == "IGNORE") {
      this->IgnoreComponentGroups = true;
    } else {
      plKestoLogger(MSG_WARNING,
                    tag << " requested component grouping type <" << grouping
                        << "> UNKNOWN not in (ALL_GROUP_IN_ONE,"
                           "ALL_COMPONENT_IN_ONE,IGNORE)");
    }
  }
  // Without groups each component is packaged on its own, unless all go
  // into one package.
  if (this->GroupsByName.empty() && !this->ComponentsByName.empty() &&
      !this->IgnoreComponentGroups) {
    if (!this->AllComponentsInOnePackage) {
      plKestoLogger(MSG_WARNING, "[" << this->GeneratorName << "]"
                                     << " Some Components defined but NO "
                                        "component group:"
                                     << " one package per component.");
    }
    // Set even when all components share one package; that case merely goes without the warning.
    this->IgnoreComponentGroups = true;
  }
  return 1;
}
