#include "RegularExpression.h"

#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

// The compiled program is a magic byte followed by nodes back to back. A node
// is an opcode byte, a two-byte link (high byte first; 0: no successor) and an
// optional operand. The link is a forward distance, except in OpLoopBack
// where it is subtracted. Literals and sets carry NUL-terminated characters;
// an alternative's operand is the chain right after it; a repetition's operand
// is the one node right after it.

namespace plsys {

namespace {

// ORDER OPCODES: find() and the compiler share these values.
enum Opcode
{
  OpEnd = 0,
  OpAtStart = 1,
  OpAtEnd = 2,
  OpAny = 3,
  OpInSet = 4,
  OpNotInSet = 5,
  OpAlternative = 6,
  OpLoopBack = 7,
  OpLiteral = 8,
  OpEmpty = 9,
  OpStar = 10,
  OpPlus = 11,
  OpGroupStart = 20,
  OpGroupEnd = 30
};

const unsigned char Magic = 0234;
const long MaxProgramSize = 32767;
const int NodeSize = 3;

// Parse flags.
const int HasWidth = 1;     // cannot match the empty string
const int Simple = 2;       // matches exactly one character
const int StartsRepeat = 4; // starts with a repetition
const int Worst = 0;

const char* const MetaCharacters = "^$.[()|?+*\\";

inline int opOf(const char* p)
{
  return static_cast<unsigned char>(*p);
}

inline int linkOf(const char* p)
{
  return (static_cast<unsigned char>(p[1]) << 8) + static_cast<unsigned char>(p[2]);
}

inline char* operandOf(char* p)
{
  return p + NodeSize;
}

inline const char* operandOf(const char* p)
{
  return p + NodeSize;
}

inline bool isRepeatOp(char c)
{
  return c == '*' || c == '+' || c == '?';
}

inline bool isGroupStart(int op)
{
  return op > OpGroupStart && op < OpGroupStart + 10;
}

inline bool isGroupEnd(int op)
{
  return op > OpGroupEnd && op < OpGroupEnd + 10;
}

const char* const CompileHead = "RegularExpression::compile(): ";

// Prints a compile message, or keeps the first one (without its head) in
// *why when the caller collects it.
void report(std::string* why, const char* what,
            const char* head = CompileHead)
{
  if (!why) {
    printf("%s%s\n", head, what);
  } else if (why->empty()) {
    *why = what;
  }
}

// Successor of a node in a written program, or null.
const char* regnext(const char* p)
{
  int offset = linkOf(p);
  if (offset == 0) {
    return nullptr;
  }
  return opOf(p) == OpLoopBack ? p - offset : p + offset;
}

char* regnext(char* p)
{
  return const_cast<char*>(regnext(static_cast<const char*>(p)));
}

// State of one compile. With code == &dummy this is the sizing pass: bytes
// are counted in size and nothing is written.
struct Compiler
{
  const char* parse = nullptr; // current position in the pattern
  int npar = 1;                // number of the next group
  long size = 0;
  char* code = nullptr;        // where the next byte goes
  char dummy = 0;
  std::string* why = nullptr;  // collects the message instead of printing

  void fail(const char* what) { report(this->why, what); }
  void start(const char* pattern, char* target);
  bool sizing() const { return this->code == &this->dummy; }
  char* next(char* p) { return p == &this->dummy ? nullptr : regnext(p); }

