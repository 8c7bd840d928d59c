#ifndef plExprLexer_h
#define plExprLexer_h

class plExprParserHelper;

// Scanner of math expressions.  It pulls its input one character at a time
// through plExprParserHelper::LexInput and reads a character beyond a token
// only to end a number or to tell "<" from "<<" and ">" from ">>".
class plExprLexer
{
public:
  // Symbol numbers of the tokens.
  // ORDER TOKENS: keep in step with the name table of plExprParser.
  enum Token
  {
    END = 0, // $end
    ERROR,
    UNDEFINED,
    PLUS,
    MINUS,
    TIMES,
    DIVIDE,
    MOD,
    SHIFTLEFT,
    SHIFTRIGHT,
    OPENPARENT,
    CLOSEPARENT,
    OR,
    AND,
    XOR,
    NOT,
    NUMBER,
    NTOKENS
  };

  explicit plExprLexer(plExprParserHelper* helper);

  // Returns the next token, END at the end of input; stores the value of a
  // NUMBER in *value.  A number beyond 32 bits gives ERROR after reporting
  // it through the helper.  Unknown characters are skipped.
  Token Lex(int* value);

private:
  int Next();
  Token LexNumber(int first, int* value);

  plExprParserHelper* Helper;
  int Pending = -1; // a character read ahead, or -1
};

#endif
