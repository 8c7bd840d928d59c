#ifndef plExprParser_h
#define plExprParser_h

class plExprLexer;
class plExprParserHelper;

// Table-driven LALR(1) parser of math expressions with default reductions.
// Its state stack holds at most 199 states.
class plExprParser
{
public:
  plExprParser(plExprParserHelper* helper, plExprLexer* lexer);

  // Parses the whole input and hands the value to the helper's SetResult.
  // Returns 0 on success, 1 after a syntax or arithmetic error, 2 when the
  // stack overflows; every failure is reported through the helper's Error.
  int Parse();

private:
  bool Push(int state, int value);
  bool Reduce(int rule);
  bool Evaluate(int rule, const int* rhs, int* result);
  void SyntaxError(int state, int token);

  static const int kMaxDepth = 200;

  plExprParserHelper* Helper;
  plExprLexer* Lexer;
  int Depth = 0;
  int States[kMaxDepth];
  int Values[kMaxDepth];
};

#endif
