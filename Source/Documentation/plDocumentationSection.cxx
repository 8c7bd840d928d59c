/*
 * Keeps a section's entries in one vector that can grow at either end. The Table overloads turn
 * static rows into entries through ReadTable and pass them to the vector overloads.
 */
#include "Documentation/plDocumentationSection.h"

namespace {

std::vector<plDocumentationEntry> ReadTable(plDocumentationSection::Table t)
{
  std::vector<plDocumentationEntry> entries;
  // The middle column decides: a row with only a brief is kept, a row of three nulls ends the
  // loop. A null table gives no entries.
  for (; t && t[0][1]; ++t) {
    entries.push_back(plDocumentationEntry(t[0][0], t[0][1], t[0][2]));
  }
  return entries;
}

} // namespace

plDocumentationSection::plDocumentationSection(const char* name,
                                               const char* manName)
  : Name(name ? name : "")
  , ManName(manName ? manName : "")
{
}

const char* plDocumentationSection::GetName(
  plDocumentationEnums::Form form) const
{
  if (form == plDocumentationEnums::ManForm) {
    return this->ManName.c_str();
  }
  return this->Name.c_str();
}

void plDocumentationSection::Append(Table table)
{
  this->Append(ReadTable(table));
}

void plDocumentationSection::Append(const char* name, const char* brief,
                                    const char* full)
{
  this->Entries.push_back(plDocumentationEntry(name, brief, full));
}

void plDocumentationSection::Append(const plDocumentationEntry& entry)
{
  this->Entries.push_back(entry);
}

void plDocumentationSection::Append(
  const std::vector<plDocumentationEntry>& entries)
{
  this->Entries.insert(this->Entries.end(), entries.begin(), entries.end());
}

void plDocumentationSection::Prepend(Table table)
{
  this->Prepend(ReadTable(table));
}

void plDocumentationSection::Prepend(
  const std::vector<plDocumentationEntry>& entries)
{
  // One insert of the whole range keeps its order; inserting entry by entry at the front would
  // reverse it. The range must not come from this section's own entries.
  this->Entries.insert(this->Entries.begin(), entries.begin(),
                       entries.end());
}
