#ifndef plSetScriptReader_h
#define plSetScriptReader_h

#include <map>
#include <string>
#include <string_view>
#include <vector>

class plMakefile;

// Reads the form in which the generators write their information files:
// empty and comment lines, and set() calls whose values are all quoted,
// without escapes or references (no backslash, "$" or "@"), on the call's
// line or one line after another up to the closing parenthesis.  The
// variables get the values the script reader gives them; a text of any
// other form is left to it.
class plSetScriptReader
{
public:
  // False, keeping nothing, when the text is not of the form.
  bool Parse(std::string_view text);
  // Defines in mf, in order, the variables of the text parsed last, and
  // forgets them.
  void Define(plMakefile* mf);
  // The same into a plain table of variables.
  void Define(std::map<std::string, std::string>& variables);
  // Parse of the file's text, then Define; false, defining nothing, when
  // the file cannot be read or is not of the form.
  bool Read(std::string const& file, plMakefile* mf);
  bool Read(std::string const& file,
            std::map<std::string, std::string>& variables);

private:
  bool ReadText(std::string const& file);

  struct Call
  {
    std::string Name;
    std::string Value; // the values joined by ";"
    std::size_t Count = 0; // of values; none: the variable is removed
    // While Parse runs: the text after the name up to the ")", and the
    // size of the joined values.
    const char* Begin = nullptr;
    const char* End = nullptr;
    std::size_t Size = 0;
  };

  bool ParseLine(const char* p, const char* end);
  // separated: p follows a blank or starts a line, so a value may open
  // there.
  bool ParseValues(const char* p, const char* end, bool separated);
  // Joins the values of a call the text was found to hold, in one piece
  // of memory.
  static void JoinValues(Call& call);

  std::vector<Call> Calls;
  bool InCall = false; // after "set(NAME", before its ")"
  // Whether the text may hold a backslash, "$" or "@", which each value
  // is then searched for.
  bool MaySubstitute = true;
};

#endif
