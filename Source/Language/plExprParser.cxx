#include "Language/plExprParser.h"

#include "Language/plExprLexer.h"
#include "Language/plExprParserHelper.h"

#include <cstdint>
#include <cstring>

// Grammar, loosest level first; every binary operator is left-associative:
//    1 Start: exp
//    2 exp: bitwiseor            3 exp: exp OR bitwiseor
//    4 bitwiseor: bitwisexor     5 bitwiseor: bitwiseor XOR bitwisexor
//    6 bitwisexor: bitwiseand    7 bitwisexor: bitwisexor AND bitwiseand
//    8 bitwiseand: shift         9 bitwiseand: bitwiseand SHIFTLEFT shift
//                               10 bitwiseand: bitwiseand SHIFTRIGHT shift
//   11 shift: term              12 shift: shift PLUS term
//                               13 shift: shift MINUS term
//   14 term: factor             15 term: term TIMES factor
//                               16 term: term DIVIDE factor
//                               17 term: term MOD factor
//   18 factor: NUMBER           19 factor: OPENPARENT exp CLOSEPARENT
// NOT is a token of no rule.  Every state holds at most one reduction, which
// is its default, so errors arise only in the states that merely shift.

namespace {

typedef plExprLexer T;

enum Symbol
{
  Start,
  exp,
  bitwiseor,
  bitwisexor,
  bitwiseand,
  shift,
  term,
  factor
};

// ORDER TOKENS: indexed by plExprLexer::Token.
const char* const kTokenNames[] = {
  "$end",          "error",          "$undefined",     "exp_PLUS",
  "exp_MINUS",     "exp_TIMES",      "exp_DIVIDE",     "exp_MOD",
  "exp_SHIFTLEFT", "exp_SHIFTRIGHT", "exp_OPENPARENT", "exp_CLOSEPARENT",
  "exp_OR",        "exp_AND",        "exp_XOR",        "exp_NOT",
  "exp_NUMBER"
};

struct Rule
{
  Symbol Lhs;
  int Length;
};

const Rule kRules[] = {
  { Start, 0 },      { Start, 1 },      { exp, 1 },        { exp, 3 },
  { bitwiseor, 1 },  { bitwiseor, 3 },  { bitwisexor, 1 }, { bitwisexor, 3 },
  { bitwiseand, 1 }, { bitwiseand, 3 }, { bitwiseand, 3 }, { shift, 1 },
  { shift, 3 },      { shift, 3 },      { term, 1 },       { term, 3 },
  { term, 3 },       { term, 3 },       { factor, 1 },     { factor, 3 }
};

// States: 0 start, 1 NUMBER, 2 '(', 3 Start (accepts $end), 4 exp (top),
// 5 bitwiseor, 6 bitwisexor, 7 bitwiseand, 8 shift, 9 term, 10 factor,
// 11 '(' exp, 12-21 after OR XOR AND << >> + - * / %, 22 '(' exp ')',
// 23-32 the right operands of 12-21.
const int kStates = 33;
const int kAccept = -1;

// Reduction of each state, 0 for none.
const int kDefaultRule[kStates] = { 0,  18, 0,  0,  1,  2,  4,  6,  8,
                                    11, 14, 0,  0,  0,  0,  0,  0,  0,
                                    0,  0,  0,  0,  19, 3,  5,  7,  9,
                                    10, 12, 13, 15, 16, 17 };

struct Transition
{
  int From;
  int Symbol; // a token for shifts, a Symbol for gotos
  int To;
};

// Sorted by state, then token, so the expected tokens come in symbol order.
const Transition kShifts[] = {
  { 0, T::OPENPARENT, 2 },  { 0, T::NUMBER, 1 },    { 2, T::OPENPARENT, 2 },
  { 2, T::NUMBER, 1 },      { 3, T::END, kAccept }, { 4, T::OR, 12 },
  { 5, T::XOR, 13 },        { 6, T::AND, 14 },      { 7, T::SHIFTLEFT, 15 },
  { 7, T::SHIFTRIGHT, 16 }, { 8, T::PLUS, 17 },     { 8, T::MINUS, 18 },
  { 9, T::TIMES, 19 },      { 9, T::DIVIDE, 20 },   { 9, T::MOD, 21 },
  { 11, T::CLOSEPARENT, 22 }, { 11, T::OR, 12 },    { 12, T::OPENPARENT, 2 },
  { 12, T::NUMBER, 1 },     { 13, T::OPENPARENT, 2 }, { 13, T::NUMBER, 1 },
  { 14, T::OPENPARENT, 2 }, { 14, T::NUMBER, 1 },   { 15, T::OPENPARENT, 2 },
  { 15, T::NUMBER, 1 },     { 16, T::OPENPARENT, 2 }, { 16, T::NUMBER, 1 },
  { 17, T::OPENPARENT, 2 }, { 17, T::NUMBER, 1 },   { 18, T::OPENPARENT, 2 },
  { 18, T::NUMBER, 1 },     { 19, T::OPENPARENT, 2 }, { 19, T::NUMBER, 1 },
  { 20, T::OPENPARENT, 2 }, { 20, T::NUMBER, 1 },   { 21, T::OPENPARENT, 2 },
  { 21, T::NUMBER, 1 },     { 23, T::XOR, 13 },     { 24, T::AND, 14 },
  { 25, T::SHIFTLEFT, 15 }, { 25, T::SHIFTRIGHT, 16 }, { 26, T::PLUS, 17 },
  { 26, T::MINUS, 18 },     { 27, T::PLUS, 17 },    { 27, T::MINUS, 18 },
  { 28, T::TIMES, 19 },     { 28, T::DIVIDE, 20 },  { 28, T::MOD, 21 },
  { 29, T::TIMES, 19 },     { 29, T::DIVIDE, 20 },  { 29, T::MOD, 21 }
};

// Gotos of the states that begin an operand: 0 and '(' take a whole
// expression, each operator state only its right operand's level and below.
const Transition kGotos[] = {
  { 0, Start, 3 },       { 0, exp, 4 },         { 2, exp, 11 },
  { 12, bitwiseor, 23 }, { 13, bitwisexor, 24 }, { 14, bitwiseand, 25 },
  { 15, shift, 26 },     { 16, shift, 27 },     { 17, term, 28 },
  { 18, term, 29 },      { 19, factor, 30 },    { 20, factor, 31 },
  { 21, factor, 32 }
};

// Targets of the gotos not listed above: the same for every state.
const int kCommonGoto[] = { 0, 0, 5, 6, 7, 8, 9, 10 };

const int kNoTransition = -2;

int FindShift(int state, int token)
{
  for (const Transition& t : kShifts) {
    if (t.From == state && t.Symbol == token) {
      return t.To;
    }
  }
  return kNoTransition;
}

int FindGoto(int state, Symbol lhs)
{
  for (const Transition& t : kGotos) {
    if (t.From == state && t.Symbol == lhs) {
      return t.To;
    }
  }
  return kCommonGoto[lhs];
}

bool HasShifts(int state)
{
  for (const Transition& t : kShifts) {
    if (t.From == state) {
      return true;
    }
  }
  return false;
}

int32_t Wrap(uint32_t u)
{
  return u <= uint32_t(INT32_MAX) ? int32_t(u)
                                  : int32_t(u - 0x80000000u) + INT32_MIN;
}

// Arithmetic right shift without relying on the sign behaviour of >>.
int32_t ShiftRight(int32_t a, uint32_t count)
{
  uint32_t u = uint32_t(a);
  return a < 0 ? Wrap(~(~u >> count)) : Wrap(u >> count);
}

} // namespace

