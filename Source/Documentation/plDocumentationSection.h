#ifndef plDocumentationSection_h
#define plDocumentationSection_h

#include "Documentation/plDocumentationEntry.h"
#include "Documentation/plDocumentationFormatter.h"

#include <string>
#include <vector>

// A titled list of documentation entries, kept in insertion order.
class plDocumentationSection
{
public:
  // A static table: rows of name, brief and full, ended by the first row
  // whose brief is null; a null name or full text reads as empty.
  typedef const char* const (*Table)[3];

  plDocumentationSection(const char* name, const char* manName);
  plDocumentationSection(const plDocumentationSection&) = delete;
  plDocumentationSection& operator=(const plDocumentationSection&) = delete;

  // The manual-page title for ManForm, else the name.
  const char* GetName(plDocumentationEnums::Form form) const;
  const std::vector<plDocumentationEntry>& GetEntries() const
  {
    return this->Entries;
  }

  void Append(Table table);
  // Null texts give empty strings.
  void Append(const char* name, const char* brief, const char* full);
  void Append(const plDocumentationEntry& entry);
  void Append(const std::vector<plDocumentationEntry>& entries);
  // The new entries keep their order before the existing ones.
  void Prepend(Table table);
  void Prepend(const std::vector<plDocumentationEntry>& entries);

private:
  std::string Name;
  std::string ManName;
  std::vector<plDocumentationEntry> Entries;
};

#endif
