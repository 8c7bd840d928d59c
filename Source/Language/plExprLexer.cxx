/*
 * Turns the helper's characters into tokens, one per Lex call. Next is the single place that draws
 * input, and Pending carries at most one character over from one token to the next.
 */
#include "Language/plExprLexer.h"

#include "Language/plExprParserHelper.h"
#include "ostra/SystemTools.h"

#include <cstdint>
#include <string>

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
  // The unsigned step turns a byte such as 0xFF into 255, not into -1, which would read as the
  // end.
  return static_cast<unsigned char>(c);
}

plExprLexer::Token plExprLexer::LexNumber(int first, int* value)
{
  std::string digits(1, char(first));
  int c;
  while ((c = this->Next()) >= '0' && c <= '9') {
    digits += char(c);
  }
  // The character that ended the number starts the next token. At the end of input this stores -1,
  // meaning nothing pending, and Next simply asks the helper again.
  this->Pending = c;
  long long number = 0;
  if (plsys::SystemTools::StringToInteger(digits, 0, INT32_MAX, number) !=
      plsys::SystemTools::IntegerOK) {
    this->Helper->Error(
      ("number " + digits + " is larger than 2147483647").c_str());
    return ERROR;
  }
  *value = int(number);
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
        // In "<5" the 5 is kept here, so the loop goes on to return it as a NUMBER.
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
