#include "Documentation/plDocumentationFormatterText.h"

#include "Documentation/plDocumentationSection.h"

#include <cstring>
#include <ostream>

namespace {

const char EntryIndent[] = "       ";

} // namespace

plDocumentationFormatterText::plDocumentationFormatterText()
  : LineWidth(77)
  , IndentString("")
{
}

void plDocumentationFormatterText::PrintSection(
  std::ostream& os, const plDocumentationSection& section, const char* name)
{
  if (name && std::strcmp(name, "SingleItem") != 0) {
    os << std::string(78, '-') << "\n" << name << "\n\n";
  }
  for (plDocumentationEntry const& entry : section.GetEntries()) {
    if (!entry.Name.empty()) {
      os << "  " << entry.Name << "\n";
      this->SetIndent(EntryIndent);
      this->PrintFormatted(os, entry.Brief.c_str());
      if (!entry.Full.empty()) {
        os << "\n";
        this->PrintFormatted(os, entry.Full.c_str());
      }
    } else {
      this->SetIndent("");
      this->PrintFormatted(os, entry.Brief.c_str());
    }
    os << "\n";
  }
}

void plDocumentationFormatterText::PrintPreformatted(std::ostream& os,
                                                     const char* text)
{
  bool lineStart = true;
  for (const char* ptr = text; *ptr; ++ptr) {
    if (lineStart && *ptr != '\n') {
      os << this->IndentString;
    }
    lineStart = *ptr == '\n';
    os << *ptr;
  }
  os << "\n";
}

void plDocumentationFormatterText::PrintParagraph(std::ostream& os,
                                                  const char* text)
{
  os << this->IndentString;
  this->PrintColumn(os, text);
  os << "\n";
}

void plDocumentationFormatterText::PrintColumn(std::ostream& os,
                                               const char* text)
{
  // Signed: a long indent may leave no room at all.
  long width = this->LineWidth - long(std::strlen(this->IndentString));
  long column = 0;
  bool newSentence = false;
  bool firstLine = true;
  const char* l = text;
  while (*l) {
    const char* r = l;
    while (*r && *r != '\n' && *r != ' ') {
      ++r;
    }
    long len = r - l;
    if (len < width - column - (newSentence ? 1 : 0)) {
      // The word fits on this line.
      if (len > 0) {
        if (column > 0) {
          os << (newSentence ? "  " : " ");
          column += newSentence ? 2 : 1;
        } else if (!firstLine) {
          os << this->IndentString;
        }
        os.write(l, len);
        newSentence = r[-1] == '.';
      }
      if (*r == '\n') {
        os << "\n";
        ++r;
        column = 0;
        firstLine = false;
      } else {
        column += len;
      }
    } else {
      // Start a new line; a word longer than the width is not broken.
      os << "\n";
      firstLine = false;
      if (len > 0) {
        os << this->IndentString;
        os.write(l, len);
        column = len;
        newSentence = r[-1] == '.';
      } else {
        column = 0;
      }
    }
    l = r;
    while (*l == ' ') {
      ++l;
    }
  }
}
