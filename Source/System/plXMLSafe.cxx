#include "System/plXMLSafe.h"

#include "System/pl_utf8.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>

namespace {

bool IsXMLChar(unsigned int ch)
{
  return ch == 0x9 || ch == 0xA || ch == 0xD ||
    (ch >= 0x20 && ch <= 0xD7FF) || (ch >= 0xE000 && ch <= 0xFFFD) ||
    (ch >= 0x10000 && ch <= 0x10FFFF);
}

void WriteMarker(std::ostream& os, const char* kind, unsigned int value)
{
  char buf[32];
  snprintf(buf, sizeof(buf), "%X", value);
  os << "[" << kind << "-0x" << buf << "]";
}

// Writes one allowed character whose sequence is [first, next).
void WriteChar(std::ostream& os, unsigned int ch, const char* first,
               const char* next, bool quotes)
{
  switch (ch) {
    case '\r':
      break;
    case '&':
      os << "&amp;";
      break;
    case '<':
      os << "&lt;";
      break;
    case '>':
      os << "&gt;";
      break;
    case '"':
      os << (quotes ? "&quot;" : "\"");
      break;
    case '\'':
      os << (quotes ? "&apos;" : "'");
      break;
    default:
      os.write(first, next - first);
      break;
  }
}

} // namespace

plXMLSafe::plXMLSafe(const char* s)
  : Data(s)
  , Size(static_cast<unsigned long>(strlen(s)))
  , DoQuotes(true)
{
}

plXMLSafe::plXMLSafe(std::string const& s)
  : Data(s.c_str())
  , Size(static_cast<unsigned long>(s.length()))
  , DoQuotes(true)
{
}

plXMLSafe& plXMLSafe::Quotes(bool b)
{
  this->DoQuotes = b;
  return *this;
}

std::string plXMLSafe::str() const
{
  std::ostringstream ss;
  ss << *this;
  return ss.str();
}

std::ostream& operator<<(std::ostream& os, plXMLSafe const& self)
{
  char const* first = self.Data;
  char const* last = self.Data + self.Size;
  while (first != last) {
    unsigned int ch;
    if (const char* next = pl_utf8_decode_character(first, last, &ch)) {
      if (IsXMLChar(ch)) {
        WriteChar(os, ch, first, next, self.DoQuotes);
      } else {
        WriteMarker(os, "NON-XML-CHAR", ch);
      }
      first = next;
    } else {
      WriteMarker(os, "NON-UTF-8-BYTE",
                  static_cast<unsigned char>(*first));
      ++first;
    }
  }
  return os;
}
