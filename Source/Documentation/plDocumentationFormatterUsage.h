#ifndef plDocumentationFormatterUsage_h
#define plDocumentationFormatterUsage_h

#include "Documentation/plDocumentationFormatterText.h"

// Option summary: each named entry's brief text after "= " in column 30.
class plDocumentationFormatterUsage : public plDocumentationFormatterText
{
public:
  plDocumentationEnums::Form GetForm() const override
  {
    return plDocumentationEnums::UsageForm;
  }
  // The full texts are not printed.
  void PrintSection(std::ostream& os, const plDocumentationSection& section,
                    const char* name) override;
};

#endif
