#ifndef plPropertyDefinition_h
#define plPropertyDefinition_h

#include "Documentation/plDocumentationEntry.h"
#include "Driver/plProperty.h"

#include <string>

// Documentation of one known property and whether its lookup is chained.
class plPropertyDefinition
{
public:
  plPropertyDefinition();

  // Sets name, scope and chained; a null text leaves its field as it was.
  void DefineProperty(const char* name, plProperty::ScopeType scope,
                      const char* shortDescription,
                      const char* fullDescription,
                      const char* documentationSection, bool chained);

  // Name, short description as the brief text, full description as full.
  plDocumentationEntry GetDocumentation() const;

  const std::string& GetName() const { return this->Name; }
  const std::string& GetShortDescription() const
  {
    return this->ShortDescription;
  }
  const std::string& GetFullDescription() const
  {
    return this->FullDescription;
  }
  // Empty means the section of the scope.
  const std::string& GetDocumentationSection() const
  {
    return this->DocumentationSection;
  }
  plProperty::ScopeType GetScope() const { return this->Scope; }
  bool IsChained() const { return this->Chained; }

private:
  std::string Name;
  std::string ShortDescription;
  std::string FullDescription;
  std::string DocumentationSection;
  plProperty::ScopeType Scope;
  bool Chained;
};

#endif
