/*
 * Evaluates conditions and runs the branch they select. The condition is held as a word list that
 * successive levels shorten in place, with errors reported through references owned by the caller.
 * The if command evaluates its condition at once but leaves a function blocker behind, whether the
 * result is true or false. That blocker records the calls up to the matching endif, then replays
 * them, evaluating elseif conditions only as it reaches them and only while no branch has been
 * taken.
 */
#include "Commands/plIfCommand.h"

#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"
#include "Language/plExecutionStatus.h"
#include "Language/plMakefile.h"
#include "Language/plPolicies.h"
#include "Commands/plStringCommand.h"
#include "System/plSystemTools.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>

// The condition evaluator ---------------------------------------------------
//
// The words are reduced level by level (parentheses, one-operand tests,
// comparisons, NOT, AND/OR) to "1" or "0" until one word is left.

namespace {

// A linked list matters here: erasing the words of a reduced operator leaves iterators to the
// remaining words valid, and the reductions depend on that.
typedef std::list<std::string> ArgList;
typedef ArgList::iterator ArgIt;

// Everything a level needs besides the word list.
struct Evaluation
{
  // Error and Kind refer to the caller's variables, so a message set deep inside a level is
  // visible to the caller without being passed back.
  plMakefile* Makefile;
  std::string& Error;
  plimo::MessageType& Kind;
  plPolicies::PolicyStatus Policy;

