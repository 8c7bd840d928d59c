#include "Documentation/plDocumentationFormatterHTML.h"

#include "Documentation/plDocumentationSection.h"
#include "System/plVersion.h"

#include <cstring>
#include <ostream>

namespace {

void plDocumentationPrintHTMLChar(std::ostream& os, char c)
{
  switch (c) {
    case '<':
      os << "&lt;";
      break;
    case '>':
      os << "&gt;";
      break;
    case '&':
      os << "&amp;";
      break;
    case '\n':
      os << "<br />";
      break;
    default:
      os << c;
  }
}

bool plDocumentationHTMLIsIdChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
    (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

// The id form: the characters an anchor may hold, the rest dropped.
void plDocumentationPrintHTMLId(std::ostream& os, const char* begin)
{
  for (const char* c = begin; *c; ++c) {
    if (plDocumentationHTMLIsIdChar(*c)) {
      os << *c;
    }
  }
}

// Writes the link from begin to end, as target and as text.
void plDocumentationPrintHTMLLink(std::ostream& os, const char* begin,
                                  const char* end)
{
  os << "<a href=\"";
  for (const char* c = begin; c != end; ++c) {
    plDocumentationPrintHTMLChar(os, *c);
  }
  os << "\">";
  for (const char* c = begin; c != end; ++c) {
    plDocumentationPrintHTMLChar(os, *c);
  }
  os << "</a>";
}

// Names of documents, programs and sections, as HTML text.
void PrintHTMLName(std::ostream& os, const char* name)
{
  for (const char* c = name; *c; ++c) {
    plDocumentationPrintHTMLChar(os, *c);
  }
}

} // namespace

void plDocumentationFormatterHTML::PrintHTMLEscapes(std::ostream& os,
                                                    const char* text)
{
  for (const char* p = text; *p;) {
    if (const char* end = FindLinkEnd(p)) {
      plDocumentationPrintHTMLLink(os, p, end);
      p = end;
    } else {
      plDocumentationPrintHTMLChar(os, *p++);
    }
  }
}

void plDocumentationFormatterHTML::PrintHeader(const char* docname,
                                               const char* appname,
                                               std::ostream& os)
{
  os << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" "
        "lang=\"en\">\n"
        "<head><meta http-equiv=\"Content-Type\" "
        "content=\"text/html;charset=utf-8\" /><title>";
  PrintHTMLName(os, docname);
  os << " - ";
  PrintHTMLName(os, appname);
  os << "</title></head><body>\n";
}

void plDocumentationFormatterHTML::PrintFooter(std::ostream& os)
{
  os << "</body></html>\n";
}

void plDocumentationFormatterHTML::PrintParagraph(std::ostream& os,
                                                  const char* text)
{
  os << "<p>";
  this->PrintHTMLEscapes(os, text);
  os << "</p>\n";
}

void plDocumentationFormatterHTML::PrintPreformatted(std::ostream& os,
                                                     const char* text)
{
  os << "<pre>";
  this->PrintHTMLEscapes(os, text);
  os << "</pre>\n    ";
}

void plDocumentationFormatterHTML::PrintSection(
  std::ostream& os, const plDocumentationSection& section, const char* name)
{
  std::string prefix = this->ComputeSectionLinkPrefix(name ? name : "");
  const std::vector<plDocumentationEntry>& entries = section.GetEntries();
  if (!name || std::strcmp(name, "SingleItem") != 0) {
    if (name) {
      os << "<h2><a name=\"section_";
      plDocumentationPrintHTMLId(os, name);
      os << "\"/>";
      PrintHTMLName(os, name);
      os << "</h2>\n";
    }
    // Links to the first run of named entries.
    auto op = entries.begin();
    while (op != entries.end() && op->Name.empty()) {
      ++op;
    }
    if (op != entries.end()) {
      os << "<ul>\n";
      for (; op != entries.end() && !op->Name.empty(); ++op) {
        os << "    <li><a href=\"#" << prefix << ":";
        plDocumentationPrintHTMLId(os, op->Name.c_str());
        os << "\"><b><code>";
        this->PrintHTMLEscapes(os, op->Name.c_str());
        os << "</code></b></a></li>";
      }
      os << "</ul>\n";
    }
  }
  for (auto op = entries.begin(); op != entries.end();) {
    if (op->Name.empty()) {
      this->PrintFormatted(os, op->Brief.c_str());
      os << "\n";
      ++op;
      continue;
    }
    os << "<ul>\n";
    for (; op != entries.end() && !op->Name.empty(); ++op) {
      os << "  <li>\n    <a name=\"" << prefix << ":";
      plDocumentationPrintHTMLId(os, op->Name.c_str());
      os << "\"><b><code>";
      this->PrintHTMLEscapes(os, op->Name.c_str());
      os << "</code></b></a>: ";
      this->PrintHTMLEscapes(os, op->Brief.c_str());
      if (!op->Full.empty()) {
        os << "<br />\n    ";
        this->PrintFormatted(os, op->Full.c_str());
      }
      os << "\n  </li>\n";
    }
    os << "</ul>\n";
  }
}

void plDocumentationFormatterHTML::PrintIndex(
  std::ostream& os, const std::vector<const plDocumentationSection*>& sections)
{
  if (sections.size() == 1 &&
      std::strcmp(sections[0]->GetName(this->GetForm()), "SingleItem") == 0) {
    return;
  }
  os << "<h2><a name=\"section_Index\">Master Index "
     << "Plimo " << plVersion::GetPlimoVersion() << "</a></h2>\n";
  if (sections.empty()) {
    return;
  }
  os << "<ul>\n";
  for (const plDocumentationSection* section : sections) {
    const char* name = section->GetName(this->GetForm());
    os << "  <li><a href=\"#section_";
    plDocumentationPrintHTMLId(os, name);
    os << "\"><b>";
    PrintHTMLName(os, name);
    os << "</b></a></li>\n";
  }
  os << "</ul>\n";
}
