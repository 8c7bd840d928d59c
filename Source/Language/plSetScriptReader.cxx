/*
 * Reads simple set() scripts without the script interpreter, taking either a whole text or
 * nothing. Parse cuts the text into lines, and ParseLine and ParseValues record each call as a
 * name, a count and two pointers into the text. When the last line has been accepted, JoinValues
 * builds the values, while the text is still there. Define then hands them over in script order
 * and empties the list, so each Define needs a Parse of its own. InCall carries an open call from
 * one line to the next.
 */
#include "Language/plSetScriptReader.h"

#include "Language/plMakefile.h"
#include "ostra/FileContents.h"

#include <cstring>

namespace {

bool IsBlank(char c)
{
  return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p, const char* end)
{
  while (p != end && IsBlank(*p)) {
    ++p;
  }
  return p;
}

bool IsNameCharacter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
    (c >= '0' && c <= '9') || c == '_';
}

// "set(" in either letter case.
bool StartsSetCall(const char* p, const char* end)
{
  // The length test comes first, so the four indexed reads stay inside the line.
  return end - p >= 4 && (p[0] == 's' || p[0] == 'S') &&
    (p[1] == 'e' || p[1] == 'E') && (p[2] == 't' || p[2] == 'T') &&
    p[3] == '(';
}

// The words set() reads as its keywords wherever quoting put them.
bool IsSetKeyword(const char* begin, const char* end)
{
  // The length picks the candidates, so memcmp never reads past the value. The match is
  // case-sensitive: "CACHE" makes Parse fail, "cache" is an ordinary value.
  switch (end - begin) {
    case 5:
      return std::memcmp(begin, "CACHE", 5) == 0 ||
        std::memcmp(begin, "FORCE", 5) == 0;
    case 12:
      return std::memcmp(begin, "PARENT_SCOPE", 12) == 0;
    default:
      return false;
  }
}

// Escapes, "${NAME}" and "@NAME@" have meanings of their own.
bool HasSubstitution(const char* begin, std::size_t size)
{
  return std::memchr(begin, '\\', size) || std::memchr(begin, '$', size) ||
    std::memchr(begin, '@', size);
}

} // namespace

bool plSetScriptReader::Parse(std::string_view text)
{
  this->Calls.clear();
  // A Parse that failed inside a call leaves this true; the next text must not start as its
  // continuation.
  this->InCall = false;
  const char* p = text.data();
  const char* end = p + text.size();
  // Most texts hold none of them, and their values need no search.
  this->MaySubstitute = !text.empty() && HasSubstitution(p, text.size());
  while (p != end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* lineEnd = eol ? eol : end;
    // Accepts "\r\n" line ends. The test against p keeps an empty line from looking at the
    // character before it.
    if (lineEnd != p && lineEnd[-1] == '\r') {
      --lineEnd;
    }
    if (!this->ParseLine(p, lineEnd)) {
      // Calls accepted from earlier lines go too, so a Define after a failure changes nothing.
      this->Calls.clear();
      return false;
    }
    p = eol ? eol + 1 : end;
  }
  // The text ended before the ")" of its last call.
  if (this->InCall) {
    this->Calls.clear();
    return false;
  }
  for (Call& call : this->Calls) {
    JoinValues(call);
  }
  return true;
}

void plSetScriptReader::JoinValues(Call& call)
{
  // Between the values of a call the text holds only blanks and line
  // ends, and no value holds a quote.
  call.Value.reserve(call.Size);
  const char* p = call.Begin;
  for (std::size_t i = 0; i < call.Count; ++i) {
    // Needs no end test: ParseValues has counted Count complete quoted values in this range.
    while (*p != '"') {
      ++p;
    }
    const char* close = static_cast<const char*>(
      std::memchr(p + 1, '"', static_cast<std::size_t>(call.End - p - 1)));
    if (i != 0) {
      call.Value += ';';
    }
    call.Value.append(p + 1, static_cast<std::size_t>(close - p - 1));
    p = close + 1;
  }
  // The text may be freed once Parse returns; from here on only the copied Value counts.
  call.Begin = call.End = nullptr;
}

