#ifndef plCommandArgumentLexer_h
#define plCommandArgumentLexer_h

#include "Language/plCommandArgumentParserHelper.h"

#include <string>

// The scanner of variable references: cuts the input of its parser object
// into tokens (codes of plCommandArgumentParser.h), taking the longest match.
// It pulls the input one character at a time through LexInput.
class plCommandArgumentLexer
{
public:
  plCommandArgumentLexer();

  void SetHelper(plCommandArgumentParserHelper* helper)
  {
    this->Helper = helper;
  }
  plCommandArgumentParserHelper* GetHelper() const { return this->Helper; }
  // In no-escape mode a backslash is an ordinary character.
  void SetNoEscapeMode(bool b) { this->NoEscapes = b; }

  // The next token code, 0 at the end of the input; its value in *value.
  int Lex(plCommandArgumentParserHelper::ParserType* value);

private:
  int Peek(std::string::size_type k);
  std::string::size_type NameLength(std::string::size_type from);
  void Take(plCommandArgumentParserHelper::ParserType* value,
            std::string::size_type from, std::string::size_type len);
  int LexDollar(plCommandArgumentParserHelper::ParserType* value);
  int LexAt(plCommandArgumentParserHelper::ParserType* value);
  int LexBackslash(plCommandArgumentParserHelper::ParserType* value);
  int LexText(plCommandArgumentParserHelper::ParserType* value);
  int Fixed(plCommandArgumentParserHelper::ParserType* value, const char* text,
            int token);

  plCommandArgumentParserHelper* Helper;
  bool NoEscapes;
  // Characters read but not yet consumed start at Pos.
  std::string Buffer;
  std::string::size_type Pos;
  bool InputEnded;
};

// The scanner's C-style interface.  Init and destroy return 0, or 1 for a
// null argument.
typedef plCommandArgumentLexer* plCommandArgumentScanner;
int plCommandArgument_yylex_init(plCommandArgumentScanner* scanner);
void plCommandArgument_yyset_extra(plCommandArgumentParserHelper* helper,
                                   plCommandArgumentScanner scanner);
plCommandArgumentParserHelper* plCommandArgument_yyget_extra(
  plCommandArgumentScanner scanner);
// Selects the no-escape mode when noEscapes is true, else the escape mode.
void plCommandArgument_SetupEscapes(plCommandArgumentScanner scanner,
                                    bool noEscapes);
int plCommandArgument_yylex_destroy(plCommandArgumentScanner scanner);
int plCommandArgument_yylex(plCommandArgumentParserHelper::ParserType* lvalp,
                            plCommandArgumentScanner scanner);

#endif