  // Replaces an earlier message, including a warning, since only one message is kept.
  void Fail(const char* text, plimo::MessageType kind)
  {
    this->Error = text;
    this->Kind = kind;
  }
};

// The word between double quotes, with ", $ and \ escaped.
std::string QuoteWord(std::string const& word)
{
  // The word a"b comes out as "a\"b", so an error message shows where each argument begins and
  // ends, even when it is empty or contains spaces.
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '"' || c == '$' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  quoted += "\"";
  return quoted;
}

// A whole decimal number (sign, fraction, exponent) or an infinity or NaN
// word, with nothing left over.
bool ReadsAsNumber(std::string const& word, double& value)
{
  // strtod skips leading blanks by itself, so they have to be refused beforehand for the whole
  // word to count as a number.
  if (word.empty() || isspace(static_cast<unsigned char>(word[0]))) {
    return false;
  }
  std::string::size_type digits = word.find_first_not_of("+-");
  if (digits != std::string::npos && word.compare(digits, 1, "0") == 0 &&
      digits + 1 < word.size() &&
      (word[digits + 1] == 'x' || word[digits + 1] == 'X')) {
    return false; // strtod would read hexadecimal
  }
  // The conversion must stop at the terminator: "1e3" is accepted as 1000, while "12abc" stops at
  // the letter a and is refused. A lone sign converts nothing, leaves end at the start and is
  // refused too.
  char* end = nullptr;
  value = strtod(word.c_str(), &end);
  return end && *end == '\0';
}

// The integer of the leading sign and digits; 0 when there are none.
long LeadingInteger(std::string const& word)
{
  // strtol sets errno only on failure, so a stale ERANGE from an earlier call would otherwise turn
  // an ordinary word into 1.
  errno = 0;
  long value = strtol(word.c_str(), nullptr, 10);
  return errno == ERANGE ? 1 : value; // out of range is still not 0
}

// Null means that no variable was found and counts as false. A defined value is true unless it is
// one of the off constants.
bool IsValueTrue(const char* def)
{
  return def && !plSystemTools::IsOff(def);
}

// The current rules for one word.
bool GetBooleanValue(std::string const& word, plMakefile* mf)
{
  // Constants are tried before variables, so a variable named ON or 2 cannot change what that word
  // means. With no variable foo, the word foo passes the constant and number tests, finds no
  // definition and is false.
  if (word == "0") {
    return false;
  }
  if (word == "1") {
    return true;
  }
  if (plSystemTools::IsOn(word.c_str())) {
    return true;
  }
  if (plSystemTools::IsOff(word.c_str())) {
    return false;
  }
  double number;
  if (ReadsAsNumber(word, number)) {
    return number != 0.0; // a NaN is not 0
  }
  return IsValueTrue(mf->GetDefinition(word.c_str()));
}

// The old rules: constants other than 0 and 1 name variables.
bool GetBooleanValueOld(std::string const& word, plMakefile* mf, bool alone)
{
  // For a condition reduced to a single word, only 0 and 1 are constants. The word 2 is looked up
  // as a variable here and is false when there is none, whereas the current rules make it true.
  if (alone) {
    if (word == "0") {
      return false;
    }
    if (word == "1") {
      return true;
    }
    return IsValueTrue(mf->GetDefinition(word.c_str()));
  }
  // For operands of NOT, AND and OR a variable of that name comes first. Without one, a word with
  // a non-zero leading integer stands for itself: 3abc is true because 3 is not 0, and 0 is false.
  // This also lets the "1" and "0" left by earlier reductions be read back as operands.
  const char* def = mf->GetDefinition(word.c_str());
  if (!def && LeadingInteger(word) != 0) {
    def = word.c_str();
  }
  return IsValueTrue(def);
}

// Chooses between the two rule sets by policy. When the policy is neither OLD nor NEW, both are
// computed, and a message is produced only if they disagree. For a lone 2 with no such variable,
// the new rules say true and the old say false: under WARN the result is false with an author
// warning, otherwise it is true with a fatal error. The return value does not show that a message
// was set, so callers have to look at the error string.
bool GetBooleanValueWithAutoDereference(std::string const& word,
                                        Evaluation& ev, bool alone)
{
  if (ev.Policy == plPolicies::NEW) {
    return GetBooleanValue(word, ev.Makefile);
  }
  if (ev.Policy == plPolicies::OLD) {
    return GetBooleanValueOld(word, ev.Makefile, alone);
  }
  bool newValue = GetBooleanValue(word, ev.Makefile);
  bool oldValue = GetBooleanValueOld(word, ev.Makefile, alone);
  if (newValue == oldValue) {
    return newValue;
  }
  bool warn = ev.Policy == plPolicies::WARN;
  std::string msg = "An argument named \"" + word +
    "\" appears in a conditional statement.  ";
  plPolicies* policies = ev.Makefile->GetPolicies();
  if (policies) {
    msg += warn ? policies->GetPolicyWarning(plPolicies::PLP0012)
                : policies->GetRequiredPolicyError(plPolicies::PLP0012);
  }
  ev.Error = msg;
  ev.Kind = warn ? plimo::AUTHOR_WARNING : plimo::FATAL_ERROR;
  return warn ? oldValue : newValue;
}

// After a reduction: next and afterNext again follow the current word.
void IncrementArguments(ArgList& list, ArgIt& next, ArgIt& afterNext)
{
  // Called with next on the current word, it moves next one word and afterNext two words further,
  // stopping at the end of the list. Either may be the end afterwards, so a rule has to test them
  // before reading.
  if (next == list.end()) {
    return;
  }
  ++next;
  afterNext = next;
  if (next != list.end()) {
    ++afterNext;
  }
}

// A one-operand operator at arg with its operand at next.
void HandlePredicate(bool value, bool& changed, ArgIt arg, ArgList& list,
                     ArgIt& next, ArgIt& afterNext)
{
  *arg = value ? "1" : "0";
  // The result overwrites the operator's own node, so arg stays valid for the caller's loop and
  // only the operand is removed. In "NOT 0 AND x" this leaves "1 AND x" with next on AND.
  list.erase(next);
  next = arg;
  IncrementArguments(list, next, afterNext);
  changed = true;
}

// A two-operand operator at next with its operands at arg and afterNext.
void HandleBinaryOp(bool value, bool& changed, ArgIt arg, ArgList& list,
                    ArgIt& next, ArgIt& afterNext)
{
  *arg = value ? "1" : "0";
  // The left operand's node takes the result, and the operator and right operand go. The two
  // iterators must be rebuilt from arg because both pointed at erased nodes.
  list.erase(afterNext);
  list.erase(next);
  next = arg;
  IncrementArguments(list, next, afterNext);
  changed = true;
}

enum VersionOp
{
  VersionLess,
  VersionEqual,
  VersionGreater
};

bool HandleVersionCompare(VersionOp op, const char* lhs, const char* rhs)
{
  // sscanf stops at the first part that does not fit and leaves the rest at zero, so 2.6 equals
  // 2.6.0. The first differing component decides: 2.10 is greater than 2.9 because 10 exceeds 9 as
  // a number.
  unsigned int l[4] = { 0, 0, 0, 0 };
  unsigned int r[4] = { 0, 0, 0, 0 };
  sscanf(lhs, "%u.%u.%u.%u", &l[0], &l[1], &l[2], &l[3]);
  sscanf(rhs, "%u.%u.%u.%u", &r[0], &r[1], &r[2], &r[3]);
  for (int i = 0; i < 4; ++i) {
    if (l[i] < r[i]) {
      return op == VersionLess;
    }
    if (l[i] > r[i]) {
      return op == VersionGreater;
    }
  }
  return op == VersionEqual;
}

// One level of reductions: rule is tried at every position, left to right,
// until a pass changes nothing.  False when the rule ended the evaluation.
template <typename Rule>
bool ReduceLevel(ArgList& list, Rule rule)
{
  bool changed;
  // A reduction can bring words together that form a new operator expression further left, so the
  // list is scanned again after a change. The loop ends because a reduction removes at least one
  // word.
  do {
    changed = false;
    // Rules erase only words behind arg, which keeps this iterator usable for the increment.
    for (ArgIt arg = list.begin(); arg != list.end(); ++arg) {
      ArgIt next = arg;
      ArgIt afterNext;
      IncrementArguments(list, next, afterNext);
      if (!rule(arg, next, afterNext, changed)) {
        return false;
      }
    }
  } while (changed);
  return true;
}

// Level 0: each parenthesised group becomes the value of a nested
// evaluation.  An error inside a group ends the whole evaluation when it
// is fatal; a warning is kept unless a later message replaces it.
bool HandleLevel0(ArgList& list, Evaluation& ev)
{
  for (ArgIt arg = list.begin(); arg != list.end(); ++arg) {
    if (*arg != "(") {
      continue;
    }
    // Counting nested parentheses finds the partner of this one, not merely the next closing word.
    // When the loop ends with depth 0, close is one past that partner.
    int depth = 1;
    ArgIt close = arg;
    ++close;
    while (close != list.end() && depth) {
      if (*close == "(") {
        ++depth;
      } else if (*close == ")") {
        --depth;
      }
      ++close;
    }
    // The words ran out before the group was closed.
    if (depth) {
      ev.Fail("mismatched parenthesis in condition", plimo::FATAL_ERROR);
      return false;
    }
    ArgIt first = arg;
    ++first;
    ArgIt last = close;
    --last; // the closing ")"
    // The words between the parentheses, without them; inner groups are handled by the recursive
    // call. An empty group evaluates to false and so becomes "0".
    std::vector<std::string> group(first, last);
    // The group needs its own error string, because IsTrue clears the one it is given and would
    // wipe out a warning kept from an earlier group.
    std::string groupError;
    plimo::MessageType groupKind = plimo::FATAL_ERROR;
    bool value =
      plIfCommand::IsTrue(group, groupError, ev.Makefile, groupKind);
    if (!groupError.empty()) {
      ev.Error = groupError;
      ev.Kind = groupKind;
      if (groupKind == plimo::FATAL_ERROR) {
        return false;
      }
    }
    *arg = value ? "1" : "0";
    // The opening parenthesis has become the result, so the contents and the closing parenthesis
    // go. "( a OR b ) AND c" is then three words: the result, AND and c.
    list.erase(first, close);
  }
  return true;
}

bool IsDefined(std::string const& word, plMakefile* mf)
{
  if (word.size() > 4 && word.compare(0, 4, "ENV{") == 0 &&
      word[word.size() - 1] == '}') {
    // For ENV{PATH}, nine characters long, this takes four characters from position 4 and gives
    // PATH. The length test above keeps the subtraction from wrapping below zero.
    std::string env = word.substr(4, word.size() - 5);
    return plsys::SystemTools::GetEnv(env.c_str()) != nullptr;
  }
  return mf->IsDefinitionSet(word.c_str());
}

// The one-operand test op on the word as written.
bool UnaryTest(std::string const& op, std::string const& word, plMakefile* mf)
{
  // The operand is used literally: a variable that happens to have the same name is not replaced
  // by its value, unlike in the comparisons.
  const char* w = word.c_str();
  if (op == "EXISTS") {
    return plsys::SystemTools::FileExists(w);
  }
  if (op == "IS_DIRECTORY") {
    return plsys::SystemTools::FileIsDirectory(w);
  }
  if (op == "IS_SYMLINK") {
    return plsys::SystemTools::FileIsSymlink(w);
  }
  if (op == "IS_ABSOLUTE") {
    return plsys::SystemTools::FileIsFullPath(w);
  }
  if (op == "COMMAND") {
    return mf->CommandExists(w);
  }
  if (op == "POLICY") {
    // Only receives the identifier; the answer is whether the name is known. Without a policies
    // object the test is false.
    plPolicies::PolicyID pid;
    plPolicies* policies = mf->GetPolicies();
    return policies && policies->GetPolicyID(w, pid);
  }
  if (op == "TARGET") {
    return mf->FindTargetToUse(w) != nullptr;
  }
  // The words in the table of HandleLevel1 reach this function, and DEFINED is the one not tested
  // above. A word added to that table needs its own test here, or it would act as DEFINED.
  return IsDefined(word, mf);
}

// Level 1: EXISTS, IS_DIRECTORY, IS_SYMLINK, IS_ABSOLUTE, COMMAND, POLICY,
// TARGET and DEFINED, each on the word after it.
bool HandleLevel1(ArgList& list, Evaluation& ev)
{
  static const char* const ops[] = { "EXISTS",      "IS_DIRECTORY",
                                     "IS_SYMLINK",  "IS_ABSOLUTE",
                                     "COMMAND",     "POLICY",
                                     "TARGET",      "DEFINED" };
  return ReduceLevel(list, [&](ArgIt arg, ArgIt& next, ArgIt& afterNext,
                               bool& changed) {
    for (const char* op : ops) {
      // The end test is repeated for each operator because a reduction moves next. An operator
      // that is the last word has no operand and stays in the list as an ordinary word.
      if (next != list.end() && *arg == op) {
        bool value = UnaryTest(op, *next, ev.Makefile);
        HandlePredicate(value, changed, arg, list, next, afterNext);
      }
    }
    return true;
  });
}

// False, after setting the error, when the expression does not compile or
// the match gives up as too deep.
bool EvaluateMatches(std::string const& lhs, std::string const& pattern,
                     Evaluation& ev, bool& value)
{
  // Results of an earlier match are dropped before anything can fail, so a failed match does not
  // leave old sub-matches behind. The caller has already copied the left operand, which may itself
  // be one of those match variables.
  plStringCommand::ClearMatches(ev.Makefile);
  plsys::RegularExpression regEntry;
  if (!regEntry.compile(pattern.c_str())) {
    ev.Error = "Regular expression \"" + pattern + "\" cannot compile";
    ev.Kind = plimo::FATAL_ERROR;
    return false;
  }
  value = regEntry.find(lhs.c_str());
  // Must be checked before the result is used: a search that gave up says nothing about whether
  // the text matches.
  if (regEntry.too_deep()) {
    ev.Error = "Regular expression \"" + pattern +
      "\" needs too much backtracking on an input of " +
      std::to_string(lhs.size()) + " characters";
    ev.Kind = plimo::FATAL_ERROR;
    return false;
  }
  if (value) {
    plStringCommand::StoreMatches(ev.Makefile, regEntry);
  }
  return true;
}

bool CompareNumbers(std::string const& op, std::string const& lhs,
                    std::string const& rhs)
{
  double l;
  double r;
  // Each operand needs a number at its start, and text after it is ignored. If either has none,
  // the comparison is false whatever the operator, so "a EQUAL a" is false.
  if (sscanf(lhs.c_str(), "%lg", &l) != 1 ||
      sscanf(rhs.c_str(), "%lg", &r) != 1) {
    return false;
  }
  if (op == "LESS") {
    return l < r;
  }
  if (op == "GREATER") {
    return l > r;
  }
  return l == r;
}

// Byte-wise, as unsigned characters.
bool CompareStrings(std::string const& op, std::string const& lhs,
                    std::string const& rhs)
{
  // Digits compare as characters here: "10" is STRLESS than "9" because '1' precedes '9', although
  // LESS on the same operands is false.
  int result = lhs.compare(rhs);
  if (op == "STRLESS") {
    return result < 0;
  }
  if (op == "STRGREATER") {
    return result > 0;
  }
  return result == 0;
}

bool IsOneOf(std::string const& word, const char* a, const char* b,
             const char* c)
{
  return word == a || word == b || word == c;
}

// The comparisons whose operands are both dereferenced.
bool HandleComparison(ArgIt arg, ArgIt next, ArgIt afterNext, plMakefile* mf,
                      bool& value)
{
  // Returns whether the word in the middle is a comparison operator at all; value is written only
  // in that case. The operator is held by reference into the list, so the caller may reduce the
  // words only after this returns.
  std::string const& op = *next;
  bool numeric = IsOneOf(op, "LESS", "GREATER", "EQUAL");
  bool text = IsOneOf(op, "STRLESS", "STREQUAL", "STRGREATER");
  bool version = IsOneOf(op, "VERSION_LESS", "VERSION_GREATER",
                         "VERSION_EQUAL");
  if (!numeric && !text && !version) {
    return false;
  }
  std::string lhs = plIfCommand::GetVariableOrString(*arg, mf);
  std::string rhs = plIfCommand::GetVariableOrString(*afterNext, mf);
  if (numeric) {
    value = CompareNumbers(op, lhs, rhs);
  } else if (text) {
    value = CompareStrings(op, lhs, rhs);
  } else {
    VersionOp vop = op == "VERSION_LESS"
      ? VersionLess
      : (op == "VERSION_GREATER" ? VersionGreater : VersionEqual);
    value = HandleVersionCompare(vop, lhs.c_str(), rhs.c_str());
  }
  return true;
}

// Level 2: MATCHES, the numeric, string and version comparisons and
// IS_NEWER_THAN.
bool HandleLevel2(ArgList& list, Evaluation& ev)
{
  plMakefile* mf = ev.Makefile;
  return ReduceLevel(list, [&](ArgIt arg, ArgIt& next, ArgIt& afterNext,
                               bool& changed) {
    bool binary = next != list.end() && afterNext != list.end();
    bool value = false;
    if (binary && *next == "MATCHES") {
      // Only the left operand is dereferenced; the pattern is used as written. The false return
      // ends the whole evaluation, since the error has already been set.
      std::string lhs = plIfCommand::GetVariableOrString(*arg, mf);
      if (!EvaluateMatches(lhs, *afterNext, ev, value)) {
        return false;
      }
      HandleBinaryOp(value, changed, arg, list, next, afterNext);
    }
    // Handles a missing left operand, as when an unquoted reference expands to nothing and leaves
    // "MATCHES regex". The result is false instead of a complaint about the arguments.
    if (*arg == "MATCHES" && next != list.end()) {
      HandlePredicate(false, changed, arg, list, next, afterNext);
    }
    // Computed anew because the reductions above may have moved next and afterNext, possibly to
    // the end of the list.
    binary = next != list.end() && afterNext != list.end();
    if (binary && HandleComparison(arg, next, afterNext, mf, value)) {
      HandleBinaryOp(value, changed, arg, list, next, afterNext);
    }
    binary = next != list.end() && afterNext != list.end();
    if (binary && *next == "IS_NEWER_THAN") {
      int result = 1;
      bool known = plsys::SystemTools::FileTimeCompare(
        arg->c_str(), afterNext->c_str(), &result);
      // An unknown comparison, such as a missing file, counts as newer, and so does an equal time.
      // A script that rebuilds on this test therefore rebuilds in doubtful cases.
      HandleBinaryOp(!known || result >= 0, changed, arg, list, next,
                     afterNext);
    }
    return true;
  });
}

// Level 3: NOT on the word after it.
bool HandleLevel3(ArgList& list, Evaluation& ev)
{
  return ReduceLevel(list, [&](ArgIt arg, ArgIt& next, ArgIt& afterNext,
                               bool& changed) {
    if (next != list.end() && *arg == "NOT") {
      // The operand is read as part of a larger condition, so the old rules let a variable of that
      // name come before a number.
      bool value = GetBooleanValueWithAutoDereference(*next, ev, false);
      HandlePredicate(!value, changed, arg, list, next, afterNext);
    }
    return true;
  });
}

// Level 4: AND, then OR, both operands always evaluated.
bool HandleLevel4(ArgList& list, Evaluation& ev)
{
  return ReduceLevel(list, [&](ArgIt arg, ArgIt& next, ArgIt& afterNext,
                               bool& changed) {
    // The result of an AND is available to the OR test at the same position. In "1 AND 1 OR 0" the
    // first step leaves "1 OR 0", and the second leaves "1" in the same visit.
    for (const char* op : { "AND", "OR" }) {
      if (next == list.end() || afterNext == list.end() || *next != op) {
        continue;
      }
      // Both operands are evaluated before they are combined, so a policy message about the right
      // one appears even when the left one already settles the result.
      bool one = GetBooleanValueWithAutoDereference(*arg, ev, false);
      bool two = GetBooleanValueWithAutoDereference(*afterNext, ev, false);
      bool value = *next == "AND" ? (one && two) : (one || two);
      HandleBinaryOp(value, changed, arg, list, next, afterNext);
    }
    return true;
  });
}

} // namespace

