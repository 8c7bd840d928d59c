// The statement parser of the Fortran scanner.  It knows only the shapes
// that matter for dependencies; a statement acts as soon as its end has
// been read, before the next token is asked for.  A token that does not
// fit drops the unfinished statement and is tried as the start of the
// next one; a token that cannot start one is dropped too.

#include "Generators/plDependsFortranParser.h"

#include "ostra/String.h"

#include <memory>

namespace {

struct Token
{
  int Kind = 0;
  std::string Text;
};

class StatementParser
{
public:
  explicit StatementParser(plDependsFortran_yyscan_t scanner)
    : Scanner(scanner)
    , Parser(plDependsFortran_yyget_extra(scanner))
  {
  }

  // code -> empty | code stmt
  int Parse()
  {
    Token t = this->Next();
    while (t.Kind != 0) {
      if (!CanStart(t.Kind)) {
        t = this->Next();
        continue;
      }
      Token offending;
      if (this->Statement(t, offending)) {
        t = this->Next();
      } else {
        plDependsFortranError(this->Scanner, "syntax error");
        t = offending;
      }
    }
    return 0;
  }

private:
  Token Next()
  {
    plDependsFortran_yystype_u value;
    value.string = nullptr;
    Token t;
    t.Kind = plDependsFortran_yylex(&value, this->Scanner);
    if (value.string) {
      std::unique_ptr<char[]> owned(value.string);
      if (t.Kind == WORD || t.Kind == STRING || t.Kind == ANGLE_NAME) {
        t.Text = owned.get();
      }
    }
    return t;
  }

  static bool CanStart(int kind)
  {
    return kind == WORD || kind == GARBAGE || kind == EOSTMT ||
      (kind >= CPP_INCLUDE && kind <= F90PPR_ENDIF);
  }

  static bool IsMisc(int kind)
  {
    return kind == WORD || kind == STRING || kind == GARBAGE ||
      kind == ASSIGNMENT_OP || kind == DCOLON || kind == COMMA ||
      kind == UNTERMINATED_STRING;
  }

  // Reads a token of the kind into t; else it is the offending one.
  bool Expect(int kind, Token& t)
  {
    t = this->Next();
    return t.Kind == kind;
  }

  // other -> empty | other misc_code, then EOSTMT
  bool Rest(Token& offending)
  {
    for (;;) {
      Token t = this->Next();
      if (t.Kind == EOSTMT) {
        return true;
      }
      if (!IsMisc(t.Kind)) {
        offending = t;
        return false;
      }
    }
  }

  // A directive followed by a name, then the rest.
  bool Named(int kind, std::string& name, Token& offending)
  {
    Token t;
    if (!this->Expect(kind, t)) {
      offending = t;
      return false;
    }
    name = t.Text;
    return this->Rest(offending);
  }

  bool Statement(Token const& first, Token& offending);
  bool WordStatement(Token const& a, Token& offending);
  bool ListStatement(Token const& a, Token& offending);
  bool DirectiveStatement(int kind, Token& offending);
  bool CppInclude(Token& offending);