  char* reg(bool paren, int* flags);
  char* regbranch(int* flags);
  char* regpiece(int* flags);
  char* regatom(int* flags);
  bool regset(int* flags);
  void regliteral(int* flags);
  char* regnode(int op);
  void regc(int b);
  void reginsert(int op, char* operand);
  void regtail(char* p, const char* val);
  void regoptail(char* p, const char* val);
};

void Compiler::start(const char* pattern, char* target)
{
  this->parse = pattern;
  this->npar = 1;
  this->code = target ? target : &this->dummy;
  this->regc(Magic);
}

char* Compiler::regnode(int op)
{
  char* ret = this->code;
  if (this->sizing()) {
    this->size += NodeSize;
    return ret;
  }
  ret[0] = static_cast<char>(op);
  ret[1] = '\0';
  ret[2] = '\0';
  this->code += NodeSize;
  return ret;
}

void Compiler::regc(int b)
{
  if (this->sizing()) {
    ++this->size;
  } else {
    *this->code++ = static_cast<char>(b);
  }
}

// Moves the already emitted operand up and puts a node in front of it.
void Compiler::reginsert(int op, char* operand)
{
  if (this->sizing()) {
    this->size += NodeSize;
    return;
  }
  memmove(operand + NodeSize, operand, this->code - operand);
  this->code += NodeSize;
  operand[0] = static_cast<char>(op);
  operand[1] = '\0';
  operand[2] = '\0';
}

// Links the last node of the chain starting at p to val.
void Compiler::regtail(char* p, const char* val)
{
  if (p == &this->dummy) {
    return;
  }
  char* scan = p;
  for (char* n = regnext(scan); n; n = regnext(scan)) {
    scan = n;
  }
  long offset = opOf(scan) == OpLoopBack ? scan - val : val - scan;
  scan[1] = static_cast<char>((offset >> 8) & 0377);
  scan[2] = static_cast<char>(offset & 0377);
}

// regtail on the operand chain of an alternative node.
void Compiler::regoptail(char* p, const char* val)
{
  if (!p || p == &this->dummy || opOf(p) != OpAlternative) {
    return;
  }
  this->regtail(operandOf(p), val);
}

// reg -> alternative { "|" alternative }, optionally inside "(" ")".
char* Compiler::reg(bool paren, int* flags)
{
  *flags = HasWidth;
  char* ret = nullptr;
  int parno = 0;
  if (paren) {
    if (this->npar >= 10) {
      fail("Too many parentheses.");
      return nullptr;
    }
    parno = this->npar++;
    ret = this->regnode(OpGroupStart + parno);
  }

  int branchFlags = 0;
  char* br = this->regbranch(&branchFlags);
  if (!br) {
    return nullptr;
  }
  if (ret) {
    this->regtail(ret, br);
  } else {
    ret = br;
  }
  for (;;) {
    if (!(branchFlags & HasWidth)) {
      *flags &= ~HasWidth;
    }
    *flags |= branchFlags & StartsRepeat;
    if (*this->parse != '|') {
      break;
    }
    ++this->parse;
    br = this->regbranch(&branchFlags);
    if (!br) {
      return nullptr;
    }
    this->regtail(ret, br);
  }

  char* ender = this->regnode(paren ? OpGroupEnd + parno : OpEnd);
  this->regtail(ret, ender);
  for (br = ret; br; br = this->next(br)) {
    this->regoptail(br, ender);
  }

  if (paren) {
    if (*this->parse != ')') {
      fail("Unmatched parentheses.");
      return nullptr;
    }
    ++this->parse;
  } else if (*this->parse != '\0') {
    fail(*this->parse == ')' ? "Unmatched parentheses." : "Internal error.");
    return nullptr;
  }
  return ret;
}

// regbranch -> { piece }, or the empty node.
char* Compiler::regbranch(int* flags)
{
  *flags = Worst;
  char* ret = this->regnode(OpAlternative);
  char* chain = nullptr;
  while (*this->parse != '\0' && *this->parse != '|' && *this->parse != ')') {
    int pieceFlags = 0;
    char* latest = this->regpiece(&pieceFlags);
    if (!latest) {
      return nullptr;
    }
    *flags |= pieceFlags & HasWidth;
    if (!chain) {
      *flags |= pieceFlags & StartsRepeat;
    } else {
      this->regtail(chain, latest);
    }
    chain = latest;
  }
  if (!chain) {
    this->regnode(OpEmpty);
  }
  return ret;
}

// regpiece -> atom [ "*" | "+" | "?" ]
char* Compiler::regpiece(int* flags)
{
  int atomFlags = 0;
  char* ret = this->regatom(&atomFlags);
  if (!ret) {
    return nullptr;
  }
  char op = *this->parse;
  if (!isRepeatOp(op)) {
    *flags = atomFlags;
    return ret;
  }
  if (!(atomFlags & HasWidth) && op != '?') {
    report(this->why, "*+ operand could be empty.",
           "RegularExpression::compile() : ");
    return nullptr;
  }
  *flags = op == '+' ? HasWidth : StartsRepeat;

  if (op == '*' && (atomFlags & Simple)) {
    this->reginsert(OpStar, ret);
  } else if (op == '*') {
    // x, then loop back to the alternative; or nothing.
    this->reginsert(OpAlternative, ret);
    this->regoptail(ret, this->regnode(OpLoopBack));
    this->regoptail(ret, ret);
    this->regtail(ret, this->regnode(OpAlternative));
    this->regtail(ret, this->regnode(OpEmpty));
  } else if (op == '+' && (atomFlags & Simple)) {
    this->reginsert(OpPlus, ret);
  } else if (op == '+') {
    // x, then either loop back to x or nothing.
    char* choice = this->regnode(OpAlternative);
    this->regtail(ret, choice);
    this->regtail(this->regnode(OpLoopBack), ret);
    this->regtail(choice, this->regnode(OpAlternative));
    this->regtail(ret, this->regnode(OpEmpty));
  } else {
    // x, or nothing.
    this->reginsert(OpAlternative, ret);
    this->regtail(ret, this->regnode(OpAlternative));
    char* empty = this->regnode(OpEmpty);
    this->regtail(ret, empty);
    this->regoptail(ret, empty);
  }
  ++this->parse;
  if (isRepeatOp(*this->parse)) {
    fail("Nested *?+.");
    return nullptr;
  }
  return ret;
}

// regatom -> "^" | "$" | "." | set | "(" reg ")" | "\" char | literal run
char* Compiler::regatom(int* flags)
{
  *flags = Worst;
  char* ret = nullptr;
  switch (*this->parse++) {
    case '^':
      return this->regnode(OpAtStart);
    case '$':
      return this->regnode(OpAtEnd);
    case '.':
      *flags |= HasWidth | Simple;
      return this->regnode(OpAny);
    case '[':
      ret = this->regnode(*this->parse == '^' ? OpNotInSet : OpInSet);
      return this->regset(flags) ? ret : nullptr;
    case '(': {
      int groupFlags = 0;
      ret = this->reg(true, &groupFlags);
      *flags |= groupFlags & (HasWidth | StartsRepeat);
      return ret;
    }
    case '\0':
    case '|':
    case ')':
      fail("Internal error.");
      return nullptr;
    case '?':
    case '+':
    case '*':
      fail("?+* follows nothing.");
      return nullptr;
    case '\\':
      if (*this->parse == '\0') {
        fail("Trailing backslash.");
        return nullptr;
      }
      ret = this->regnode(OpLiteral);
      this->regc(*this->parse++);
      this->regc('\0');
      *flags |= HasWidth | Simple;
      return ret;
    default:
      --this->parse;
      if (strcspn(this->parse, MetaCharacters) == 0) {
        fail("Internal error.");
        return nullptr;
      }
      ret = this->regnode(OpLiteral);
      this->regliteral(flags);
      return ret;
  }
}

// Emits the members of a set; parse is just past the "[".
bool Compiler::regset(int* flags)
{
  if (*this->parse == '^') {
    ++this->parse;
  }
  if (*this->parse == ']' || *this->parse == '-') {
    this->regc(*this->parse++);
  }
  while (*this->parse != '\0' && *this->parse != ']') {
    if (*this->parse != '-') {
      this->regc(*this->parse++);
      continue;
    }
    ++this->parse;
    if (*this->parse == ']' || *this->parse == '\0') {
      this->regc('-');
      continue;
    }
    // The range starts at the character written before the "-".
    int from = static_cast<unsigned char>(this->parse[-2]) + 1;
    int to = static_cast<unsigned char>(this->parse[0]);
    if (from > to + 1) {
      fail("Invalid range in [].");
      return false;
    }
    for (; from <= to; ++from) {
      this->regc(from);
    }
    ++this->parse;
  }
  this->regc('\0');
  if (*this->parse != ']') {
    fail("Unmatched [].");
    return false;
  }
  ++this->parse;
  *flags |= HasWidth | Simple;
  return true;
}

// Emits the longest run of ordinary characters; a repetition operator after
// a run applies to its last character only, so that one is left for later.
void Compiler::regliteral(int* flags)
{
  size_t len = strcspn(this->parse, MetaCharacters);
  if (len > 1 && isRepeatOp(this->parse[len])) {
    --len;
  }
  *flags |= HasWidth;
  if (len == 1) {
    *flags |= Simple;
  }
  for (; len > 0; --len) {
    this->regc(*this->parse++);
  }
  this->regc('\0');
}

// Most backtracking state one find may hold: choice points plus group
// marks.  About 48 MB at most, enough for a repeated group over half a
// million characters; more ends the find as too deep.
const size_t MaxBacktrack = size_t(1) << 21;

// After this many nodes matched in one find the matcher starts to remember
// the alternatives it has tried, so that overlapping alternatives inside a
// repetition cannot take exponential time.  Short matches never pay for it.
const size_t StepsBeforeMemo = size_t(1) << 16;

// State of one find.  The matcher keeps its choice points on the heap, so
// the depth of a match is bounded by MaxBacktrack, not by the stack.
//
// Whether the rest of the program matches from a node at a position does
// not depend on how that point was reached (there are no back-references),
// so a failure found once holds for the whole find.  Each repetition node
// remembers the positions from which its successor has failed, and the run
// of characters its operand accepts; a later entry skips both.  This keeps
// a pattern such as "([^:]+): error" linear in the length of the text.  A
// long search also remembers each choice of alternatives it has entered at
// a position: entering it there again can only fail.
struct Matcher
{
  enum Step
  {
    Continue,
    Failed,
    Matched,
    Aborted
  };

