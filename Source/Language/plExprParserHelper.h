#ifndef plExprParserHelper_h
#define plExprParserHelper_h

#include <string>

// Evaluates an integer expression such as (1+2)*3 with 32-bit two's
// complement arithmetic.  One evaluator serves one evaluation at a time.
class plExprParserHelper
{
public:
  // Semantic value of tokens and grammar symbols.
  typedef int ParserType;

  plExprParserHelper();
  ~plExprParserHelper();
  plExprParserHelper(const plExprParserHelper&) = delete;
  plExprParserHelper& operator=(const plExprParserHelper&) = delete;

  // Returns 1 with the value in GetResult(), or 0 when str is null or the
  // expression fails (GetError() then says why, unless str was null).
  int ParseString(const char* str, int verb);

  // Hands the scanner the next input character in buf[0]; returns 0 at the
  // end of the input or when maxlen is below 1.
  int LexInput(char* buf, int maxlen);
  // Records the message followed by " (", the input position and ")".
  void Error(const char* str);
  void SetResult(int value) { this->Result = value; }

  int GetResult() const { return this->Result; }
  // Empty until an error is reported; a later parse does not clear it.
  const char* GetError() const { return this->ErrorString.c_str(); }

private:
  int InputBufferPos = 0; // characters handed to the scanner so far
  std::string InputBuffer;
  int Verbose = 0;
  int Result = 0;
  std::string ErrorString;
};

#endif