// line -> blanks ( "#" comment | set "(" NAME values | values )?
bool plSetScriptReader::ParseLine(const char* p, const char* end)
{
  p = SkipBlanks(p, end);
  if (this->InCall) {
    return this->ParseValues(p, end, true);
  }
  if (p == end) {
    return true;
  }
  if (*p == '#') {
    // "#[" may open a comment of several lines.
    return end - p < 2 || p[1] != '[';
  }
  if (!StartsSetCall(p, end)) {
    return false;
  }
  p += 4;
  const char* name = p;
  while (p != end && IsNameCharacter(*p)) {
    ++p;
  }
  // The name must follow the parenthesis directly: "set( A" and "set(${A}" are both refused.
  if (p == name) {
    return false;
  }
  this->Calls.emplace_back();
  this->Calls.back().Name.assign(name, p);
  this->Calls.back().Begin = p;
  this->InCall = true;
  return this->ParseValues(p, end, false);
}

// values -> ( blanks "\"" text "\"" )* blanks ( ")" blanks )?
bool plSetScriptReader::ParseValues(const char* p, const char* end,
                                    bool separated)
{
  Call& call = this->Calls.back();
  for (;;) {
    const char* q = SkipBlanks(p, end);
    separated = separated || q != p;
    p = q;
    if (p == end) {
      return true;
    }
    // Only blanks may follow the ")". A comment or a second call on that line makes the whole text
    // fail.
    if (*p == ')') {
      this->InCall = false;
      call.End = p;
      return SkipBlanks(p + 1, end) == end;
    }
    if (*p != '"' || !separated) {
      return false;
    }
    const char* close =
      static_cast<const char*>(std::memchr(p + 1, '"', end - p - 1));
    // A value must close on the line it opens on, so none contains a line end.
    if (!close) {
      return false;
    }
    std::size_t size = static_cast<std::size_t>(close - p - 1);
    if ((this->MaySubstitute && HasSubstitution(p + 1, size)) ||
        IsSetKeyword(p + 1, close)) {
      return false;
    }
    // Each value after the first adds one for its ";". For "a" and "bc" the size is 1, then 1 + 3
    // = 4, the length of "a;bc".
    call.Size += call.Count++ != 0 ? size + 1 : size;
    p = close + 1;
    separated = false;
  }
}

void plSetScriptReader::Define(plMakefile* mf)
{
  for (Call& call : this->Calls) {
    // Count decides, not an empty Value: set(A) removes A, while set(A "") has Count 1 and defines
    // A as empty.
    if (call.Count == 0) {
      mf->RemoveDefinition(call.Name.c_str());
    } else {
      mf->AddDefinition(call.Name.c_str(), std::move(call.Value));
    }
  }
  this->Calls.clear();
}

void plSetScriptReader::Define(std::map<std::string, std::string>& variables)
{
  for (Call& call : this->Calls) {
    if (call.Count == 0) {
      variables.erase(call.Name);
    } else {
      variables[call.Name] = std::move(call.Value);
    }
  }
  this->Calls.clear();
}

// The buffer dies on return, which is possible because Parse leaves no pointers into it.
bool plSetScriptReader::ReadText(std::string const& file)
{
  // Read into memory that nothing fills first.
  std::unique_ptr<char[]> text;
  std::size_t size = 0;
  return plsys::FileContents::Read(file.c_str(), text, size) &&
    this->Parse(std::string_view(text.get(), size));
}

bool plSetScriptReader::Read(std::string const& file, plMakefile* mf)
{
  if (!this->ReadText(file)) {
    return false;
  }
  this->Define(mf);
  return true;
}

bool plSetScriptReader::Read(std::string const& file,
                             std::map<std::string, std::string>& variables)
{
  if (!this->ReadText(file)) {
    return false;
  }
  this->Define(variables);
  return true;
}
