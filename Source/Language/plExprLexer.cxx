#include "Language/plExprLexer.h"

#include "Language/plExprParserHelper.h"

#include <cstdint>

plExprLexer::plExprLexer(plExprParserHelper* helper)
  : Helper(helper)
{
}

// Returns the next input character, or -1 at the end.
int plExprLexer::Next()
{
  if (this->Pending >= 0) {
    int c = this->Pending;
    this->Pending = -1;
    return c;
  }
  char c;
  if (this->Helper->LexInput(&c, 1) == 0) {
    return -1;
  }
  return static_cast<unsigned char>(c);
}

plExprLexer::Token plExprLexer::LexNumber(int first, int* value)
{
  // Wraps like the arithmetic instead of overflowing.
  uint32_t n = uint32_t(first - '0');
  int c;
  while ((c = this->Next()) >= '0' && c <= '9') {
    n = n * 10u + uint32_t(c - '0');
  }
  this->Pending = c;
  *value = n <= uint32_t(INT32_MAX) ? int32_t(n)
                                    : int32_t(n - 0x80000000u) + INT32_MIN;
  return NUMBER;
}

plExprLexer::Token plExprLexer::Lex(int* value)
{
  for (;;) {
    int c = this->Next();
    switch (c) {
      case -1:
        return END;
      case '+':
        return PLUS;
      case '-':
        return MINUS;
      case '*':
        return TIMES;
      case '/':
        return DIVIDE;
      case '%':
        return MOD;
      case '(':
        return OPENPARENT;
      case ')':
        return CLOSEPARENT;
      case '|':
        return OR;
      case '&':
        return AND;
      case '^':
        return XOR;
      case '~':
        return NOT;
      case '<':
      case '>': {
        int d = this->Next();
        if (d == c) {
          return c == '<' ? SHIFTLEFT : SHIFTRIGHT;
        }
        this->Pending = d; // a lone '<' or '>' is skipped
        break;
      }
      default:
        if (c >= '0' && c <= '9') {
          return this->LexNumber(c, value);
        }
        break;
    }
  }
}
