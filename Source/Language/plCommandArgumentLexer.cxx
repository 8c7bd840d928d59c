#include "Language/plCommandArgumentLexer.h"

#include "Language/plCommandArgumentParser.h"

namespace {

bool IsNameChar(int c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
    (c >= '0' && c <= '9') || c == '/' || c == '_' || c == '.' || c == '+' ||
    c == '-';
}

// Characters that end a run of plain text.
bool IsSpecialChar(int c)
{
  return c == '$' || c == '@' || c == '{' || c == '}' || c == '\\';
}

} // namespace

plCommandArgumentLexer::plCommandArgumentLexer()
  : Helper(nullptr)
  , NoEscapes(false)
  , Pos(0)
  , InputEnded(false)
{
}

// The character k places after the current one, or -1 past the end.  Reads
// only as far as asked.
int plCommandArgumentLexer::Peek(std::string::size_type k)
{
  while (this->Buffer.size() <= this->Pos + k && !this->InputEnded) {
    char c;
    if (this->Helper && this->Helper->LexInput(&c, 1) == 1) {
      this->Buffer += c;
    } else {
      this->InputEnded = true;
    }
  }
  if (this->Pos + k < this->Buffer.size()) {
    return static_cast<unsigned char>(this->Buffer[this->Pos + k]);
  }
  return -1;
}

// The count of name characters starting from offset `from`.
std::string::size_type plCommandArgumentLexer::NameLength(
  std::string::size_type from)
{
  std::string::size_type n = 0;
  while (IsNameChar(this->Peek(from + n))) {
    ++n;
  }
  return n;
}

// The value of a token: an owned copy of len characters at offset `from`.
void plCommandArgumentLexer::Take(
  plCommandArgumentParserHelper::ParserType* value,
  std::string::size_type from, std::string::size_type len)
{
  this->Helper->AllocateParserType(value, this->Buffer.data() + this->Pos +
                                     from,
                                   static_cast<int>(len));
}

int plCommandArgumentLexer::Fixed(
  plCommandArgumentParserHelper::ParserType* value, const char* text,
  int token)
{
  value->str = text;
  return token;
}

int plCommandArgumentLexer::Lex(plCommandArgumentParserHelper::ParserType* value)
{
  value->str = nullptr;
  int c = this->Peek(0);
  switch (c) {
    case -1:
      return cal_END;
    case '$':
      return this->LexDollar(value);
    case '@':
      return this->LexAt(value);
    case '}':
      ++this->Pos;
      return this->Fixed(value, this->Helper->RCURLYVariable, cal_RCURLY);
    case '{':
      ++this->Pos;
      return this->Fixed(value, this->Helper->LCURLYVariable, cal_LCURLY);
    case '\\':
      return this->LexBackslash(value);
    default:
      return this->LexText(value);
  }
}

// "$ENV{", "$name{", "${" or a lone "$".
int plCommandArgumentLexer::LexDollar(
  plCommandArgumentParserHelper::ParserType* value)
{
  if (this->Peek(1) == '{') {
    this->Pos += 2;
    return this->Fixed(value, this->Helper->DCURLYVariable, cal_DCURLY);
  }
  std::string::size_type n = this->NameLength(1);
  if (n == 0 || this->Peek(1 + n) != '{') {
    ++this->Pos;
    return this->Fixed(value, this->Helper->DOLLARVariable, cal_DOLLAR);
  }
  bool env = this->Buffer.compare(this->Pos + 1, n, "ENV") == 0;
  this->Take(value, 1, n);
  this->Pos += n + 2;
  return env ? cal_ENVCURLY : cal_NCURLY;
}

// "@name@" or a lone "@".
int plCommandArgumentLexer::LexAt(
  plCommandArgumentParserHelper::ParserType* value)
{
  std::string::size_type n = this->NameLength(1);
  if (n == 0 || this->Peek(1 + n) != '@') {
    ++this->Pos;
    return this->Fixed(value, this->Helper->ATVariable, cal_AT);
  }
  this->Take(value, 1, n);
  this->Pos += n + 2;
  return cal_ATNAME;
}

int plCommandArgumentLexer::LexBackslash(
  plCommandArgumentParserHelper::ParserType* value)
{
  if (this->NoEscapes) {
    ++this->Pos;
    return this->Fixed(value, this->Helper->BSLASHVariable, cal_SYMBOL);
  }
  int next = this->Peek(1);
  if (next == -1 || next == '\n') {
    ++this->Pos;
    return this->Fixed(value, this->Helper->BSLASHVariable, cal_BSLASH);
  }
  this->Pos += 2;
  if (this->Helper->HandleEscapeSymbol(value, static_cast<char>(next))) {
    return cal_SYMBOL;
  }
  value->str = nullptr;
  return cal_ERROR;
}

// A name alone is cal_NAME; a longer run of plain text is cal_SYMBOL.
int plCommandArgumentLexer::LexText(
  plCommandArgumentParserHelper::ParserType* value)
{
  std::string::size_type n = this->NameLength(0);
  std::string::size_type m = n;
  for (int c = this->Peek(m); c != -1 && !IsSpecialChar(c);
       c = this->Peek(m)) {
    ++m;
  }
  this->Take(value, 0, m);
  this->Pos += m;
  return m > n ? cal_SYMBOL : cal_NAME;
}

int plCommandArgument_yylex_init(plCommandArgumentScanner* scanner)
{
  if (!scanner) {
    return 1;
  }
  *scanner = new plCommandArgumentLexer;
  return 0;
}

void plCommandArgument_yyset_extra(plCommandArgumentParserHelper* helper,
                                   plCommandArgumentScanner scanner)
{
  scanner->SetHelper(helper);
}

plCommandArgumentParserHelper* plCommandArgument_yyget_extra(
  plCommandArgumentScanner scanner)
{
  return scanner->GetHelper();
}

void plCommandArgument_SetupEscapes(plCommandArgumentScanner scanner,
                                    bool noEscapes)
{
  scanner->SetNoEscapeMode(noEscapes);
}

int plCommandArgument_yylex_destroy(plCommandArgumentScanner scanner)
{
  if (!scanner) {
    return 1;
  }
  delete scanner;
  return 0;
}

int plCommandArgument_yylex(plCommandArgumentParserHelper::ParserType* lvalp,
                            plCommandArgumentScanner scanner)
{
  return scanner->Lex(lvalp);
}
