/*
 * Makes text fit for XML by walking it as UTF-8 and choosing an output for each character or bad
 * byte. The stream operator does the work for str and leaves visible markers, Replacing builds a
 * string with U+FFFD instead, and FindProblem only describes the first obstacle. All three share
 * one test of what XML allows, so they agree on which characters are bad.
 */
#include "System/plXMLSafe.h"

#include "System/pl_utf8.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>

namespace {

bool IsXMLChar(unsigned int ch)
{
  // Surrogates, U+FFFE, U+FFFF and the control characters below 0x20 other than tab, line feed and
  // carriage return fall outside these ranges.
  return ch == 0x9 || ch == 0xA || ch == 0xD ||
    (ch >= 0x20 && ch <= 0xD7FF) || (ch >= 0xE000 && ch <= 0xFFFD) ||
    (ch >= 0x10000 && ch <= 0x10FFFF);
}

// The value in upper-case hexadecimal, at least width digits.
std::string Hex(unsigned int value, int width)
{
  char buf[16];
  snprintf(buf, sizeof(buf), "%0*X", width, value);
  return buf;
}

void WriteMarker(std::ostream& os, const char* kind, unsigned int value)
{
  // Width 1 adds no padding: the byte 0xFF gives "[NON-UTF-8-BYTE-0xFF]" and the character 1 gives
  // "[NON-XML-CHAR-0x1]".
  os << "[" << kind << "-0x" << Hex(value, 1) << "]";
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
      // The original bytes are copied, so a multi-byte character needs no encoding again.
      os.write(first, next - first);
      break;
  }
}

} // namespace

// The length comes from strlen, so s must not be null and the text ends at its first zero byte.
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
  pl_utf8_walk(self.Data, self.Data + self.Size,
               [&os, &self](const char* first, const char* next,
                            unsigned int ch) {
    // A null next means that ch is a raw byte, not a decoded character, so this test must come
    // before IsXMLChar.
    if (!next) {
      WriteMarker(os, "NON-UTF-8-BYTE", ch);
    } else if (IsXMLChar(ch)) {
      WriteChar(os, ch, first, next, self.DoQuotes);
    } else {
      WriteMarker(os, "NON-XML-CHAR", ch);
    }
    return true;
  });
  return os;
}

std::string plXMLSafe::Replacing(std::string const& text)
{
  std::string out;
  pl_utf8_walk(text.data(), text.data() + text.size(),
               [&out](const char* first, const char* next, unsigned int ch) {
    // The walk moves on by one byte after a bad one, so a text ending in the cut-off sequence E2
    // 82 gets two replacement characters.
    if (!next || !IsXMLChar(ch)) {
      out += "\xEF\xBF\xBD";
      return true;
    }
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // A parser turns a raw tab or line break in an attribute value into a space; a character
      // reference survives.
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out.append(first, next); break;
    }
    return true;
  });
  return out;
}

std::string plXMLSafe::FindProblem(std::string const& text)
{
  std::string problem;
  pl_utf8_walk(text.data(), text.data() + text.size(),
               [&problem](const char*, const char* next, unsigned int ch) {
    if (!next) {
      problem = "holds the byte 0x" + Hex(ch, 2) + ", which is not UTF-8";
    } else if (ch < 0x20 && !IsXMLChar(ch)) {
      problem = "holds the control byte 0x" + Hex(ch, 2);
    } else if (!IsXMLChar(ch)) {
      problem =
        "holds the character U+" + Hex(ch, 4) + ", which XML cannot hold";
    }
    // Answering false once a problem is set ends the walk, so the first one is kept.
    return problem.empty();
  });
  return problem;
}