// Runs the levels in order of precedence and reads the word that remains. For "NOT EXISTS f" with
// f present, level 1 leaves "NOT 1", level 3 leaves "0", and the result is false. False can mean a
// false condition or an error, so the caller must check errorString; messageKind is meaningful
// only when that is not empty. An empty condition is false without an error.
bool plIfCommand::IsTrue(const std::vector<std::string>& args,
                         std::string& errorString, plMakefile* mf,
                         plimo::MessageType& messageKind)
{
  errorString = "";
  if (args.empty()) {
    return false;
  }
  ArgList list(args.begin(), args.end());
  Evaluation ev = { mf, errorString, messageKind, plPolicies::WARN };
  if (!HandleLevel0(list, ev) || !HandleLevel1(list, ev) ||
      !HandleLevel2(list, ev)) {
    return false;
  }
  // The levels above do not read the policy, so the initial WARN has no effect until this line. It
  // has to be set before NOT, AND and OR evaluate their operands.
  ev.Policy = mf->GetPolicyStatus(plPolicies::PLP0012);
  if (!HandleLevel3(list, ev) || !HandleLevel4(list, ev)) {
    return false;
  }
  if (list.size() != 1) {
    // Extra words or an operator without operands: always fatal.
    ev.Fail("Unknown arguments specified", plimo::FATAL_ERROR);
    return false;
  }
  return GetBooleanValueWithAutoDereference(list.front(), ev, true);
}

