#ifndef plsys_RegularExpression_h
#define plsys_RegularExpression_h

#include <memory>
#include <string>

namespace plsys {

// A compact backtracking matcher for the system's one pattern dialect:
// "^", "$", ".", sets "[...]", groups "(...)", "|", "?", "+", "*" and the
// backslash escape. Matching is byte-wise and case-sensitive. Each compile and
// find keeps its working state to itself, so a match may run inside another.
class RegularExpression
{
public:
  // Index 0 is the whole match; 1 to 9 are the groups by opening parenthesis.
  enum { NumberOfSubExpressions = 10 };

  // Holds no program; find() gives false until compile() succeeds.
  RegularExpression();
  // Compiles the pattern when it is not null; a failure leaves no program.
  explicit RegularExpression(const char* pattern);
  RegularExpression(const RegularExpression& other);
  RegularExpression& operator=(const RegularExpression& other);
  ~RegularExpression();

  // False after printing the reason on standard output; a program compiled
  // earlier then stays in place (except when memory ran out).
  bool compile(const char* pattern);
  // As compile(pattern), but prints nothing: on failure why holds the
  // engine's first message, without its "RegularExpression::compile(): ".
  bool compile(const char* pattern, std::string& why);

  // True when the program matches somewhere in the text (leftmost match);
  // false, printing nothing, when there is no program.  Also false, with
  // too_deep() true, when the match would need more backtracking state
  // than one find may hold: the answer is then unknown.
  bool find(const char* text);
  bool find(const std::string& text);
  // Whether the last find gave up as too deep.
  bool too_deep() const { return this->matchTooDeep; }

  // Offset of sub-match n in the last searched text; npos when sub-match n
  // took no part in the match. Meaningful only after a successful find().
  std::string::size_type match_start(int n = 0) const
  {
    return this->groupStart[n] ? std::string::size_type(this->groupStart[n] - this->subjectText)
                               : std::string::npos;
  }
  // Offset just past sub-match n; npos when it took no part in the match.
  std::string::size_type match_end(int n = 0) const
  {
    return this->groupEnd[n] ? std::string::size_type(this->groupEnd[n] - this->subjectText)
                             : std::string::npos;
  }
  // Text of sub-match n; empty when it took no part in the match.
  std::string match_text(int n = 0) const
  {
    if (!this->groupStart[n] || !this->groupEnd[n]) {
      return std::string();
    }
    return std::string(this->groupStart[n], this->groupEnd[n]);
  }
  bool is_compiled() const { return this->compiledProgram != nullptr; }

  // True when both hold byte-identical programs (or both hold none).
  bool operator==(const RegularExpression& other) const;
  // As operator==, and the whole-match bounds are the very same pointers.
  bool deep_equal(const RegularExpression& other) const;

private:
  void copyFrom(const RegularExpression& other);
  bool sameProgram(const RegularExpression& other) const;
  // why null: the messages go to standard output.
  bool compileTo(const char* pattern, std::string* why);

  // These point into the caller's last searched text.
  const char* groupStart[NumberOfSubExpressions];
  const char* groupEnd[NumberOfSubExpressions];
  char firstChar;                      // every match begins with it; NUL: unknown
  char anchored;                       // non-zero: match only at the text start
  const char* requiredLiteral;         // inside compiledProgram, or null
  int requiredLength;
  std::unique_ptr<char[]> compiledProgram;
  int programSize;
  const char* subjectText;             // not owned
  bool matchTooDeep;                   // the last find gave up
};

} // namespace plsys

#endif
