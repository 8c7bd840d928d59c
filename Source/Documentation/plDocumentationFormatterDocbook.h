#ifndef plDocumentationFormatterDocbook_h
#define plDocumentationFormatterDocbook_h

#include "Documentation/plDocumentationFormatter.h"

#include <set>
#include <string>

// A DocBook 4.2 article: one level-1 section per section, one paragraph
// with a level-2 title per named entry.  Ids are made unique by counters
// that the whole process shares.
class plDocumentationFormatterDocbook : public plDocumentationFormatter
{
public:
  plDocumentationEnums::Form GetForm() const override
  {
    return plDocumentationEnums::DocbookForm;
  }
  // Starts a new document: the ids written so far are forgotten.
  void PrintHeader(const char* docname, const char* appname,
                   std::ostream& os) override;
  void PrintFooter(std::ostream& os) override;
  void PrintSection(std::ostream& os, const plDocumentationSection& section,
                    const char* name) override;
  void PrintPreformatted(std::ostream& os, const char* text) override;
  // No newline after the paragraph.
  void PrintParagraph(std::ostream& os, const char* text) override;

private:
  // The text escaped for XML; web and mail addresses become links.
  void PrintDocbookEscapes(std::ostream& os, const char* text);
  // Writes the id (attribute text) and remembers its key; a key seen
  // before in this document gets the next value of counter appended.
  void PrintUniqueId(std::ostream& os, const std::string& id, int& counter);

  // The ids of the current document, unescaped.
  std::set<std::string> UsedIds;
};

#endif
