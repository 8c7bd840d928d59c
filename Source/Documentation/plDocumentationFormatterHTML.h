#ifndef plDocumentationFormatterHTML_h
#define plDocumentationFormatterHTML_h

#include "Documentation/plDocumentationFormatter.h"

// One XHTML 1.0 Strict document: a master index, then per section a
// heading, links to its entries and the entries with their anchors.
class plDocumentationFormatterHTML : public plDocumentationFormatter
{
public:
  plDocumentationEnums::Form GetForm() const override
  {
    return plDocumentationEnums::HTMLForm;
  }
  void PrintHeader(const char* docname, const char* appname,
                   std::ostream& os) override;
  void PrintFooter(std::ostream& os) override;
  // No heading and no entry index for the single-item section.
  void PrintSection(std::ostream& os, const plDocumentationSection& section,
                    const char* name) override;
  void PrintPreformatted(std::ostream& os, const char* text) override;
  void PrintParagraph(std::ostream& os, const char* text) override;
  // Nothing when the single-item section is printed alone.
  void PrintIndex(std::ostream& os,
                  const std::vector<const plDocumentationSection*>& sections)
    override;

  // Escapes the text for HTML; web and mail addresses become links.
  void PrintHTMLEscapes(std::ostream& os, const char* text);
};

#endif
