/*
 * Stores the name, scope, texts and chaining flag of one property, and packs the name and texts
 * into a documentation entry on request.
 */
#include "Driver/plPropertyDefinition.h"

// Gives a definition made by default, as a map does for a new key, a known scope and no chaining
// until DefineProperty fills it in.
plPropertyDefinition::plPropertyDefinition()
  : Scope(plProperty::TARGET)
  , Chained(false)
{
}

void plPropertyDefinition::DefineProperty(const char* name,
                                          plProperty::ScopeType scope,
                                          const char* shortDescription,
                                          const char* fullDescription,
                                          const char* documentationSection,
                                          bool chained)
{
  this->Name = name;
  this->Scope = scope;
  this->Chained = chained;
  if (shortDescription) {
    this->ShortDescription = shortDescription;
  }
  if (fullDescription) {
    this->FullDescription = fullDescription;
  }
  if (documentationSection) {
    this->DocumentationSection = documentationSection;
  }
}

// Scope and section are left out of the entry; the caller reads them separately to choose where it
// belongs.
plDocumentationEntry plPropertyDefinition::GetDocumentation() const
{
  return plDocumentationEntry(this->Name.c_str(),
                              this->ShortDescription.c_str(),
                              this->FullDescription.c_str());
}
