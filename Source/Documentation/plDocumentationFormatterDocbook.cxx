#include "Documentation/plDocumentationFormatterDocbook.h"

#include "Documentation/plDocumentationSection.h"

#include <cstring>
#include <ostream>

namespace {

// Never reset while the program runs, and shared by every formatter.
int SectionIdCounter = 0;
int EntryIdCounter = 0;

void plDocumentationPrintDocbookChar(std::ostream& os, char c)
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
    default:
      os << c;
  }
}

// Names as XML text.
void PrintDocbookName(std::ostream& os, const std::string& name)
{
  for (char c : name) {
    plDocumentationPrintDocbookChar(os, c);
  }
}

// Names inside an attribute value: no links, and quotes escaped too.
void PrintDocbookAttribute(std::ostream& os, const std::string& text)
{
  for (char c : text) {
    if (c == '"') {
      os << "&quot;";
    } else {
      plDocumentationPrintDocbookChar(os, c);
    }
  }
}

} // namespace

// Escapes the text; web and mail addresses become links.
void plDocumentationFormatterDocbook::PrintDocbookEscapes(std::ostream& os,
                                                          const char* text)
{
  for (const char* p = text; *p;) {
    if (const char* end = FindLinkEnd(p)) {
      os << "<ulink url=\"";
      for (; p != end; ++p) {
        plDocumentationPrintDocbookChar(os, *p);
      }
      os << "\" />";
    } else {
      plDocumentationPrintDocbookChar(os, *p++);
    }
  }
}

void plDocumentationFormatterDocbook::PrintHeader(const char* docname,
                                                  const char* appname,
                                                  std::ostream& os)
{
  this->UsedIds.clear();
  os << "<?xml version=\"1.0\" ?>\n"
        "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook V4.2//EN\" "
        "\"http://www.oasis-open.org/docbook/xml/4.2/docbookx.dtd\" [\n"
        "<!ENTITY % addindex \"IGNORE\">\n"
        "<!ENTITY % English \"INCLUDE\"> ]>\n"
        "<article>\n"
        "<articleinfo>\n"
        "<title>";
  PrintDocbookName(os, docname);
  os << " - ";
  PrintDocbookName(os, appname);
  os << "</title>\n"
        "</articleinfo>\n";
}

void plDocumentationFormatterDocbook::PrintFooter(std::ostream& os)
{
  os << "</article>\n";
}

void plDocumentationFormatterDocbook::PrintParagraph(std::ostream& os,
                                                     const char* text)
{
  os << "<para>";
  this->PrintDocbookEscapes(os, text);
  os << "</para>";
}

void plDocumentationFormatterDocbook::PrintPreformatted(std::ostream& os,
                                                        const char* text)
{
  os << "<literallayout>";
  this->PrintDocbookEscapes(os, text);
  os << "</literallayout>\n    ";
}

void plDocumentationFormatterDocbook::PrintUniqueId(std::ostream& os,
                                                    const std::string& id,
                                                    int& counter)
{
  PrintDocbookAttribute(os, id);
  if (!this->UsedIds.insert(id).second) {
    os << ++counter;
  }
}

void plDocumentationFormatterDocbook::PrintSection(
  std::ostream& os, const plDocumentationSection& section, const char* name)
{
  if (name) {
    os << "<sect1 id=\"";
    this->PrintUniqueId(os, std::string("section_") + name, SectionIdCounter);
    os << "\">\n<title>\n";
    PrintDocbookName(os, name);
    os << "</title>\n";
  }
  std::string prefix = this->ComputeSectionLinkPrefix(name ? name : "");
  const std::vector<plDocumentationEntry>& entries = section.GetEntries();
  if (!entries.empty()) {
    os << "<itemizedlist>\n";
    for (plDocumentationEntry const& entry : entries) {
      if (entry.Name.empty()) {
        continue;
      }
      os << "    <listitem><link linkend=\"";
      PrintDocbookAttribute(os, prefix + "_" + entry.Name);
      os << "\"><emphasis><literal>";
      this->PrintDocbookEscapes(os, entry.Name.c_str());
      os << "</literal></emphasis></link></listitem>\n";
    }
    os << "</itemizedlist>\n";
  }
  for (plDocumentationEntry const& entry : entries) {
    if (entry.Name.empty()) {
      this->PrintFormatted(os, entry.Brief.c_str());
      os << "\n";
      continue;
    }
    os << "    <para id=\"";
    this->PrintUniqueId(os, prefix + "_" + entry.Name, EntryIdCounter);
    os << "\"><sect2><title>";
    this->PrintDocbookEscapes(os, entry.Name.c_str());
    os << "</title></sect2> ";
    this->PrintDocbookEscapes(os, entry.Brief.c_str());
    os << "</para>\n";
    if (!entry.Full.empty()) {
      os << "\n    ";
      this->PrintFormatted(os, entry.Full.c_str());
    }
    os << "\n";
  }
  if (name) {
    os << "</sect1>\n";
  }
}
