#ifndef plDocumentationFormatterText_h
#define plDocumentationFormatterText_h

#include "Documentation/plDocumentationFormatter.h"

// Plain text: paragraphs wrapped to 77 columns, indent included.
class plDocumentationFormatterText : public plDocumentationFormatter
{
public:
  plDocumentationFormatterText();

  plDocumentationEnums::Form GetForm() const override
  {
    return plDocumentationEnums::TextForm;
  }
  // A rule and the name as heading, except for a null name or
  // "SingleItem"; leaves the indent as the last entry set it.
  void PrintSection(std::ostream& os, const plDocumentationSection& section,
                    const char* name) override;
  void PrintPreformatted(std::ostream& os, const char* text) override;
  void PrintParagraph(std::ostream& os, const char* text) override;

  // The string is not copied; it must outlive the printing.
  void SetIndent(const char* indent) { this->IndentString = indent; }
  // Wraps the words of text; the first line gets no indent from here.
  void PrintColumn(std::ostream& os, const char* text);

protected:
  int LineWidth;
  const char* IndentString;
};

#endif
