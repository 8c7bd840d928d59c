#ifndef plXMLSafe_h
#define plXMLSafe_h

#include <iosfwd>
#include <string>

// Writes a text escaped for XML content or attribute values: markup
// characters become entities, carriage returns are dropped, and bytes that
// are not UTF-8 or characters XML does not allow become visible markers.
// It only points at the text, so it must not outlive it.
class plXMLSafe
{
public:
  explicit plXMLSafe(const char* s);
  explicit plXMLSafe(std::string const& s);

  // Whether double and single quotes are escaped too (the default).
  plXMLSafe& Quotes(bool b = true);

  // The escaped text.
  std::string str() const;

  // The form of the IDE project files: &, <, > and " as entities, tab,
  // line feed and carriage return as character references, and U+FFFD for
  // a byte that is not UTF-8 or a character XML cannot hold.
  static std::string Replacing(std::string const& text);
  // Why XML cannot hold the text ("holds the control byte 0x01"); empty
  // when it can.
  static std::string FindProblem(std::string const& text);

private:
  friend std::ostream& operator<<(std::ostream&, plXMLSafe const&);

  char const* Data;
  unsigned long Size;
  bool DoQuotes;
};

std::ostream& operator<<(std::ostream& os, plXMLSafe const& self);

#endif