std::string plIfCommand::GetVariableOrString(const std::string& str,
                                             const plMakefile* mf)
{
  // One step of lookup only: if var2 holds var1, the result is the text var1, not the value of
  // var1. A variable defined as empty gives the empty string, not its name.
  const char* def = mf->GetDefinition(str.c_str());
  return def ? std::string(def) : str;
}

std::string plIfCommandError(plMakefile*, std::vector<std::string> const& args)
{
  // Lists the expanded arguments on one line, each quoted, so the message shows what was actually
  // evaluated. The caller appends the specific error after the final line break.
  std::string err = "given arguments:\n ";
  for (std::string const& arg : args) {
    err += " ";
    err += QuoteWord(arg);
  }
  err += "\n";
  return err;
}

// The if command ------------------------------------------------------------

bool plIfCommand::InvokeInitialPass(const std::vector<plListFileArgument>& args,
                                    plExecutionStatus&)
{
  // Evaluation works on the expanded words, while the unexpanded arguments are kept for the
  // blocker to compare with those of endif.
  std::vector<std::string> expandedArguments;
  this->Makefile->ExpandArguments(args, expandedArguments);

  std::string errorString;
  plimo::MessageType kind = plimo::FATAL_ERROR;
  bool isTrue =
    plIfCommand::IsTrue(expandedArguments, errorString, this->Makefile, kind);

  if (!errorString.empty()) {
    std::string err =
      plIfCommandError(this->Makefile, expandedArguments) + errorString;
    if (kind == plimo::FATAL_ERROR) {
      this->SetError(err);
      plSystemTools::SetFatalErrorFlag();
      return false;
    }
    // A warning is issued and the block still proceeds with the value that was computed; only a
    // fatal error returns before a blocker is added.
    this->Makefile->IssueMessage(kind, err);
  }

  // Added for a false condition too, because an else or elseif section further down may still have
  // to run.
  this->Makefile->AddFunctionBlocker(new plIfFunctionBlocker(args, isTrue));
  return true;
}