plExprParser::plExprParser(plExprParserHelper* helper, plExprLexer* lexer)
  : Helper(helper)
  , Lexer(lexer)
{
}

int plExprParser::Parse()
{
  this->Depth = 0;
  if (!this->Push(0, 0)) {
    return 2;
  }
  bool haveToken = false;
  int token = T::END;
  int tokenValue = 0;
  for (;;) {
    int state = this->States[this->Depth - 1];
    if (HasShifts(state)) {
      if (!haveToken) {
        tokenValue = 0;
        token = this->Lexer->Lex(&tokenValue);
        haveToken = true;
        if (token == T::ERROR) {
          return 1; // the lexer has reported it
        }
      }
      int to = FindShift(state, token);
      if (to == kAccept) {
        return 0;
      }
      if (to != kNoTransition) {
        haveToken = false;
        if (!this->Push(to, tokenValue)) {
          return 2;
        }
        continue;
      }
    }
    int rule = kDefaultRule[state];
    if (rule == 0) {
      this->SyntaxError(state, token);
      return 1;
    }
    if (!this->Reduce(rule)) {
      return 1;
    }
  }
}

bool plExprParser::Push(int state, int value)
{
  this->States[this->Depth] = state;
  this->Values[this->Depth] = value;
  ++this->Depth;
  if (this->Depth >= kMaxDepth) {
    this->Helper->Error("parser stack overflow");
    return false;
  }
  return true;
}

