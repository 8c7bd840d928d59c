#ifndef plStringCommand_h
#define plStringCommand_h

#include "Commands/plSubCommandTable.h"
#include "Language/plCommand.h"

#include <string>
#include <vector>

namespace plsys {
class RegularExpression;
}

// string(): text operations whose results go to variables of the current
// scope.  Every handler returns false after SetError and then writes no
// variable.
class plStringCommand : public plCommand
{
public:
  const char* GetNameOfClass() override { return "plStringCommand"; }
  bool IsA(const char* type) override;

  // False for a missing or unknown sub-command or a failing one.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plStringCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "string"; }
  const char* GetTerseDocumentation() override { return "String operations."; }
  const char* GetFullDocumentation() override;

  // Defines PLIMO_MATCH_0 ... PLIMO_MATCH_9 as empty texts.
  static void ClearMatches(plMakefile* mf);
  // Defines PLIMO_MATCH_0 ... PLIMO_MATCH_9 from the last successful find;
  // a group that took no part gives an empty text.
  static void StoreMatches(plMakefile* mf, plsys::RegularExpression& re);

  // One piece of a parsed replace expression: literal text, or the number
  // of a sub-expression of the current match.
  struct RegexReplacement
  {
    RegexReplacement(std::string const& s)
      : MatchIndex(-1)
      , Literal(s)
    {
    }
    RegexReplacement(int n)
      : MatchIndex(n)
    {
    }
    int MatchIndex; // -1 for a literal piece
    std::string Literal;
  };

private:
  typedef plSubCommandTable<plStringCommand> SubCommandTable;
  static const SubCommandTable::Row SubCommands[];

  bool HandleRegexCommand(std::vector<std::string> const& args);
  bool RegexMatch(std::vector<std::string> const& args);
  bool RegexMatchAll(std::vector<std::string> const& args);
  bool RegexReplace(std::vector<std::string> const& args);
  bool HandleReplaceCommand(std::vector<std::string> const& args);
  bool HandleToUpperCommand(std::vector<std::string> const& args);
  bool HandleToLowerCommand(std::vector<std::string> const& args);
  bool HandleToUpperLowerCommand(std::vector<std::string> const& args,
                                 bool toUpper);
  bool HandleCompareCommand(std::vector<std::string> const& args);
  bool HandleAsciiCommand(std::vector<std::string> const& args);
  bool HandleConfigureCommand(std::vector<std::string> const& args);
  bool HandleLengthCommand(std::vector<std::string> const& args);
  bool HandleSubstringCommand(std::vector<std::string> const& args);
  bool HandleStripCommand(std::vector<std::string> const& args);
  bool HandleRandomCommand(std::vector<std::string> const& args);

  // False after SetError for a bad escape.
  bool ParseReplaceExpression(std::string const& replace,
                              std::vector<RegexReplacement>& pieces);
  // Fails with the mode's text when the first match is empty.
  bool CheckNonEmptyMatch(const char* mode, std::string const& regex,
                          plsys::RegularExpression& re);
  // Fails with the mode's text when the last search gave up as too deep
  // on the text of that length.
  bool CheckNotTooDeep(const char* mode, std::string const& regex,
                       plsys::RegularExpression& re, size_t length);
  using plCommand::SetError;
  void SetError(std::string const& e) { this->SetError(e.c_str()); }
};

#endif
