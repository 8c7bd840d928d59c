/*
 * Runs one evaluation by connecting a lexer and a parser, both local to ParseString, to this
 * object. They pull characters through LexInput and deliver the value or a message through
 * SetResult and Error.
 */
#include "Language/plExprParserHelper.h"

#include "Language/plExprLexer.h"
#include "Language/plExprParser.h"

#include <climits>
#include <iostream>
#include <sstream>

plExprParserHelper::plExprParserHelper() = default;

plExprParserHelper::~plExprParserHelper() = default;

int plExprParserHelper::ParseString(const char* str, int verb)
{
  if (!str) {
    return 0;
  }
  this->Verbose = verb;
  this->InputBuffer = str;
  this->InputBufferPos = 0;
  this->Result = 0;

  plExprLexer lexer(this);
  plExprParser parser(this, &lexer);
  if (parser.Parse() != 0) {
    return 0;
  }
  if (this->Verbose) {
    std::cerr << "Expanding [" << str << "] produced: [" << this->Result
              << "]" << std::endl;
  }
  return 1;
}

int plExprParserHelper::LexInput(char* buf, int maxlen)
{
  // The position is a 32-bit count; input beyond it reads as the end.
  if (maxlen < 1 || this->InputBufferPos == INT_MAX ||
      size_t(this->InputBufferPos) >= this->InputBuffer.size()) {
    return 0;
  }
  buf[0] = this->InputBuffer[size_t(this->InputBufferPos)];
  ++this->InputBufferPos;
  return 1;
}

void plExprParserHelper::Error(const char* str)
{
  std::ostringstream ostr;
  // The position counts characters read ahead. In 1/0+2 the division fails at 4, not 3, because
  // the lexer has already read the + that ends the 0.
  ostr << str << " (" << this->InputBufferPos << ")";
  this->ErrorString = ostr.str();
}
