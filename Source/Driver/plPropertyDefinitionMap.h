#ifndef plPropertyDefinitionMap_h
#define plPropertyDefinitionMap_h

#include "Driver/plPropertyDefinition.h"

#include <map>
#include <memory>
#include <string>

class plDocumentationSection;

// The property definitions of one scope, ordered by name.
class plPropertyDefinitionMap
{
public:
  typedef std::map<std::string, plPropertyDefinition>::const_iterator
    const_iterator;
  // Section title to section; whoever holds the map owns the sections.
  typedef std::map<std::string, std::unique_ptr<plDocumentationSection>>
    SectionMap;

  // A null name does nothing; the first definition of a name wins and later
  // ones change nothing.
  void DefineProperty(const char* name, plProperty::ScopeType scope,
                      const char* shortDescription,
                      const char* fullDescription,
                      const char* documentationSection, bool chained);

  // False for a null name.
  bool IsPropertyDefined(const char* name) const;
  // False for a null or undefined name.
  bool IsPropertyChained(const char* name) const;
  // Null for a null or undefined name.
  plPropertyDefinition* GetPropertyDefinition(const char* name);

  // Adds every definition with a brief or full text to the section of its
  // title, creating each title's section even when nothing is added to it.
  void GetPropertiesDocumentation(SectionMap& sections) const;

  const_iterator begin() const { return this->Definitions.begin(); }
  const_iterator end() const { return this->Definitions.end(); }

private:
  std::map<std::string, plPropertyDefinition> Definitions;
};

#endif
