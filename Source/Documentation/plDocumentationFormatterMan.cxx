#include "Documentation/plDocumentationFormatterMan.h"

#include "Documentation/plDocumentationSection.h"
#include "System/plVersion.h"

#include "ostra/SystemTools.h"

#include <ostream>

void plDocumentationFormatterMan::EscapeText(std::string& text)
{
  plsys::SystemTools::ReplaceString(text, "\\", "\\\\");
  plsys::SystemTools::ReplaceString(text, "-", "\\-");
}

void plDocumentationFormatterMan::PrintHeader(const char* docname,
                                              const char* appname,
                                              std::ostream& os)
{
  std::string doc = docname;
  std::string app = appname;
  this->EscapeText(doc);
  this->EscapeText(app);
  os << ".TH " << doc << " " << this->PageSection << " \""
     << plsys::SystemTools::GetCurrentDateTime("%B %d, %Y") << "\" \"" << app
     << " " << plVersion::GetPlimoVersion() << "\"\n";
}

void plDocumentationFormatterMan::PrintSection(
  std::ostream& os, const plDocumentationSection& section, const char* name)
{
  if (name) {
    os << ".SH " << name << "\n";
  }
  for (plDocumentationEntry const& entry : section.GetEntries()) {
    if (!entry.Name.empty()) {
      os << ".TP\n.B " << entry.Name << "\n";
      this->PrintFormatted(os, entry.Brief.c_str());
      this->PrintFormatted(os, entry.Full.c_str());
    } else {
      os << ".PP\n";
      this->PrintFormatted(os, entry.Brief.c_str());
    }
  }
}

void plDocumentationFormatterMan::PrintPreformatted(std::ostream& os,
                                                    const char* text)
{
  std::string man_text = text;
  this->EscapeText(man_text);
  os << ".nf\n" << man_text;
  if (*text && man_text.back() != '\n') {
    os << "\n";
  }
  os << ".fi\n\n";
}

void plDocumentationFormatterMan::PrintParagraph(std::ostream& os,
                                                 const char* text)
{
  std::string man_text = text;
  this->EscapeText(man_text);
  os << man_text << "\n\n";
}
