// The token scanner of Fortran sources.  At each position every rule of
// the current condition is tried; the longest match wins, the first rule
// on a tie.  A buffer holds one whole file.

#include "Generators/plDependsFortranParser.h"

#include <cstring>

namespace {

// In the two quoted conditions only ScanString runs, so a "!" or ";" inside a literal is plain
// text and ends nothing.
enum Condition
{
  Normal,
  DoubleQuoted,
  SingleQuoted
};

} // namespace

// Pos is the next character to scan. It stays put while an included file's buffer is current, so
// the includer goes on where it stopped once that file ends.
struct plDependsFortranBuffer
{
  std::size_t ChunkSize;
  bool Filled = false;
  std::string Text;
  std::size_t Pos = 0;
};

struct plDependsFortranLexer
{
  plDependsFortranParser_s* Extra = nullptr;
  plDependsFortranBuffer* Current = nullptr;
  int Condition = Normal;
  int LastToken = 0;
};

int plDependsFortran_yylex_init(plDependsFortran_yyscan_t* scanner)
{
  *scanner = new plDependsFortranLexer;
  return 0;
}

int plDependsFortran_yylex_destroy(plDependsFortran_yyscan_t scanner)
{
  // Frees the current buffer alone. The buffers of includers are held in the parser's file stack,
  // so every file must be popped before this call.
  delete scanner->Current;
  delete scanner;
  return 0;
}

void plDependsFortran_yyset_extra(plDependsFortranParser_s* extra,
                                  plDependsFortran_yyscan_t scanner)
{
  scanner->Extra = extra;
}

plDependsFortranParser_s* plDependsFortran_yyget_extra(
  plDependsFortran_yyscan_t scanner)
{
  return scanner->Extra;
}

plDependsFortran_YY_BUFFER_STATE plDependsFortran_yy_create_buffer(
  std::size_t size, plDependsFortran_yyscan_t)
{
  plDependsFortranBuffer* buffer = new plDependsFortranBuffer;
  buffer->ChunkSize = size ? size : 1;
  return buffer;
}

void plDependsFortran_yy_switch_to_buffer(
  plDependsFortran_YY_BUFFER_STATE buffer, plDependsFortran_yyscan_t scanner)
{
  scanner->Current = buffer;
}

void plDependsFortran_yy_delete_buffer(plDependsFortran_YY_BUFFER_STATE buffer,
                                       plDependsFortran_yyscan_t scanner)
{
  if (scanner->Current == buffer) {
    scanner->Current = nullptr;
  }
  delete buffer;
}

plDependsFortran_YY_BUFFER_STATE plDependsFortranLexer_GetCurrentBuffer(
  plDependsFortran_yyscan_t scanner)
{
  return scanner->Current;
}

