#ifndef plCommandArgumentParser_h
#define plCommandArgumentParser_h

#include "Language/plCommandArgumentLexer.h"

// ORDER TOKENS: codes and the names in error messages change together.
enum plCommandArgumentToken
{
  cal_END = 0,
  cal_ENVCURLY = 258, // "$ENV{"
  cal_NCURLY,         // "$name{", the name as value
  cal_DCURLY,         // "${"
  cal_DOLLAR,         // a lone "$"
  cal_LCURLY,         // "{"
  cal_RCURLY,         // "}"
  cal_NAME,
  cal_BSLASH, // a backslash that ends the text or a line
  cal_SYMBOL,
  cal_AT,     // a lone "@"
  cal_ERROR,  // an invalid escape sequence
  cal_ATNAME  // "@name@", the name as value
};

// Parses the whole input of the scanner with the LALR(1) grammar of
// variable references, calling back into the scanner's parser object.
// 0 when accepted, 1 after a syntax error, 2 when the parse stack (10000
// states) overflowed; each failure is passed to plCommandArgumentError.
int plCommandArgument_yyparse(plCommandArgumentScanner scanner);

// Hands a message of the grammar to the parser object's Error.
void plCommandArgumentError(plCommandArgumentScanner scanner,
                            const char* message);

#endif
