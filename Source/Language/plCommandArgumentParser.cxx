// Table-driven LALR(1) parser of variable references.
//
// Grammar (rule numbers index kRules and Parser::Action):
//   0 $accept: Start $end
//   1 Start: GoalWithOptionalBackSlash
//   2 GoalWithOptionalBackSlash: Goal
//   3                          | Goal '\'
//   4 Goal: (empty)
//   5     | String Goal
//   6 String: OuterText
//   7       | Variable
//   8 OuterText: cal_NAME
//   9          | '@'
//  10          | '$'
//  11          | '{'
//  12          | '}'
//  13          | cal_SYMBOL
//  14 Variable: cal_ENVCURLY EnvVarName '}'
//  15         | cal_NCURLY MultipleIds '}'
//  16         | cal_DCURLY MultipleIds '}'
//  17         | cal_ATNAME
//  18 EnvVarName: MultipleIds
//  19           | cal_SYMBOL EnvVarName
//  20 MultipleIds: (empty)
//  21            | ID MultipleIds
//  22 ID: cal_NAME
//  23   | Variable
//
// Every state with a reduction reduces by default, whatever the lookahead,
// and a state without shifts reduces without reading one; errors are thus
// found only in states that accept nothing but a shift.
#include "Language/plCommandArgumentParser.h"

#include <string>
#include <vector>