// The if block --------------------------------------------------------------

plIfFunctionBlocker::plIfFunctionBlocker(
  std::vector<plListFileArgument> const& openingArgs, bool value)
  : OpeningArguments(openingArgs)
  , Skipping(!value)
  , BranchTaken(value)
  , NestingDepth(1)
{
}

namespace {

bool NameIs(const plListFileFunction& lff, const char* name)
{
  return plsys::SystemTools::Strucmp(lff.Name.c_str(), name) == 0;
}

} // namespace

bool plIfFunctionBlocker::IsFunctionBlocked(const plListFileFunction& lff,
                                            plMakefile& mf,
                                            plExecutionStatus& status)
{
  if (NameIs(lff, "if")) {
    // Nested blocks are counted, not evaluated. With the depth starting at 1, an inner if raises
    // it to 2 and its endif brings it back to 1, so both are recorded like other calls; only the
    // outer endif reaches 0.
    ++this->NestingDepth;
  } else if (NameIs(lff, "endif") && --this->NestingDepth == 0) {
    // The blocker leaves the makefile before the replay, so that the replayed calls are not
    // recorded again. Holding it in self keeps this object alive while Replay uses its members.
    std::unique_ptr<plFunctionBlocker> self =
      mf.RemoveFunctionBlocker(this, lff);
    if (!self) {
      ++this->NestingDepth; // still open: the endif is dispatched
      return false;
    }
    this->Replay(mf, status);
    return true;
  }
  // Calls from sections that will not run are recorded as well, because the branch is chosen only
  // during the replay.
  this->RecordedCalls.Append(lff, mf.FindSharedCalls(lff));
  return true;
}

