#include "Documentation/plDocumentationFormatter.h"

#include <cstring>
#include <iostream>

namespace {

// Copies the line at text into out, its newline included; returns the
// position after it.
const char* TakeLine(const char* text, std::string& out)
{
  while (*text && *text != '\n') {
    out += *text++;
  }
  if (*text == '\n') {
    out += '\n';
    ++text;
  }
  return text;
}

struct PrefixRow
{
  const char* Word;
  const char* Prefix;
};

// Tried in order; the first contained word decides.
const PrefixRow PropertyPrefixes[] = {
  { "Global", "prop_global" }, { "Direct", "prop_dir" },
  { "Target", "prop_tgt" },    { "Test", "prop_test" },
  { "Source", "prop_sf" },
};

const PrefixRow SectionPrefixes[] = {
  { "Variable", "variable" },  { "Polic", "policy" },
  { "Module", "module" },      { "Name", "name" },
  { "Introduction", "name" },  { "Usage", "usage" },
  { "Description", "desc" },   { "Generators", "gen" },
  { "Options", "opt" },        { "Copyright", "copy" },
  { "See Also", "see" },       { "SingleItem", "single_item" },
};

template <size_t N>
const char* FindPrefix(std::string const& name, const PrefixRow (&rows)[N])
{
  for (PrefixRow const& row : rows) {
    if (name.find(row.Word) != std::string::npos) {
      return row.Prefix;
    }
  }
  return nullptr;
}

const char* const LinkPrefixes[] = { "http://", "ftp://", "mailto:" };

bool IsHyperlinkChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
    (c >= '0' && c <= '9') || (c && std::strchr("-./~@:_&?=", c));
}

} // namespace

plDocumentationFormatter::~plDocumentationFormatter() = default;

void plDocumentationFormatter::PrintHeader(const char*, const char*,
                                           std::ostream&)
{
}

void plDocumentationFormatter::PrintFooter(std::ostream&)
{
}

void plDocumentationFormatter::PrintIndex(
  std::ostream&, const std::vector<const plDocumentationSection*>&)
{
}

void plDocumentationFormatter::PrintFormatted(std::ostream& os,
                                              const char* text)
{
  if (!text) {
    return;
  }
  const char* ptr = text;
  while (*ptr) {
    std::string preformatted;
    while (*ptr == ' ') {
      ptr = TakeLine(ptr, preformatted);
    }
    if (!preformatted.empty()) {
      this->PrintPreformatted(os, preformatted.c_str());
    }
    std::string paragraph;
    ptr = TakeLine(ptr, paragraph);
    if (!paragraph.empty()) {
      this->PrintParagraph(os, paragraph.c_str());
    }
  }
}

std::string plDocumentationFormatter::ComputeSectionLinkPrefix(
  std::string const& name)
{
  if (name.find("Command") != std::string::npos) {
    return "command";
  }
  if (name.find("Propert") != std::string::npos) {
    const char* prefix = FindPrefix(name, PropertyPrefixes);
    return prefix ? prefix : "property";
  }
  if (const char* prefix = FindPrefix(name, SectionPrefixes)) {
    return prefix;
  }
  std::cerr << "WARNING: ComputeSectionLinkPrefix failed for \"" << name
            << "\"\n";
  return "other";
}

const char* plDocumentationFormatter::FindLinkEnd(const char* text)
{
  for (const char* prefix : LinkPrefixes) {
    if (std::strncmp(text, prefix, std::strlen(prefix)) == 0) {
      const char* end = text;
      while (IsHyperlinkChar(*end)) {
        ++end;
      }
      return end;
    }
  }
  return nullptr;
}
