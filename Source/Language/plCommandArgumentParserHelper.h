#ifndef plCommandArgumentParserHelper_h
#define plCommandArgumentParserHelper_h

#include <memory>
#include <string>
#include <vector>

class plMakefile;

// One expansion of the variable references in a text: runs the scanner and
// the grammar over it and computes the value of every reference.  Serves a
// single ParseString call.
class plCommandArgumentParserHelper
{
public:
  // The value of a token or grammar symbol; null means nothing.  Points at a
  // fixed text, at a string owned by this object or at one owned elsewhere.
  struct ParserType
  {
    const char* str;
  };

  plCommandArgumentParserHelper();
  ~plCommandArgumentParserHelper();
  plCommandArgumentParserHelper(const plCommandArgumentParserHelper&) = delete;
  plCommandArgumentParserHelper& operator=(
    const plCommandArgumentParserHelper&) = delete;

  // Records the state and copies the driver's uninitialized-variable and
  // system-file switches (both stay off without a driver).
  void SetMakefile(const plMakefile* mf);
  // Line -1 means unknown; the file name is not copied and may be null.
  void SetLineFile(long line, const char* file);
  void SetEscapeQuotes(bool b) { this->EscapeQuotes = b; }
  void SetNoEscapeMode(bool b) { this->NoEscapeMode = b; }
  void SetReplaceAtSyntax(bool b) { this->ReplaceAtSyntax = b; }
  void SetRemoveEmpty(bool b) { this->RemoveEmpty = b; }

  // 1 when the grammar accepted the text, 0 for a null text, a syntax error
  // or an exhausted parse stack.  A callback's error may be recorded even
  // when 1 is returned: check GetError.
  int ParseString(const char* str, int verbose);
  const char* GetResult() const { return this->Result.c_str(); }
  // Empty when nothing went wrong; otherwise the first error recorded.
  const char* GetError() const { return this->ErrorString.c_str(); }

  // Callbacks of the scanner and the grammar ----------------------------------

  // One input character per call into buf; 0 at the end of the input.
  int LexInput(char* buf, int maxlen);
  // False, after recording the error, for an unknown escape character.
  bool HandleEscapeSymbol(ParserType* pt, char symbol);
  // Length 0 means strlen(str); an empty text gives nothing.
  void AllocateParserType(ParserType* pt, const char* str, int len = 0);
  // A null key falls back to ExpandVariable.  An unsupported key records an
  // error and gives nothing.
  const char* ExpandSpecialVariable(const char* key, const char* var);
  // Nothing for a null name, or for an undefined one unless remove-empty is
  // set.
  const char* ExpandVariable(const char* var);
  // The variable's value itself, not a copy; null when undefined, after the
  // uninitialized-variable warning unless remove-empty is set.
  const char* LookupVariable(const char* var);
  // The reference itself, "@var@", unless it is replaced.
  const char* ExpandVariableForAt(const char* var);
  const char* CombineUnions(const char* in1, const char* in2);
  // An empty text gives the fixed empty text; never null.
  const char* AddString(const std::string& str);
  // Null gives the empty result.
  void SetResult(const char* value);
  // Both keep only the first error; Error appends the input position.
  void Error(const char* str);
  void SetError(std::string const& msg);
  // Frees every string allocated during the parse.
  void CleanupParser();

  // Fixed token values; the scanner and the grammar point into them.
  const char EmptyVariable[1] = "";
  const char DCURLYVariable[3] = "${";
  const char RCURLYVariable[2] = "}";
  const char ATVariable[2] = "@";
  const char DOLLARVariable[2] = "$";
  const char LCURLYVariable[2] = "{";
  const char BSLASHVariable[2] = "\\";

private:
  void CheckUninitialized(const char* var) const;
  const char* AddEscapedString(const char* value);

  // Count of input characters handed to the scanner.
  unsigned int InputBufferPos;
  std::string InputBuffer;
  // Every string allocated for token values; lives until the parse ends.
  std::vector<std::unique_ptr<char[]>> Variables;
  const plMakefile* Makefile;
  std::string Result;
  const char* FileName;
  long FileLine;
  bool WarnUninitialized;
  bool CheckSystemVars;
  bool EscapeQuotes;
  std::string ErrorString;
  bool NoEscapeMode;
  bool ReplaceAtSyntax;
  bool RemoveEmpty;
  int Verbose;
};

#endif