void plIfFunctionBlocker::Replay(plMakefile& mf, plExecutionStatus& status)
{
  // Starts at 0 because the opening if is not among the recorded calls. The depth is counted while
  // skipping too, so an else or elseif of an inner block is not mistaken for one of this block.
  int depth = 0;
  plExecutionStatus local;
  this->RecordedCalls.ForEach(mf, [&](plListFileFunction const& call) {
    if (NameIs(call, "if")) {
      ++depth;
    } else if (NameIs(call, "endif")) {
      --depth;
    }
    if (depth == 0 && NameIs(call, "else")) {
      // Traced for a false if, a true elseif and an else: the first section is skipped with
      // BranchTaken false, the elseif clears Skipping and sets BranchTaken, and the else then
      // copies BranchTaken into Skipping, so its section is skipped.
      this->Skipping = this->BranchTaken;
      this->BranchTaken = true;
    } else if (depth == 0 && NameIs(call, "elseif")) {
      if (this->BranchTaken) {
        // Once a branch has run, later elseif conditions are not even expanded, so errors in them
        // do not appear.
        this->Skipping = true;
      } else if (!this->EnterElseIf(call, mf)) {
        return false;
      }
    } else if (!this->Skipping &&
               !ReplayCall(call, mf, local, status)) {
      // A break ends the loop around the block.
      if (!local.GetReturnInvoked()) {
        status.SetBreakInvoked(true);
      }
      return false;
    }
    return true;
  });
}

