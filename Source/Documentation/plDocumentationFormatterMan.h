#ifndef plDocumentationFormatterMan_h
#define plDocumentationFormatterMan_h

#include "Documentation/plDocumentationFormatter.h"

#include <string>

// Manual-page source in the roff "man" macros.
class plDocumentationFormatterMan : public plDocumentationFormatter
{
public:
  plDocumentationEnums::Form GetForm() const override
  {
    return plDocumentationEnums::ManForm;
  }
  // The ".TH" line with the page's section, today's date and the version.
  void PrintHeader(const char* docname, const char* appname,
                   std::ostream& os) override;
  // Section and entry names are written unescaped.
  void PrintSection(std::ostream& os, const plDocumentationSection& section,
                    const char* name) override;
  void PrintPreformatted(std::ostream& os, const char* text) override;
  // Not wrapped; the viewer fills the lines.
  void PrintParagraph(std::ostream& os, const char* text) override;

  // Doubles backslashes, then puts one before every hyphen; nothing else.
  void EscapeText(std::string& text);

  // The section the ".TH" line names: a digit from 1 to 9.
  void SetPageSection(char section) { this->PageSection = section; }

private:
  char PageSection = '1';
};

#endif