  plDependsFortran_yyscan_t Scanner;
  plDependsFortranParser_s* Parser;
};

bool Is(std::string const& word, const char* keyword)
{
  return plDependsFortranParserIsKeyword(word.c_str(), keyword);
}

// stmt -> keyword_stmt | assignment_stmt
bool StatementParser::Statement(Token const& first, Token& offending)
{
  switch (first.Kind) {
    case EOSTMT:
      return true;
    case GARBAGE:
      return this->Rest(offending);
    case WORD:
      return this->WordStatement(first, offending);
    default:
      return this->DirectiveStatement(first.Kind, offending);
  }
}

// keyword_stmt -> WORD EOSTMT | WORD WORD other EOSTMT
//   | WORD DCOLON WORD other EOSTMT | WORD STRING other EOSTMT
//   | WORD GARBAGE other EOSTMT | WORD COMMA ...
// assignment_stmt -> WORD ASSIGNMENT_OP other EOSTMT
bool StatementParser::WordStatement(Token const& a, Token& offending)
{
  Token t = this->Next();
  plDependsFortranParser_s* p = this->Parser;
  switch (t.Kind) {
    case EOSTMT:
      if (Is(a.Text, "interface")) {
        plDependsFortranParser_SetInInterface(p, true);
      }
      return true;
    case ASSIGNMENT_OP:
    case GARBAGE:
      return this->Rest(offending);
    case WORD: {
      if (!this->Rest(offending)) {
        return false;
      }
      if (Is(a.Text, "use")) {
        plDependsFortranParser_RuleUse(p, t.Text.c_str());
      } else if (Is(a.Text, "module")) {
        plDependsFortranParser_RuleModule(p, t.Text.c_str());
      } else if (Is(a.Text, "interface")) {
        plDependsFortranParser_SetInInterface(p, true);
      } else if (Is(t.Text, "interface") && Is(a.Text, "end")) {
        plDependsFortranParser_SetInInterface(p, false);
      }
      return true;
    }
    case DCOLON: {
      std::string b;
      if (!this->Named(WORD, b, offending)) {
        return false;
      }
      if (Is(a.Text, "use")) {
        plDependsFortranParser_RuleUse(p, b.c_str());
      }
      return true;
    }
    case STRING: {
      if (!this->Rest(offending)) {
        return false;
      }
      if (Is(a.Text, "include")) {
        plDependsFortranParser_RuleInclude(p, t.Text.c_str());
      }
      return true;
    }
    case COMMA:
      return this->ListStatement(a, offending);
    default:
      offending = t;
      return false;
  }
}

// keyword_stmt -> WORD COMMA WORD DCOLON WORD other EOSTMT
bool StatementParser::ListStatement(Token const& a, Token& offending)
{
  Token b;
  Token t;
  if (!this->Expect(WORD, b)) {
    offending = b;
    return false;
  }
  if (!this->Expect(DCOLON, t)) {
    offending = t;
    return false;
  }
  std::string c;
  if (!this->Named(WORD, c, offending)) {
    return false;
  }
  if (Is(a.Text, "use") && Is(b.Text, "non_intrinsic")) {
    plDependsFortranParser_RuleUse(this->Parser, c.c_str());
  }
  return true;
}

// The directives: the token after the keyword (0 for none) and the action.
struct Directive
{
  int Kind;
  int Operand;
  void (*Named)(plDependsFortranParser_s*, const char*);
  void (*Plain)(plDependsFortranParser_s*);
};

// ORDER TOKENS: every directive kind, "#" and "$" forms.
const Directive Directives[] = {
  // CPP_INCLUDE takes a name in angle brackets too: CppInclude.
  { F90PPR_INCLUDE, STRING, plDependsFortranParser_RuleInclude, nullptr },
  { COCO_INCLUDE, STRING, plDependsFortranParser_RuleInclude, nullptr },
  { CPP_DEFINE, WORD, plDependsFortranParser_RuleDefine, nullptr },
  { F90PPR_DEFINE, WORD, plDependsFortranParser_RuleDefine, nullptr },
  { CPP_UNDEF, WORD, plDependsFortranParser_RuleUndef, nullptr },
  { F90PPR_UNDEF, WORD, plDependsFortranParser_RuleUndef, nullptr },
  { CPP_IFDEF, WORD, plDependsFortranParser_RuleIfdef, nullptr },
  { F90PPR_IFDEF, WORD, plDependsFortranParser_RuleIfdef, nullptr },
  { CPP_IFNDEF, WORD, plDependsFortranParser_RuleIfndef, nullptr },
  { F90PPR_IFNDEF, WORD, plDependsFortranParser_RuleIfndef, nullptr },
  { CPP_IF, 0, nullptr, plDependsFortranParser_RuleIf },
  { F90PPR_IF, 0, nullptr, plDependsFortranParser_RuleIf },
  { CPP_ELIF, 0, nullptr, plDependsFortranParser_RuleElif },
  { F90PPR_ELIF, 0, nullptr, plDependsFortranParser_RuleElif },
  { CPP_ELSE, 0, nullptr, plDependsFortranParser_RuleElse },
  { F90PPR_ELSE, 0, nullptr, plDependsFortranParser_RuleElse },
  { CPP_ENDIF, 0, nullptr, plDependsFortranParser_RuleEndif },
  { F90PPR_ENDIF, 0, nullptr, plDependsFortranParser_RuleEndif },
};

// keyword_stmt -> include STRING other EOSTMT | define WORD other EOSTMT
//   | undef WORD ... | ifdef WORD ... | ifndef WORD ...
//   | if other EOSTMT | elif ... | else ... | endif ...
bool StatementParser::DirectiveStatement(int kind, Token& offending)
{
  if (kind == CPP_INCLUDE) {
    return this->CppInclude(offending);
  }
  for (Directive const& d : Directives) {
    if (d.Kind != kind) {
      continue;
    }
    if (!d.Operand) {
      if (!this->Rest(offending)) {
        return false;
      }
      d.Plain(this->Parser);
      return true;
    }
    std::string name;
    if (!this->Named(d.Operand, name, offending)) {
      return false;
    }
    d.Named(this->Parser, name.c_str());
    return true;
  }
  return true;
}

// include -> "#include" STRING other EOSTMT
//   | "#include" ANGLE_NAME other EOSTMT
bool StatementParser::CppInclude(Token& offending)
{
  Token t = this->Next();
  if (t.Kind != STRING && t.Kind != ANGLE_NAME) {
    offending = t;
    return false;
  }
  if (!this->Rest(offending)) {
    return false;
  }
  if (t.Kind == STRING) {
    plDependsFortranParser_RuleInclude(this->Parser, t.Text.c_str());
  } else {
    plDependsFortranParser_RuleIncludeAngle(this->Parser, t.Text.c_str());
  }
  return true;
}

} // namespace

int plDependsFortran_yyparse(plDependsFortran_yyscan_t scanner)
{
  StatementParser parser(scanner);
  return parser.Parse();
}

void plDependsFortranError(plDependsFortran_yyscan_t scanner,
                           const char* message)
{
  plDependsFortranParser_Error(plDependsFortran_yyget_extra(scanner),
                               message);
}

bool plDependsFortranParserIsKeyword(const char* word, const char* keyword)
{
  return plsysString_strcasecmp(word, keyword) == 0;
}