bool plIfFunctionBlocker::EnterElseIf(const plListFileFunction& call,
                                      plMakefile& mf)
{
  // Called only while no branch has been taken, which implies that Skipping is true. A false
  // condition therefore changes nothing and lets the replay go on to the next section. Only a
  // fatal error returns false, which stops the replay; a warning is issued and the computed value
  // is used.
  plExecutionStatus local;
  plMakefileCall stackManager(&mf, call, local);

  std::vector<std::string> expandedArguments;
  mf.ExpandArguments(call.Arguments, expandedArguments);

  std::string errorString;
  plimo::MessageType kind = plimo::FATAL_ERROR;
  bool isTrue =
    plIfCommand::IsTrue(expandedArguments, errorString, &mf, kind);
  if (!errorString.empty()) {
    std::string err = plIfCommandError(&mf, expandedArguments) + errorString;
    mf.IssueMessage(kind, err);
    if (kind == plimo::FATAL_ERROR) {
      plSystemTools::SetFatalErrorFlag();
      return false;
    }
  }
  if (isTrue) {
    this->Skipping = false;
    this->BranchTaken = true;
  }
  return true;
}

bool plIfFunctionBlocker::ShouldRemove(const plListFileFunction& lff,
                                       plMakefile&)
{
  // An endif without arguments fits, and so does one that repeats the arguments of the if exactly,
  // compared before expansion. if(FOO) is closed by endif() or endif(FOO), but not by endif(BAR).
  return NameIs(lff, "endif") &&
    (lff.Arguments.empty() || lff.Arguments == this->OpeningArguments);
}

// The manual ----------------------------------------------------------------