namespace {

// Reads the innermost file whole.  A last line without a newline gets one,
// so its statement counts and a comment on it stays a comment.
void Fill(plDependsFortranBuffer* b, plDependsFortranParser_s* parser)
{
  // Set for an empty file too, so yylex fills a buffer once and the text never shifts under Pos.
  b->Filled = true;
  std::vector<char> chunk(b->ChunkSize);
  while (std::size_t n =
           plDependsFortranParser_Input(parser, chunk.data(), chunk.size())) {
    b->Text.append(chunk.data(), n);
  }
  if (!b->Text.empty() && b->Text.back() != '\n') {
    b->Text += '\n';
  }
}

bool IsLetter(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsBlank(char c)
{
  return c == ' ' || c == '\t';
}

// The characters of a GARBAGE token.
bool IsGarbage(unsigned char c)
{
  // Digits, brackets and operators run together into one token: "(10)" is a single GARBAGE, while
  // "a(i)" gives WORD, GARBAGE, WORD, GARBAGE.
  return !(IsBlank(c) || c == '\n' || c == '\r' || c == ';' || c == ',' ||
           c == '!' || c == '\'' || c == '"' || IsLetter(c) || c == '=' ||
           c == '&');
}

// The best match so far: rules are offered in priority order and a later
// one replaces the best only when longer.
struct Match
{
  std::size_t Length = 0;
  int Rule = 0;
  int Token = 0;
  void Offer(std::size_t length, int rule, int token = 0)
  {
    // An offer of length 0 means no match and can never win, so callers may offer without testing
    // first.
    if (length > this->Length) {
      this->Length = length;
      this->Rule = rule;
      this->Token = token;
    }
  }
};

struct Keyword
{
  const char* Name;
  int Cpp;
  int F90ppr;
};

// ORDER TOKENS: the directive keywords.
const Keyword Directives[] = {
  { "include", CPP_INCLUDE, F90PPR_INCLUDE },
  { "define", CPP_DEFINE, F90PPR_DEFINE },
  { "undef", CPP_UNDEF, F90PPR_UNDEF },
  { "ifdef", CPP_IFDEF, F90PPR_IFDEF },
  { "ifndef", CPP_IFNDEF, F90PPR_IFNDEF },
  { "if", CPP_IF, F90PPR_IF },
  { "elif", CPP_ELIF, F90PPR_ELIF },
  { "else", CPP_ELSE, F90PPR_ELSE },
  { "endif", CPP_ENDIF, F90PPR_ENDIF },
};

std::size_t SkipBlanks(std::string const& t, std::size_t p)
{
  while (p < t.size() && IsBlank(t[p])) {
    ++p;
  }
  return p;
}

// Whether the keyword, in either case, stands at p.
bool KeywordAt(std::string const& t, std::size_t p, const char* keyword)
{
  std::size_t n = strlen(keyword);
  // The position must not lie past the end, or this unsigned difference would wrap; SkipBlanks
  // never goes past it.
  if (t.size() - p < n) {
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    char c = t[p + i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != keyword[i]) {
      return false;
    }
  }
  return true;
}

// rule 11: "#" directives at line start, "$" and "??" ones anywhere.
void MatchDirective(std::string const& t, std::size_t p, bool atLineStart,
                    Match& m)
{
  std::size_t best = 0;
  int token = 0;
  auto tryKeywords = [&](std::size_t k, bool cpp) {
    for (Keyword const& kw : Directives) {
      std::size_t end = k + strlen(kw.Name);
      // Several keywords can fit at one place, so the longest is kept: "#ifdef" fits "if" with
      // length 3 and "ifdef" with length 6.
      if (end - p > best && KeywordAt(t, k, kw.Name)) {
        best = end - p;
        token = cpp ? kw.Cpp : kw.F90ppr;
      }
    }
  };
  // The blanks before "#" are part of the match: taken singly by rule 20, they would leave the "#"
  // away from the line start. "  #define" matches with length 9.
  if (atLineStart) {
    std::size_t k = SkipBlanks(t, p);
    if (k < t.size() && t[k] == '#') {
      tryKeywords(SkipBlanks(t, k + 1), true);
    }
  }
  if (t[p] == '$') {
    tryKeywords(SkipBlanks(t, p + 1), false);
  }
  if (t.compare(p, 2, "??") == 0) {
    std::size_t k = SkipBlanks(t, p + 2);
    if (KeywordAt(t, k, "include") && k + 7 - p > best) {
      best = k + 7 - p;
      token = COCO_INCLUDE;
    }
  }
  m.Offer(best, 11, token);
}

// rules 12 and 13: "&", blanks, newlines and comments, and maybe one more
// "&".
std::size_t MatchContinuation(std::string const& t, std::size_t p)
{
  // The match yields no token, so a statement runs on over the line ends. In "& ! x", newline, "
  // &y" it takes 8 characters and scanning resumes at "y".
  std::size_t k = p + 1;
  for (;;) {
    if (k < t.size() && (IsBlank(t[k]) || t[k] == '\n')) {
      ++k;
    } else if (k < t.size() && t[k] == '!') {
      std::size_t nl = t.find('\n', k);
      k = nl == std::string::npos ? t.size() : nl;
    } else {
      break;
    }
  }
  if (k < t.size() && t[k] == '&') {
    ++k;
  }
  return k - p;
}

std::size_t MatchWord(std::string const& t, std::size_t p)
{
  unsigned char c = t[p];
  if (!IsLetter(c) && c != '_') {
    return 0;
  }
  std::size_t k = p + 1;
  while (k < t.size() &&
         (IsLetter(t[k]) || t[k] == '_' || (t[k] >= '0' && t[k] <= '9'))) {
    ++k;
  }
  return k - p;
}

std::size_t MatchGarbage(std::string const& t, std::size_t p)
{
  std::size_t k = p;
  while (k < t.size() && IsGarbage(t[k])) {
    ++k;
  }
  return k - p;
}

// rule 21: a backslash, blanks and a newline.
std::size_t MatchEscapedNewline(std::string const& t, std::size_t p)
{
  if (t[p] != '\\') {
    return 0;
  }
  // When the match starts on the backslash, GARBAGE counts 1 and this at least 2, so the line end
  // is swallowed and gives no EOSTMT.
  std::size_t k = SkipBlanks(t, p + 1);
  return k < t.size() && t[k] == '\n' ? k + 1 - p : 0;
}

Match MatchNormal(std::string const& t, std::size_t p)
{
  Match m;
  char c = t[p];
  m.Offer(c == '"' ? 1 : 0, 1);
  m.Offer(c == '\'' ? 1 : 0, 2);
  // The comment takes its newline along, so "x ! note" ends its statement with one EOSTMT, and
  // quotes within the comment start no literal.
  if (c == '!') {
    std::size_t nl = t.find('\n', p);
    m.Offer(nl == std::string::npos ? 0 : nl + 1 - p, 10, EOSTMT);
  }
  MatchDirective(t, p, p == 0 || t[p - 1] == '\n', m);
  m.Offer(c == '&' ? MatchContinuation(t, p) : 0, 12);
  m.Offer(c == ',' ? 1 : 0, 14, COMMA);
  // ":" is a GARBAGE character too. "::" before a blank or a letter ties at length 2 and DCOLON
  // wins as the earlier rule; "::(" is GARBAGE with length 3.
  m.Offer(t.compare(p, 2, "::") == 0 ? 2 : 0, 15, DCOLON);
  if (c == '=') {
    m.Offer(t.compare(p, 2, "=>") == 0 ? 2 : 1, 16, ASSIGNMENT_OP);
  }
  m.Offer(MatchWord(t, p), 17, WORD);
  m.Offer(MatchGarbage(t, p), 18, GARBAGE);
  m.Offer(c == ';' || c == '\n' ? 1 : 0, 19, EOSTMT);
  m.Offer(IsBlank(c) || c == '\r' ? 1 : 0, 20);
  m.Offer(MatchEscapedNewline(t, p), 21);
  // Whatever the character, this matches it, so Pos moves on at every step and the loop in yylex
  // cannot stand still.
  m.Offer(1, 22, static_cast<unsigned char>(c));
  return m;
}

// rules 5 and 6: "&", blanks, a newline, and maybe blanks and "&".
std::size_t MatchStringContinuation(std::string const& t, std::size_t p)
{
  if (t[p] != '&') {
    return 0;
  }
  std::size_t k = SkipBlanks(t, p + 1);
  if (k >= t.size() || t[k] != '\n') {
    return 0;
  }
  // The text resumes right after the second "&": a literal "ab&" continued by "  &cd" reads
  // "abcd". Without that "&" the blanks of the next line count, which gives "ab  cd".
  std::size_t after = k + 1;
  std::size_t second = SkipBlanks(t, after);
  return (second < t.size() && t[second] == '&' ? second + 1 : after) - p;
}

// rule 7: a newline, exactly five blanks and a character that is none.
bool FixedFormContinuation(std::string const& t, std::size_t p)
{
  // Seven characters are needed: the newline, five blanks and the one at p + 6 that is read below.
  if (t[p] != '\n' || t.size() - p < 7 || t.compare(p + 1, 5, "     ") != 0) {
    return false;
  }
  char c = t[p + 6];
  return !IsBlank(c) && c != '\n';
}

char* CopyText(std::string const& text)
{
  char* copy = new char[text.size() + 1];
  memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// One step inside a string literal: a token kind, or 0 to go on.
int ScanString(plDependsFortranLexer* lx, plDependsFortran_yystype_u* value)
{
  plDependsFortranBuffer* b = lx->Current;
  std::string const& t = b->Text;
  std::size_t p = b->Pos;
  char quote = lx->Condition == DoubleQuoted ? '"' : '\'';
  plDependsFortranParser_s* parser = lx->Extra;
  if (t[p] == quote) {
    b->Pos = p + 1;
    lx->Condition = plDependsFortranParser_GetOldStartcond(parser);
    // Copied, because the next literal clears the buffer this pointer leads into.
    value->string = CopyText(plDependsFortranParser_StringEnd(parser));
    return STRING;
  }
  if (std::size_t n = MatchStringContinuation(t, p)) {
    b->Pos = p + n;
  } else if (FixedFormContinuation(t, p)) {
    b->Pos = p + 6;
  } else if (t[p] == '\n') {
    // Pos stays on the newline, so the normal rules deliver EOSTMT from it next and the unclosed
    // quote does not reach into the following statement.
    lx->Condition = Normal;
    return UNTERMINATED_STRING;
  } else {
    plDependsFortranParser_StringAppend(parser, t[p]);
    b->Pos = p + 1;
  }
  return 0;
}

// After "#include": "<name>" on the same line, its name into value; 0
// for anything else.
int ScanAngleName(plDependsFortranBuffer* b, plDependsFortran_yystype_u* value)
{
  std::string const& t = b->Text;
  std::size_t open = SkipBlanks(t, b->Pos);
  if (open >= t.size() || t[open] != '<') {
    return 0;
  }
  // Stops at a newline too, so a missing ">" cannot take text from later lines; an empty "<>" is
  // refused as well. Pos has not moved when 0 is returned, and the normal rules then scan the same
  // text.
  std::size_t close = t.find_first_of(">\n", open + 1);
  if (close == std::string::npos || t[close] != '>' || close == open + 1) {
    return 0;
  }
  value->string = CopyText(t.substr(open + 1, close - open - 1));
  b->Pos = close + 1;
  return ANGLE_NAME;
}

// One step in the normal condition: a token kind, or 0 to go on.
int ScanNormal(plDependsFortranLexer* lx, plDependsFortran_yystype_u* value)
{
  plDependsFortranBuffer* b = lx->Current;
  if (lx->LastToken == CPP_INCLUDE) {
    // Cleared first, so the name is looked for once, right after the directive, and not again
    // after blanks that yield no token.
    lx->LastToken = 0;
    if (int angle = ScanAngleName(b, value)) {
      return angle;
    }
  }
  std::size_t p = b->Pos;
  Match m = MatchNormal(b->Text, p);
  b->Pos = p + m.Length;
  switch (m.Rule) {
    case 1:
    case 2:
      plDependsFortranParser_StringStart(lx->Extra);
      plDependsFortranParser_SetOldStartcond(lx->Extra, lx->Condition);
      lx->Condition = m.Rule == 1 ? DoubleQuoted : SingleQuoted;
      return 0;
    case 17:
      value->string = CopyText(b->Text.substr(p, m.Length));
      return WORD;
    default:
      return m.Token;
  }
}

} // namespace

int plDependsFortran_yylex(plDependsFortran_yystype_u* value,
                           plDependsFortran_yyscan_t scanner)
{
  for (;;) {
    plDependsFortranBuffer* b = scanner->Current;
    if (b && !b->Filled) {
      Fill(b, scanner->Extra);
    }
    // A file pushed between two calls is current here and is read to its end before its includer
    // goes on. When the last file is popped, the empty buffer made by the parser's constructor
    // comes back, the next pop fails and 0 ends the input.
    if (!b || b->Pos >= b->Text.size()) {
      if (!plDependsFortranParser_FilePop(scanner->Extra)) {
        return 0;
      }
      continue;
    }
    int token = scanner->Condition == Normal ? ScanNormal(scanner, value)
                                             : ScanString(scanner, value);
    if (token) {
      scanner->LastToken = token;
      return token;
    }
  }
}