  // A place to resume: the next alternative node to try at input, or a
  // repetition node with the next count to try (input is where it began).
  struct Choice
  {
    const char* node;
    const char* input;
    size_t count;
    size_t marks; // group marks on the path when the choice was made
  };

  // A group boundary passed on the current path.
  struct Mark
  {
    int op;
    const char* input;
  };

  // What one repetition node has learnt in this find.
  struct RepeatMemo
  {
    const char* node;
    const char* runStart; // the operand accepts every character of
    const char* runEnd;   // [runStart, runEnd) and not the one at runEnd
    const char* failLo;   // the successor fails from every position in
    const char* failHi;   // [failLo, failHi]; null when nothing is known
  };

  const char* bol = nullptr;     // start of the searched text
  const char* program = nullptr; // the program being run
  const char* input = nullptr;   // current position
  const char** startp = nullptr;
  const char** endp = nullptr;
  bool tooDeep = false;
  std::vector<Choice> choices;
  std::vector<Mark> marks;
  std::vector<RepeatMemo> memos;
  size_t steps = 0;
  // Alternative node and position, once StepsBeforeMemo have passed.
  std::unordered_set<uint64_t> entered;

  bool regtry(const char* program, const char* position);
  bool regmatch(const char* node);
  Step step(const char*& scan);
  bool firstEntry(const char* node);
  bool backtrack(const char*& scan);
  bool hasRoom();
  bool push(Choice const& choice);
  Step enterRepeat(const char*& scan);
  bool tryCounts(Choice const& choice, const char*& scan);
  void recordFailure(RepeatMemo& memo, const char* lo, const char* hi);
  RepeatMemo& memoOf(const char* node);
  const char* runEnd(const char* node, const char* from);
  void recordMarks();
  size_t regrepeat(const char* node, const char* stop);
};

bool Matcher::regtry(const char* program, const char* position)
{
  for (int i = 0; i < RegularExpression::NumberOfSubExpressions; ++i) {
    this->startp[i] = nullptr;
    this->endp[i] = nullptr;
  }
  this->input = position;
  this->program = program;
  if (!this->regmatch(program + 1)) {
    return false;
  }
  this->startp[0] = position;
  this->endp[0] = this->input;
  return true;
}

// Runs the program from node at input, backtracking through the choice
// points; true when it reaches the end node.
bool Matcher::regmatch(const char* node)
{
  this->choices.clear();
  this->marks.clear();
  const char* scan = node;
  for (;;) {
    switch (this->step(scan)) {
      case Continue:
        break;
      case Matched:
        this->recordMarks();
        return true;
      case Aborted:
        return false;
      case Failed:
        if (!this->backtrack(scan)) {
          return false;
        }
        break;
    }
  }
}

// Matches one node and moves scan to the node to match next.
Matcher::Step Matcher::step(const char*& scan)
{
  if (!scan) {
    printf("RegularExpression::find(): Internal error -- corrupted pointers.\n");
    return Failed;
  }
  ++this->steps;
  const char* next = regnext(scan);
  int op = opOf(scan);
  switch (op) {
    case OpAtStart:
      if (this->input != this->bol) {
        return Failed;
      }
      break;
    case OpAtEnd:
      if (*this->input != '\0') {
        return Failed;
      }
      break;
    case OpAny:
      if (*this->input == '\0') {
        return Failed;
      }
      ++this->input;
      break;
    case OpLiteral: {
      const char* lit = operandOf(scan);
      if (*lit != *this->input) {
        return Failed;
      }
      size_t len = strlen(lit);
      if (len > 1 && strncmp(lit, this->input, len) != 0) {
        return Failed;
      }
      this->input += len;
      break;
    }
    case OpInSet:
    case OpNotInSet: {
      if (*this->input == '\0') {
        return Failed;
      }
      bool member = strchr(operandOf(scan), *this->input) != nullptr;
      if (member != (op == OpInSet)) {
        return Failed;
      }
      ++this->input;
      break;
    }
    case OpEmpty:
    case OpLoopBack:
      break;
    case OpAlternative:
      // The first alternative that leads to a match wins, which is not
      // necessarily the longest; the next one waits as a choice point.
      if (next && opOf(next) == OpAlternative) {
        if (!this->firstEntry(scan)) {
          return Failed;
        }
        if (!this->push({ next, this->input, 0, this->marks.size() })) {
          return Aborted;
        }
      }
      next = operandOf(scan);
      break;
    case OpStar:
    case OpPlus:
      return this->enterRepeat(scan);
    case OpEnd:
      return Matched;
    default:
      if (!isGroupStart(op) && !isGroupEnd(op)) {
        printf("RegularExpression::find(): Internal error -- memory corrupted.\n");
        return Failed;
      }
      if (!this->hasRoom()) {
        return Aborted;
      }
      this->marks.push_back({ op, this->input });
      break;
  }
  scan = next;
  return Continue;
}

// False when this choice of alternatives was entered at this position
// before in a long search: it failed there then.
bool Matcher::firstEntry(const char* node)
{
  if (this->steps < StepsBeforeMemo) {
    return true;
  }
  uint64_t key = (uint64_t(node - this->program) << 40) |
    uint64_t(this->input - this->bol);
  if (this->entered.count(key)) {
    return false;
  }
  if (this->entered.size() < MaxBacktrack) {
    this->entered.insert(key);
  }
  return true;
}

// False, setting tooDeep, when the backtracking state is full.
bool Matcher::hasRoom()
{
  if (this->choices.size() + this->marks.size() >= MaxBacktrack) {
    this->tooDeep = true;
    return false;
  }
  return true;
}

bool Matcher::push(Choice const& choice)
{
  if (!this->hasRoom()) {
    return false;
  }
  this->choices.push_back(choice);
  return true;
}

// Resumes the newest choice point; false when none is left.
bool Matcher::backtrack(const char*& scan)
{
  while (!this->choices.empty()) {
    Choice choice = this->choices.back();
    this->choices.pop_back();
    this->marks.resize(choice.marks);
    if (opOf(choice.node) == OpAlternative) {
      this->input = choice.input;
      const char* next = regnext(choice.node);
      if (next && opOf(next) == OpAlternative) {
        this->choices.push_back({ next, choice.input, 0, choice.marks });
      }
      scan = operandOf(choice.node);
      return true;
    }
    // The successor has just failed after one character more.
    const char* failed = choice.input + choice.count + 1;
    this->recordFailure(this->memoOf(choice.node), failed, failed);
    if (this->tryCounts(choice, scan)) {
      return true;
    }
    if (this->tooDeep) {
      return false;
    }
  }
  return false;
}

// Greedy repetition of a one-character operand: the longest run first,
// then one character less at a time.
Matcher::Step Matcher::enterRepeat(const char*& scan)
{
  const char* start = this->input;
  size_t count = this->runEnd(scan, start) - start;
  if (this->tryCounts({ scan, start, count, this->marks.size() }, scan)) {
    return Continue;
  }
  return this->tooDeep ? Aborted : Failed;
}

// Moves on to the successor of the repetition at the largest count, from
// choice.count down, that can still lead to a match, and keeps the smaller
// counts as a choice point.  False when no count is left (or, with tooDeep,
// when there is no room for the choice point).
bool Matcher::tryCounts(Choice const& choice, const char*& scan)
{
  const char* node = choice.node;
  const char* next = regnext(node);
  char nextChar = next && opOf(next) == OpLiteral ? *operandOf(next) : '\0';
  size_t minimum = opOf(node) == OpStar ? 0 : 1;
  RepeatMemo& memo = this->memoOf(node);
  for (size_t k = choice.count; k >= minimum;) {
    const char* at = choice.input + k;
    if (memo.failLo && at >= memo.failLo && at <= memo.failHi) {
      // Skip the whole range known to fail.
      if (memo.failLo <= choice.input + minimum) {
        break;
      }
      k = memo.failLo - choice.input - 1;
      continue;
    }
    if (nextChar == '\0' || *at == nextChar) {
      if (k > minimum &&
          !this->push({ node, choice.input, k - 1, choice.marks })) {
        return false;
      }
      this->input = at;
      scan = next;
      return true;
    }
    this->recordFailure(memo, at, at);
    if (k == minimum) {
      break;
    }
    --k;
  }
  return false;
}

// Adds [lo, hi] to the positions from which the successor is known to
// fail; a range apart from the known one replaces it.
void Matcher::recordFailure(RepeatMemo& memo, const char* lo, const char* hi)
{
  if (memo.failLo && lo <= memo.failHi + 1 && hi + 1 >= memo.failLo) {
    memo.failLo = std::min(memo.failLo, lo);
    memo.failHi = std::max(memo.failHi, hi);
  } else {
    memo.failLo = lo;
    memo.failHi = hi;
  }
}

Matcher::RepeatMemo& Matcher::memoOf(const char* node)
{
  for (RepeatMemo& memo : this->memos) {
    if (memo.node == node) {
      return memo;
    }
  }
  this->memos.push_back({ node, nullptr, nullptr, nullptr, nullptr });
  return this->memos.back();
}

// The end of the run of characters, from `from` on, that the operand of the
// repetition node accepts.  A run that reaches the known run from its left
// goes on to that run's end, so entries moving leftwards (as when an earlier
// repetition gives back one character at a time) each look only at the
// characters before the known run.
const char* Matcher::runEnd(const char* node, const char* from)
{
  RepeatMemo& memo = this->memoOf(node);
  bool known = memo.runStart && from <= memo.runEnd;
  if (known && from >= memo.runStart) {
    return memo.runEnd;
  }
  const char* stop = known ? memo.runStart : nullptr;
  const char* save = this->input;
  this->input = from;
  const char* end = from + this->regrepeat(operandOf(node), stop);
  this->input = save;
  if (stop && end == stop) {
    end = memo.runEnd;
  }
  memo.runStart = from;
  memo.runEnd = end;
  return end;
}

// The group bounds of the match: the last pass over a group's boundary
// on the matching path wins, so a group inside a repetition records its
// last iteration.
void Matcher::recordMarks()
{
  for (Mark const& mark : this->marks) {
    if (isGroupStart(mark.op)) {
      this->startp[mark.op - OpGroupStart] = mark.input;
    } else {
      this->endp[mark.op - OpGroupEnd] = mark.input;
    }
  }
}

// Counts how many characters in a row from input the operand accepts,
// looking no further than stop when it is not null.
size_t Matcher::regrepeat(const char* node, const char* stop)
{
  const char* scan = this->input;
  const char* opnd = operandOf(node);
  switch (opOf(node)) {
    case OpAny:
      scan += stop ? strnlen(scan, stop - scan) : strlen(scan);
      break;
    case OpLiteral:
      while (scan != stop && *opnd == *scan) {
        ++scan;
      }
      break;
    case OpInSet:
      while (scan != stop && *scan != '\0' && strchr(opnd, *scan) != nullptr) {
        ++scan;
      }
      break;
    case OpNotInSet:
      while (scan != stop && *scan != '\0' && strchr(opnd, *scan) == nullptr) {
        ++scan;
      }
      break;
    default:
      printf("pl RegularExpression::find(): Internal error.\n");
      return 0;
  }
  size_t count = scan - this->input;
  this->input = scan;
  return count;
}

// Whether the literals that every match passes through occur in the text,
// each after the one before.  They lie on the chain of nodes a match takes
// whatever it chooses: a choice of alternatives and a repetition are stepped
// over, a single alternative (a group without "|") is entered.  A cheap
// necessary condition, so find() can refuse a text without backtracking.
bool literalsInOrder(const char* program, const char* text)
{
  const char* from = text;
  const char* scan = program + 1;
  while (scan && opOf(scan) != OpEnd && opOf(scan) != OpLoopBack) {
    const char* next = regnext(scan);
    if (opOf(scan) == OpAlternative) {
      if (!next || opOf(next) != OpAlternative) {
        scan = operandOf(scan);
        continue;
      }
      while (next && opOf(next) == OpAlternative) {
        next = regnext(next);
      }
    } else if (opOf(scan) == OpLiteral) {
      const char* at = strstr(from, operandOf(scan));
      if (!at) {
        return false;
      }
      from = at + strlen(operandOf(scan));
    }
    scan = next;
  }
  return true;
}

} // namespace

RegularExpression::RegularExpression()
  : firstChar('\0')
  , anchored(0)
  , requiredLiteral(nullptr)
  , requiredLength(0)
  , programSize(0)
  , subjectText(nullptr)
  , matchTooDeep(false)
{
  for (int i = 0; i < NumberOfSubExpressions; ++i) {
    this->groupStart[i] = nullptr;
    this->groupEnd[i] = nullptr;
  }
}

RegularExpression::RegularExpression(const char* pattern)
  : RegularExpression()
{
  if (pattern) {
    this->compile(pattern);
  }
}

RegularExpression::RegularExpression(const RegularExpression& other)
  : RegularExpression()
{
  this->copyFrom(other);
}

RegularExpression& RegularExpression::operator=(const RegularExpression& other)
{
  if (this != &other) {
    this->copyFrom(other);
  }
  return *this;
}

RegularExpression::~RegularExpression() = default;

// Copies the program and the whole-match bounds; the group bounds are not
// carried over. The searched text is, so match_start(0) stays usable.
void RegularExpression::copyFrom(const RegularExpression& other)
{
  this->compiledProgram.reset();
  this->programSize = 0;
  this->firstChar = '\0';
  this->anchored = 0;
  this->requiredLiteral = nullptr;
  this->requiredLength = 0;
  for (int i = 1; i < NumberOfSubExpressions; ++i) {
    this->groupStart[i] = nullptr;
    this->groupEnd[i] = nullptr;
  }
  if (!other.compiledProgram) {
    return;
  }
  this->programSize = other.programSize;
  this->compiledProgram.reset(new char[other.programSize]);
  memcpy(this->compiledProgram.get(), other.compiledProgram.get(), other.programSize);
  if (other.requiredLiteral) {
    this->requiredLiteral = this->compiledProgram.get() +
      (other.requiredLiteral - other.compiledProgram.get());
  }
  this->requiredLength = other.requiredLength;
  this->firstChar = other.firstChar;
  this->anchored = other.anchored;
  this->groupStart[0] = other.groupStart[0];
  this->groupEnd[0] = other.groupEnd[0];
  this->subjectText = other.subjectText;
  this->matchTooDeep = other.matchTooDeep;
}

bool RegularExpression::sameProgram(const RegularExpression& other) const
{
  if (!this->compiledProgram || !other.compiledProgram) {
    return !this->compiledProgram && !other.compiledProgram;
  }
  return this->programSize == other.programSize &&
    memcmp(this->compiledProgram.get(), other.compiledProgram.get(), this->programSize) == 0;
}

bool RegularExpression::operator==(const RegularExpression& other) const
{
  return this == &other || this->sameProgram(other);
}

bool RegularExpression::deep_equal(const RegularExpression& other) const
{
  return this->sameProgram(other) && this->groupStart[0] == other.groupStart[0] &&
    this->groupEnd[0] == other.groupEnd[0];
}

bool RegularExpression::compile(const char* pattern)
{
  return this->compileTo(pattern, nullptr);
}

bool RegularExpression::compile(const char* pattern, std::string& why)
{
  why.clear();
  return this->compileTo(pattern, &why);
}

bool RegularExpression::compileTo(const char* pattern, std::string* why)
{
  if (!pattern) {
    report(why, "No expression supplied.");
    return false;
  }

  Compiler sizer;
  sizer.why = why;
  sizer.start(pattern, nullptr);
  int flags = 0;
  if (!sizer.reg(false, &flags)) {
    report(why, "Error in compile.");
    return false;
  }
  this->groupStart[0] = this->groupEnd[0] = this->subjectText = nullptr;
  if (sizer.size >= MaxProgramSize) {
    report(why, "Expression too big.");
    return false;
  }

  this->compiledProgram.reset(new (std::nothrow) char[sizer.size]);
  this->programSize = this->compiledProgram ? static_cast<int>(sizer.size) : 0;
  this->firstChar = '\0';
  this->anchored = 0;
  this->requiredLiteral = nullptr;
  this->requiredLength = 0;
  if (!this->compiledProgram) {
    report(why, "Out of memory.");
    return false;
  }

  Compiler emitter;
  emitter.start(pattern, this->compiledProgram.get());
  emitter.reg(false, &flags);

  // With one top-level alternative, note what every match must begin with
  // or contain, so find() can skip hopeless positions.
  const char* scan = this->compiledProgram.get() + 1;
  if (opOf(regnext(scan)) != OpEnd) {
    return true;
  }
  scan = operandOf(scan);
  if (opOf(scan) == OpLiteral) {
    this->firstChar = *operandOf(scan);
  } else if (opOf(scan) == OpAtStart) {
    this->anchored = 1;
  }
  if (flags & StartsRepeat) {
    size_t longest = 0;
    for (; scan; scan = regnext(scan)) {
      if (opOf(scan) == OpLiteral && strlen(operandOf(scan)) >= longest) {
        this->requiredLiteral = operandOf(scan);
        longest = strlen(operandOf(scan));
      }
    }
    this->requiredLength = static_cast<int>(longest);
  }
  return true;
}

bool RegularExpression::find(const std::string& text)
{
  return this->find(text.c_str());
}

bool RegularExpression::find(const char* text)
{
  this->subjectText = text;
  this->matchTooDeep = false;
  if (!this->compiledProgram) {
    return false;
  }
  const char* program = this->compiledProgram.get();
  if (static_cast<unsigned char>(program[0]) != Magic) {
    printf("RegularExpression::find(): Compiled regular expression corrupted.\n");
    return false;
  }

  if (this->requiredLiteral) {
    const char* s = text;
    while ((s = strchr(s, this->requiredLiteral[0])) != nullptr) {
      if (strncmp(s, this->requiredLiteral, this->requiredLength) == 0) {
        break;
      }
      ++s;
    }
    if (!s) {
      return false;
    }
  }
  if (!literalsInOrder(program, text)) {
    return false;
  }

  Matcher m;
  m.bol = text;
  m.startp = this->groupStart;
  m.endp = this->groupEnd;
  bool found = false;
  if (this->anchored) {
    found = m.regtry(program, text);
  } else if (this->firstChar != '\0') {
    for (const char* s = text; !found && !m.tooDeep &&
         (s = strchr(s, this->firstChar)) != nullptr;
         ++s) {
      found = m.regtry(program, s);
    }
  } else {
    const char* s = text;
    do {
      found = m.regtry(program, s);
    } while (!found && !m.tooDeep && *s++ != '\0');
  }
  this->matchTooDeep = m.tooDeep;
  return found;
}

} // namespace plsys