const char* plIfCommand::GetFullDocumentation()
{
  // Adjacent literals are joined without a separator, so a piece that continues a sentence must
  // carry its own space at the end.
  return
    "  if(expression)\n"
    "    # then section.\n"
    "    COMMAND1(ARGS ...)\n"
    "    COMMAND2(ARGS ...)\n"
    "    ...\n"
    "  elseif(expression2)\n"
    "    # elseif section.\n"
    "    COMMAND1(ARGS ...)\n"
    "    COMMAND2(ARGS ...)\n"
    "    ...\n"
    "  else(expression)\n"
    "    # else section.\n"
    "    COMMAND1(ARGS ...)\n"
    "    COMMAND2(ARGS ...)\n"
    "    ...\n"
    "  endif(expression)\n"
    "Evaluates the given expression.  When it is true, the commands of the "
    "then section run; otherwise the commands of the else section run.  "
    "The elseif and else sections are optional, and there may be several "
    "elseif clauses.  The expression of else and endif is optional.  Long "
    "expressions follow an order of precedence: parenthesised groups come "
    "first, then the one-operand tests such as EXISTS, COMMAND and "
    "DEFINED, then the comparisons EQUAL, LESS, GREATER, STRLESS, "
    "STRGREATER, STREQUAL and MATCHES, then NOT, and last AND and OR.  The "
    "forms are:\n"
    "  if(<constant>)\n"
    "True when the constant is 1, ON, YES, TRUE, Y or a number other than "
    "zero.  False when it is 0, OFF, NO, FALSE, N, IGNORE, NOTFOUND, an "
    "empty text, or ends in -NOTFOUND.  Boolean constants are matched in "
    "any letter case.  Any other word is taken as the name of a variable.\n"
    "  if(<variable>)\n"
    "True when the variable is defined to a value that is not a false "
    "constant.\n"
    "  if(NOT <expression>)\n"
    "True when the expression is false.\n"
    "  if(<expr1> AND <expr2>)\n"
    "True when both expressions are true.\n"
    "  if(<expr1> OR <expr2>)\n"
    "True when at least one of the expressions is true.\n"
    "  if(COMMAND command-name)\n"
    "True when the name is a command, macro or function that can be "
    "called.\n"
    "  if(POLICY policy-id)\n"
    "True when the name is a known policy, of the form PLP<NNNN>.\n"
    "  if(TARGET target-name)\n"
    "True when the name is a target created by add_executable, "
    "add_library or add_custom_target, or an imported target.\n"
    "  if(EXISTS file-name)\n"
    "  if(EXISTS directory-name)\n"
    "True when the named file or directory exists.  The result is only "
    "well defined for full paths.\n"
    "  if(file1 IS_NEWER_THAN file2)\n"
    "True when file1 is newer than file2, when both have the same time, or "
    "when one of the two does not exist.  The result is only well defined "
    "for full paths.\n"
    "  if(IS_DIRECTORY directory-name)\n"
    "True when the name is a directory.  The result is only well defined "
    "for full paths.\n"
    "  if(IS_SYMLINK file-name)\n"
    "True when the name is a symbolic link.  The result is only well "
    "defined for full paths.\n"
    "  if(IS_ABSOLUTE path)\n"
    "True when the path is a full path.\n"
    "  if(<variable|string> MATCHES regex)\n"
    "True when the value of the variable, or the string itself, matches "
    "the regular expression.  The whole match and the sub-matches are "
    "stored in PLIMO_MATCH_0 to PLIMO_MATCH_9.\n"
    "  if(<variable|string> LESS <variable|string>)\n"
    "  if(<variable|string> GREATER <variable|string>)\n"
    "  if(<variable|string> EQUAL <variable|string>)\n"
    "True when both values are numbers and the comparison holds.\n"
    "  if(<variable|string> STRLESS <variable|string>)\n"
    "  if(<variable|string> STRGREATER <variable|string>)\n"
    "  if(<variable|string> STREQUAL <variable|string>)\n"
    "True when the two values compare so, character by character.\n"
    "  if(<variable|string> VERSION_LESS <variable|string>)\n"
    "  if(<variable|string> VERSION_EQUAL <variable|string>)\n"
    "  if(<variable|string> VERSION_GREATER <variable|string>)\n"
    "Compares two versions of the form major[.minor[.patch[.tweak]]], "
    "component by component; missing components count as zero.\n"
    "  if(DEFINED <variable>)\n"
    "True when the variable is defined, whatever its value.  "
    "ENV{<name>} tests an environment variable.\n"
    "  if((expression) AND (expression OR (expression)))\n"
    "The expressions inside parentheses are evaluated first, and their "
    "results take their place in the enclosing expression, from the "
    "innermost outwards.\n"
    "\n"
    "The if command was written long before variable references could be "
    "used in it, so it evaluates variables named by its arguments on its "
    "own.  For example\n"
    "  set(var1 OFF)\n"
    "  set(var2 \"var1\")\n"
    "  if(${var2})\n"
    "looks like if(var1), which then tests the value OFF of var1.  The "
    "rules are:\n"
    "1) The left operand of MATCHES is the value of the variable of that "
    "name when there is one, else the text itself.\n"
    "2) MATCHES without a left operand is false, without an error.\n"
    "3) Both operands of LESS, GREATER and EQUAL are dereferenced in the "
    "same way.\n"
    "4) Both operands of STRLESS, STRGREATER and STREQUAL are dereferenced "
    "in the same way.\n"
    "5) Both operands of VERSION_LESS, VERSION_GREATER and VERSION_EQUAL "
    "are dereferenced in the same way.\n"
    "6) The operand of NOT is first tested for a constant; otherwise it is "
    "taken as a variable name.\n"
    "7) The operands of AND and OR are first tested for constants; "
    "otherwise they are taken as variable names.";
}
