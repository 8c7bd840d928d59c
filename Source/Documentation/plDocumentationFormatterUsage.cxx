#include "Documentation/plDocumentationFormatterUsage.h"

#include "Documentation/plDocumentationSection.h"

#include <ostream>

namespace {

// The brief text starts in column 30: two blanks, a name of up to 28
// characters padded to 28, then "= ".
const std::string::size_type NameWidth = 28;
const char ContinuationIndent[] = "                                ";

} // namespace

void plDocumentationFormatterUsage::PrintSection(
  std::ostream& os, const plDocumentationSection& section, const char* name)
{
  if (name) {
    os << name << "\n";
  }
  for (plDocumentationEntry const& entry : section.GetEntries()) {
    if (entry.Name.empty()) {
      os << "\n";
      this->SetIndent("");
      this->PrintFormatted(os, entry.Brief.c_str());
      continue;
    }
    os << "  " << entry.Name;
    this->SetIndent(ContinuationIndent);
    if (entry.Name.size() < NameWidth) {
      os << std::string(NameWidth - entry.Name.size(), ' ');
    } else if (entry.Name.size() > NameWidth) {
      os << "\n" << std::string(NameWidth + 2, ' ');
    }
    os << "= ";
    this->PrintColumn(os, entry.Brief.c_str());
    os << "\n";
  }
  os << "\n";
}