bool plExprParser::Reduce(int rule)
{
  int length = kRules[rule].Length;
  int result = 0;
  if (!this->Evaluate(rule, this->Values + this->Depth - length, &result)) {
    return false;
  }
  this->Depth -= length;
  int state = FindGoto(this->States[this->Depth - 1], kRules[rule].Lhs);
  // A reduction never grows the stack, so this push cannot overflow.
  return this->Push(state, result);
}

// Computes the value of a rule from the values of its right-hand side.
bool plExprParser::Evaluate(int rule, const int* rhs, int* result)
{
  int32_t a = rhs[0];
  int32_t b = kRules[rule].Length == 3 ? rhs[2] : 0;
  switch (rule) {
    case 1:
      this->Helper->SetResult(a);
      break;
    case 3:
      a = Wrap(uint32_t(a) | uint32_t(b));
      break;
    case 5:
      a = Wrap(uint32_t(a) ^ uint32_t(b));
      break;
    case 7:
      a = Wrap(uint32_t(a) & uint32_t(b));
      break;
    case 9:
      a = Wrap(uint32_t(a) << (uint32_t(b) & 31u));
      break;
    case 10:
      a = ShiftRight(a, uint32_t(b) & 31u);
      break;
    case 12:
      a = Wrap(uint32_t(a) + uint32_t(b));
      break;
    case 13:
      a = Wrap(uint32_t(a) - uint32_t(b));
      break;
    case 15:
      a = Wrap(uint32_t(a) * uint32_t(b));
      break;
    case 16:
    case 17:
      if (b == 0) {
        this->Helper->Error("division by zero");
        return false;
      }
      if (a == INT32_MIN && b == -1) {
        // The quotient has no 32-bit value; the remainder is 0.
        if (rule == 16) {
          this->Helper->Error("division overflow");
          return false;
        }
        a = 0;
      } else {
        a = rule == 16 ? a / b : a % b;
      }
      break;
    case 19:
      a = rhs[1];
      break;
    default: // unit rules pass their value on
      break;
  }
  *result = a;
  return true;
}

// "syntax error, unexpected X", with ", expecting A or B ..." when at most
// four tokens could have been shifted.
void plExprParser::SyntaxError(int state, int token)
{
  const char* expected[T::NTOKENS];
  int count = 0;
  for (int t = 0; t < T::NTOKENS; ++t) {
    if (FindShift(state, t) != kNoTransition) {
      expected[count++] = kTokenNames[t];
    }
  }
  // Names are short and at most five are printed, so this always fits.
  char message[256];
  strcpy(message, "syntax error, unexpected ");
  strcat(message, kTokenNames[token]);
  for (int i = 0; count < 5 && i < count; ++i) {
    strcat(message, i == 0 ? ", expecting " : " or ");
    strcat(message, expected[i]);
  }
  this->Helper->Error(message);
}