namespace {

typedef plCommandArgumentParserHelper::ParserType ParserType;

// ORDER TOKENS: internal terminal numbers, the token codes in order.
enum Terminal
{
  T_END,
  T_ENVCURLY,
  T_NCURLY,
  T_DCURLY,
  T_DOLLAR,
  T_LCURLY,
  T_RCURLY,
  T_NAME,
  T_BSLASH,
  T_SYMBOL,
  T_AT,
  T_ERROR,
  T_ATNAME,
  T_UNDEFINED,
  T_COUNT
};

const char* const kTerminalNames[T_COUNT] = {
  "$end",     "cal_ENVCURLY", "cal_NCURLY", "cal_DCURLY", "$",
  "{",        "}",            "cal_NAME",   "\\",         "cal_SYMBOL",
  "@",        "cal_ERROR",    "cal_ATNAME", "$undefined"
};

enum Nonterminal
{
  N_Start,
  N_GoalWithOptionalBackSlash,
  N_Goal,
  N_String,
  N_OuterText,
  N_Variable,
  N_EnvVarName,
  N_MultipleIds,
  N_ID
};

struct Rule
{
  Nonterminal Lhs;
  int Length;
};

const Rule kRules[] = {
  { N_Start, 2 },       { N_Start, 1 },
  { N_GoalWithOptionalBackSlash, 1 },
  { N_GoalWithOptionalBackSlash, 2 },
  { N_Goal, 0 },        { N_Goal, 2 },
  { N_String, 1 },      { N_String, 1 },
  { N_OuterText, 1 },   { N_OuterText, 1 },
  { N_OuterText, 1 },   { N_OuterText, 1 },
  { N_OuterText, 1 },   { N_OuterText, 1 },
  { N_Variable, 3 },    { N_Variable, 3 },
  { N_Variable, 3 },    { N_Variable, 1 },
  { N_EnvVarName, 1 },  { N_EnvVarName, 2 },
  { N_MultipleIds, 0 }, { N_MultipleIds, 2 },
  { N_ID, 1 },          { N_ID, 1 }
};

const int kStateCount = 33;
const int kAcceptState = 17;
const int kMaxDepth = 10000;

// Shift targets by state and terminal; 0 means no shift.
// clang-format off
const signed char kShift[kStateCount][T_COUNT] = {
  /*        $e EN NC DC  $  {  } NA  \ SY  @ ER AT un */
  /*  0 */ { 0,13,14,15, 9,10,11, 7, 0,12, 8, 0,16, 0 },
  /*  1 */ {17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  /*  2 */ { 0 },
  /*  3 */ { 0, 0, 0, 0, 0, 0, 0, 0,18, 0, 0, 0, 0, 0 },
  /*  4 */ { 0,13,14,15, 9,10,11, 7, 0,12, 8, 0,16, 0 },
  /*  5 */ { 0 }, /* 6 */ { 0 }, /* 7 */ { 0 }, /* 8 */ { 0 },
  /*  9 */ { 0 }, /* 10 */ { 0 }, /* 11 */ { 0 }, /* 12 */ { 0 },
  /* 13 */ { 0,13,14,15, 0, 0, 0,21, 0,20, 0, 0,16, 0 },
  /* 14 */ { 0,13,14,15, 0, 0, 0,21, 0, 0, 0, 0,16, 0 },
  /* 15 */ { 0,13,14,15, 0, 0, 0,21, 0, 0, 0, 0,16, 0 },
  /* 16 */ { 0 }, /* 17 */ { 0 }, /* 18 */ { 0 }, /* 19 */ { 0 },
  /* 20 */ { 0,13,14,15, 0, 0, 0,21, 0,20, 0, 0,16, 0 },
  /* 21 */ { 0 },
  /* 22 */ { 0, 0, 0, 0, 0, 0,29, 0, 0, 0, 0, 0, 0, 0 },
  /* 23 */ { 0 },
  /* 24 */ { 0,13,14,15, 0, 0, 0,21, 0, 0, 0, 0,16, 0 },
  /* 25 */ { 0 },
  /* 26 */ { 0, 0, 0, 0, 0, 0,31, 0, 0, 0, 0, 0, 0, 0 },
  /* 27 */ { 0, 0, 0, 0, 0, 0,32, 0, 0, 0, 0, 0, 0, 0 },
  /* 28 */ { 0 }, /* 29 */ { 0 }, /* 30 */ { 0 }, /* 31 */ { 0 },
  /* 32 */ { 0 }
};

// The default reduction of each state; -1 for none.
const signed char kDefaultRule[kStateCount] = {
  /*  0 */  4, -1,  1,  2,  4,  6,  7,  8,  9, 10,
  /* 10 */ 11, 12, 13, 20, 20, 20, 17, -1,  3,  5,
  /* 20 */ 20, 22, -1, 18, 20, 23, -1, -1, 19, 14,
  /* 30 */ 21, 15, 16
};
// clang-format on

struct GotoEntry
{
  Nonterminal Symbol;
  int From; // -1: any state not listed before
  int To;
};

const GotoEntry kGotos[] = {
  { N_Start, 0, 1 },        { N_GoalWithOptionalBackSlash, 0, 2 },
  { N_Goal, 0, 3 },         { N_Goal, 4, 19 },
  { N_String, -1, 4 },      { N_OuterText, -1, 5 },
  { N_Variable, 0, 6 },     { N_Variable, 4, 6 },
  { N_Variable, -1, 25 },   { N_EnvVarName, 13, 22 },
  { N_EnvVarName, 20, 28 }, { N_MultipleIds, 14, 26 },
  { N_MultipleIds, 15, 27 }, { N_MultipleIds, 24, 30 },
  { N_MultipleIds, -1, 23 }, { N_ID, -1, 24 }
};

int Goto(int state, Nonterminal symbol)
{
  for (GotoEntry const& g : kGotos) {
    if (g.Symbol == symbol && (g.From == state || g.From == -1)) {
      return g.To;
    }
  }
  return -1;
}

bool HasShifts(int state)
{
  for (int t = 0; t < T_COUNT; ++t) {
    if (kShift[state][t]) {
      return true;
    }
  }
  return false;
}

Terminal ToTerminal(int code)
{
  if (code == cal_END) {
    return T_END;
  }
  if (code >= cal_ENVCURLY && code <= cal_ATNAME) {
    return static_cast<Terminal>(code - cal_ENVCURLY + T_ENVCURLY);
  }
  return T_UNDEFINED;
}

class Parser
{
public:
  explicit Parser(plCommandArgumentScanner scanner)
    : Scanner(scanner)
    , Helper(plCommandArgument_yyget_extra(scanner))
  {
  }

  int Run();

private:
  bool Push(int state, const char* value);
  bool Reduce(int rule);
  const char* Action(int rule, const char* const* rhs);
  void SyntaxError(int state, Terminal token);

  plCommandArgumentScanner Scanner;
  plCommandArgumentParserHelper* Helper;
  // Parallel stacks: states and the values of the symbols that led there.
  std::vector<int> States;
  std::vector<const char*> Values;
};

int Parser::Run()
{
  if (!this->Push(0, nullptr)) {
    return 2;
  }
  bool haveToken = false;
  Terminal token = T_END;
  ParserType lval = { nullptr };
  for (;;) {
    int state = this->States.back();
    if (HasShifts(state)) {
      if (!haveToken) {
        token = ToTerminal(plCommandArgument_yylex(&lval, this->Scanner));
        haveToken = true;
      }
      int target = kShift[state][token];
      if (target == kAcceptState) {
        return 0;
      }
      if (target) {
        if (!this->Push(target, lval.str)) {
          return 2;
        }
        haveToken = false;
        continue;
      }
    }
    int rule = kDefaultRule[state];
    if (rule < 0) {
      this->SyntaxError(state, token);
      return 1;
    }
    if (!this->Reduce(rule)) {
      return 2;
    }
  }
}

bool Parser::Push(int state, const char* value)
{
  if (this->States.size() >= static_cast<std::size_t>(kMaxDepth)) {
    plCommandArgumentError(this->Scanner, "memory exhausted");
    return false;
  }
  this->States.push_back(state);
  this->Values.push_back(value);
  return true;
}

bool Parser::Reduce(int rule)
{
  std::size_t n = static_cast<std::size_t>(kRules[rule].Length);
  std::size_t base = this->Values.size() - n;
  const char* value = this->Action(rule, this->Values.data() + base);
  this->States.resize(base);
  this->Values.resize(base);
  return this->Push(Goto(this->States.back(), kRules[rule].Lhs), value);
}

const char* Parser::Action(int rule, const char* const* rhs)
{
  plCommandArgumentParserHelper* h = this->Helper;
  switch (rule) {
    case 1: // Start: GoalWithOptionalBackSlash
      h->SetResult(rhs[0]);
      return nullptr;
    case 3: // GoalWithOptionalBackSlash: Goal '\'
    case 5: // Goal: String Goal
    case 21: // MultipleIds: ID MultipleIds
      return h->CombineUnions(rhs[0], rhs[1]);
    case 4:  // Goal: (empty)
    case 20: // MultipleIds: (empty)
      return nullptr;
    case 14: // Variable: cal_ENVCURLY EnvVarName '}'
      return h->ExpandSpecialVariable("ENV", rhs[1]);
    case 15: // Variable: cal_NCURLY MultipleIds '}'
      return h->ExpandSpecialVariable(rhs[0], rhs[1]);
    case 16: // Variable: cal_DCURLY MultipleIds '}'
      return h->ExpandVariable(rhs[1]);
    case 17: // Variable: cal_ATNAME
      return h->ExpandVariableForAt(rhs[0]);
    default:
      // Rules of one symbol and rule 19 (EnvVarName: cal_SYMBOL EnvVarName),
      // whose value is the symbol's text alone: the first value.
      return rhs[0];
  }
}

// "syntax error, unexpected X", with the tokens the state would have
// shifted when there are at most four.
void Parser::SyntaxError(int state, Terminal token)
{
  std::string msg = "syntax error, unexpected ";
  msg += kTerminalNames[token];
  std::vector<const char*> expected;
  for (int t = 0; t < T_COUNT; ++t) {
    if (kShift[state][t]) {
      expected.push_back(kTerminalNames[t]);
    }
  }
  if (expected.size() <= 4) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      msg += i == 0 ? ", expecting " : " or ";
      msg += expected[i];
    }
  }
  plCommandArgumentError(this->Scanner, msg.c_str());
}

} // namespace

int plCommandArgument_yyparse(plCommandArgumentScanner scanner)
{
  Parser parser(scanner);
  return parser.Run();
}

void plCommandArgumentError(plCommandArgumentScanner scanner,
                            const char* message)
{
  plCommandArgument_yyget_extra(scanner)->Error(message);
}
