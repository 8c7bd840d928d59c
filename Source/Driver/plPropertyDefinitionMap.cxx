/*
 * Keeps property definitions by name, answers whether a name is defined or chained, and sorts the
 * definitions into titled documentation sections. Lookups use find or count, so asking about an
 * unknown name adds no entry.
 */
#include "Driver/plPropertyDefinitionMap.h"

#include "Documentation/plDocumentationSection.h"

#include "ostra/SystemTools.h"

void plPropertyDefinitionMap::DefineProperty(const char* name,
                                             plProperty::ScopeType scope,
                                             const char* shortDescription,
                                             const char* fullDescription,
                                             const char* documentationSection,
                                             bool chained)
{
  if (!name || this->Definitions.count(name)) {
    return;
  }
  // The subscript creates the entry; the check above guarantees it is new, so no earlier text can
  // linger in it.
  this->Definitions[name].DefineProperty(name, scope, shortDescription,
                                         fullDescription,
                                         documentationSection, chained);
}

bool plPropertyDefinitionMap::IsPropertyDefined(const char* name) const
{
  return name && this->Definitions.count(name) != 0;
}

bool plPropertyDefinitionMap::IsPropertyChained(const char* name) const
{
  if (!name) {
    return false;
  }
  auto i = this->Definitions.find(name);
  return i != this->Definitions.end() && i->second.IsChained();
}

plPropertyDefinition* plPropertyDefinitionMap::GetPropertyDefinition(
  const char* name)
{
  if (!name) {
    return nullptr;
  }
  auto i = this->Definitions.find(name);
  // The pointer leads into the map; adding other definitions does not move it.
  return i == this->Definitions.end() ? nullptr : &i->second;
}

void plPropertyDefinitionMap::GetPropertiesDocumentation(
  SectionMap& sections) const
{
  for (auto const& i : this->Definitions) {
    plPropertyDefinition const& def = i.second;
    std::string title = def.GetDocumentationSection();
    if (title.empty()) {
      title = plProperty::GetScopeTitle(def.GetScope());
    }
    // A reference to the map's own slot, so the reset below stores the new section for later
    // definitions with the same title.
    std::unique_ptr<plDocumentationSection>& section = sections[title];
    if (!section) {
      // The title "Variables", for example, gets the manual name "VARIABLES".
      std::string manName = plsys::SystemTools::UpperCase(title);
      section.reset(
        new plDocumentationSection(title.c_str(), manName.c_str()));
    }
    plDocumentationEntry entry = def.GetDocumentation();
    if (!entry.Brief.empty() || !entry.Full.empty()) {
      section->Append(entry);
    }
  }
}
