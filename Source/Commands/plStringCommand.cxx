/*
 * Implements string() as a table of sub-commands: InitialPass looks up the first argument and
 * calls its handler, which checks its own argument count and stores its result in the variable
 * that one argument names. Handlers get the full list, so their first operand is args[1]. The
 * regular-expression modes share one pattern: clear the match variables, compile, search, store
 * the matches, and refuse an empty match or a search given up for depth. The output variable is
 * written only at a handler's end, but the match variables change on the way. Apart from
 * RandomSeeded, the code keeps no state of its own between calls.
 */
#include "Commands/plStringCommand.h"

#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Set once the process-wide C generator has been seeded; shared by every
// driver in the process, as the generator itself is.
bool RandomSeeded = false;

// Used when ALPHABET is absent or empty; it has 62 characters.
const char DefaultAlphabet[] =
  "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM0123456789";

// The arguments from position first on, concatenated without separator.
std::string JoinFrom(std::vector<std::string> const& args, size_t first)
{
  // An index at or past the end gives an empty string. Joining without separator lets a match span
  // two inputs: a and b are searched as ab.
  std::string joined;
  for (size_t i = first; i < args.size(); ++i) {
    joined += args[i];
  }
  return joined;
}

// The C-locale white-space bytes; nothing at or above 128.
bool IsWhiteSpace(char c)
{
  // Compares bytes directly because isspace() depends on the locale and is undefined for a
  // negative char, which bytes from 128 up are where char is signed.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
    c == '\r';
}

std::string Quoted(std::string const& s)
{
  return "\"" + s + "\"";
}

// False, with the message, when the index text is not an integer within
// [low, high]; the message shows the text as given.
bool ReadIndex(const char* what, std::string const& text, long long low,
               long long high, long long& index, std::string& error)
{
  plsys::SystemTools::IntegerRead read =
    plsys::SystemTools::StringToInteger(text, low, high, index);
  if (read == plsys::SystemTools::IntegerOK) {
    return true;
  }
  // The two failures read differently: "abc" is not an integer, while 9 with a high of 5 is out of
  // range.
  error = std::string(what) + ": " +
    (read == plsys::SystemTools::IntegerNotANumber
       ? Quoted(text) + " is not an integer"
       : text + " is out of range 0 - " + std::to_string(high));
  return false;
}

// False, with the message, when the value of a RANDOM option is not an
// integer within [low, high].
bool ReadRandomOption(std::string const& option, std::string const& text,
                      long long low, long long high, long long& value,
                      std::string& error)
{
  plsys::SystemTools::IntegerRead read =
    plsys::SystemTools::StringToInteger(text, low, high, value);
  if (read == plsys::SystemTools::IntegerOK) {
    return true;
  }
  error = "RANDOM option " + option + " value " + Quoted(text) +
    (read == plsys::SystemTools::IntegerNotANumber ? " is not an integer."
                                              : " is out of range.");
  return false;
}

} // namespace

// ORDER SUBCOMMANDS: the first equal keyword wins.
const plStringCommand::SubCommandTable::Row plStringCommand::SubCommands[] = {
  { "REGEX", &plStringCommand::HandleRegexCommand },
  { "REPLACE", &plStringCommand::HandleReplaceCommand },
  { "TOLOWER", &plStringCommand::HandleToLowerCommand },
  { "TOUPPER", &plStringCommand::HandleToUpperCommand },
  { "COMPARE", &plStringCommand::HandleCompareCommand },
  { "ASCII", &plStringCommand::HandleAsciiCommand },
  { "CONFIGURE", &plStringCommand::HandleConfigureCommand },
  { "LENGTH", &plStringCommand::HandleLengthCommand },
  { "SUBSTRING", &plStringCommand::HandleSubstringCommand },
  { "STRIP", &plStringCommand::HandleStripCommand },
  { "RANDOM", &plStringCommand::HandleRandomCommand },
};

bool plStringCommand::IsA(const char* type)
{
  return (type && strcmp(type, "plStringCommand") == 0) ||
    plCommand::IsA(type);
}

bool plStringCommand::InitialPass(std::vector<std::string> const& args,
                                  plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("must be called with at least one argument.");
    return false;
  }
  return SubCommandTable::Dispatch(*this, SubCommands, args);
}

bool plStringCommand::HandleReplaceCommand(
  std::vector<std::string> const& args)
{
  // The size includes the sub-command word, so "four arguments" is a size of five: REPLACE, match,
  // replacement, output variable and one input.
  if (args.size() < 5) {
    this->SetError("sub-command REPLACE requires at least four arguments.");
    return false;
  }
  std::string input = JoinFrom(args, 4);
  // The match is plain text, not an expression: string(REPLACE ab x out a b) joins its inputs to
  // "ab" and stores "x".
  plsys::SystemTools::ReplaceString(input, args[1].c_str(), args[2].c_str());
  this->Makefile->AddDefinition(args[3].c_str(), input.c_str());
  return true;
}

bool plStringCommand::HandleToUpperCommand(
  std::vector<std::string> const& args)
{
  return this->HandleToUpperLowerCommand(args, true);
}

bool plStringCommand::HandleToLowerCommand(
  std::vector<std::string> const& args)
{
  return this->HandleToUpperLowerCommand(args, false);
}

bool plStringCommand::HandleToUpperLowerCommand(
  std::vector<std::string> const& args, bool toUpper)
{
  if (args.size() < 3) {
    this->SetError("no output variable specified");
    return false;
  }
  std::string output = toUpper ? plsys::SystemTools::UpperCase(args[1])
                               : plsys::SystemTools::LowerCase(args[1]);
  this->Makefile->AddDefinition(args[2].c_str(), output.c_str());
  return true;
}

bool plStringCommand::HandleCompareCommand(
  std::vector<std::string> const& args)
{
  if (args.size() < 2) {
    this->SetError("sub-command COMPARE requires a mode to be specified.");
    return false;
  }
  std::string const& mode = args[1];
  // The mode is checked before the count, so an unknown mode is named in the error even when
  // operands are missing too.
  if (mode != "EQUAL" && mode != "NOTEQUAL" && mode != "LESS" &&
      mode != "GREATER") {
    this->SetError("sub-command COMPARE does not recognize mode " + mode);
    return false;
  }
  if (args.size() < 5) {
    this->SetError("sub-command COMPARE, mode " + mode +
                   " needs at least 5 arguments total to command.");
    return false;
  }
  // std::string compares through char_traits, that is as unsigned bytes.
  int order = args[2].compare(args[3]);
  // The order is by text, not by number: "10" is LESS than "9", and "Z" is LESS than "a". A string
  // is less than any longer one that starts with it.
  bool holds = (mode == "EQUAL" && order == 0) ||
    (mode == "NOTEQUAL" && order != 0) || (mode == "LESS" && order < 0) ||
    (mode == "GREATER" && order > 0);
  this->Makefile->AddDefinition(args[4].c_str(), holds ? "1" : "0");
  return true;
}

bool plStringCommand::HandleAsciiCommand(std::vector<std::string> const& args)
{
  if (args.size() < 3) {
    this->SetError("No output variable specified");
    return false;
  }
  std::string output;
  // Stops one short because the last argument is the output variable: 65 66 out stores "AB" in
  // out.
  for (size_t i = 1; i + 1 < args.size(); ++i) {
    long long code = 0;
    // Code 0 is refused; the result is handed on through c_str(), where a zero byte would end it.
    if (plsys::SystemTools::StringToInteger(args[i], 1, 255, code) !=
        plsys::SystemTools::IntegerOK) {
      this->SetError("Character with code " + args[i] + " does not exist.");
      return false;
    }
    output += static_cast<char>(code);
  }
  this->Makefile->AddDefinition(args.back().c_str(), output.c_str());
  return true;
}

bool plStringCommand::HandleConfigureCommand(
  std::vector<std::string> const& args)
{
  if (args.size() < 2) {
    this->SetError("No input string specified.");
    return false;
  }
  if (args.size() < 3) {
    this->SetError("No output variable specified.");
    return false;
  }
  bool atOnly = false;
  bool escapeQuotes = false;
  // The options are all checked before the text is configured, so an unknown word leaves the
  // output variable alone. They may come in either order.
  for (size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "@ONLY") {
      atOnly = true;
    } else if (args[i] == "ESCAPE_QUOTES") {
      escapeQuotes = true;
    } else {
      this->SetError("Unrecognized argument " + Quoted(args[i]));
      return false;
    }
  }
  std::string output;
  this->Makefile->ConfigureString(args[1], output, atOnly, escapeQuotes);
  this->Makefile->AddDefinition(args[2].c_str(), output.c_str());
  return true;
}

bool plStringCommand::HandleLengthCommand(
  std::vector<std::string> const& args)
{
  if (args.size() != 3) {
    this->SetError("sub-command LENGTH requires two arguments.");
    return false;
  }
  // Counts bytes: a character that takes two bytes in UTF-8 counts as 2.
  std::string length = std::to_string(args[1].size());
  this->Makefile->AddDefinition(args[2].c_str(), length.c_str());
  return true;
}

bool plStringCommand::HandleSubstringCommand(
  std::vector<std::string> const& args)
{
  if (args.size() != 5) {
    this->SetError("sub-command SUBSTRING requires four arguments.");
    return false;
  }
  std::string const& text = args[1];
  long long size = static_cast<long long>(text.size());
  long long begin = 0;
  long long length = 0;
  std::string error;
  // The order matters: the second limit, size - begin, is computed only after the first call has
  // set begin, and || skips it when that call fails. For "hello" and begin 1 the length may be -1
  // to 4; a length of 3 gives "ell".
  if (!ReadIndex("begin index", args[2], 0, size, begin, error) ||
      !ReadIndex("end index", args[3], -1, size - begin, length, error)) {
    this->SetError(error);
    return false;
  }
  // begin may equal the size, which substr accepts and answers with an empty string.
  std::string output = length == -1 ? text.substr(begin)
                                    : text.substr(begin, length);
  this->Makefile->AddDefinition(args[4].c_str(), output.c_str());
  return true;
}

bool plStringCommand::HandleStripCommand(std::vector<std::string> const& args)
{
  if (args.size() != 3) {
    this->SetError("sub-command STRIP requires two arguments.");
    return false;
  }
  std::string const& text = args[1];
  size_t first = 0;
  // For "  a b " first stops at 2 and last at 5, giving "a b"; the inner space is kept.
  while (first < text.size() && IsWhiteSpace(text[first])) {
    ++first;
  }
  size_t last = text.size();
  // last > first keeps the two ends from crossing: for white space alone, first is already at the
  // size, this loop does not run and the result is empty.
  while (last > first && IsWhiteSpace(text[last - 1])) {
    --last;
  }
  std::string output = text.substr(first, last - first);
  this->Makefile->AddDefinition(args[2].c_str(), output.c_str());
  return true;
}

bool plStringCommand::HandleRandomCommand(
  std::vector<std::string> const& args)
{
  size_t n = args.size();
  // n counts RANDOM itself: 2 is the output variable alone, 4 adds one option with its value, 6
  // adds two. With 3 or 5 some option word would have no value.
  if (n < 2 || n == 3 || n == 5) {
    this->SetError("sub-command RANDOM requires at least one argument.");
    return false;
  }
  long long length = 5;
  std::string alphabet;
  // The clock matters only for the first seeding in the process, and only when RANDOM_SEED does
  // not replace it.
  unsigned int seed = static_cast<unsigned int>(time(nullptr));
  bool forceSeed = false;
  // The last argument is the output variable, so an option word needs two
  // arguments after it.
  for (size_t i = 1; n > 3 && i + 2 < n; ++i) {
    std::string error;
    long long value = 0;
    if (args[i] == "LENGTH") {
      // The low limit lets zero and negative lengths through to the check after the loop, which
      // refuses them with its own message. INT_MAX caps the other end.
      if (!ReadRandomOption(args[i], args[i + 1], LLONG_MIN, INT_MAX, length,
                            error)) {
        this->SetError(error);
        return false;
      }
      ++i;
    } else if (args[i] == "ALPHABET") {
      // The value is consumed with the option, so ALPHABET LENGTH draws from the letters of the
      // word LENGTH. A character repeated in the alphabet is drawn more often.
      alphabet = args[++i];
    } else if (args[i] == "RANDOM_SEED") {
      // A negative seed wraps to an unsigned one.
      if (!ReadRandomOption(args[i], args[i + 1], INT_MIN, UINT_MAX, value,
                            error)) {
        this->SetError(error);
        return false;
      }
      seed = static_cast<unsigned int>(value);
      forceSeed = true;
      ++i;
    }
  }
  if (alphabet.empty()) {
    alphabet = DefaultAlphabet;
  }
  if (length < 1) {
    this->SetError("sub-command RANDOM invoked with bad length.");
    return false;
  }
  // Reached only after all checks, so a refused call does not seed. Later calls go on with the
  // same sequence; seeding each of them from the clock would give calls within one second the same
  // string. A given RANDOM_SEED restarts the sequence, also for the unseeded calls after it.
  if (!RandomSeeded || forceSeed) {
    RandomSeeded = true;
    srand(seed);
  }
  double const size = static_cast<double>(alphabet.size());
  // One more than RAND_MAX keeps the quotient below 1, so the index stays below the size: with 62
  // characters even rand() == RAND_MAX gives 61. Working in double also keeps the product from
  // overflowing an int.
  double const divisor = static_cast<double>(RAND_MAX) + 1.0;
  std::string output;
  for (long long i = 0; i < length; ++i) {
    size_t index = static_cast<size_t>(rand() * size / divisor);
    output += alphabet[index];
  }
  this->Makefile->AddDefinition(args.back().c_str(), output.c_str());
  return true;
}

// Regular expressions -------------------------------------------------------

void plStringCommand::ClearMatches(plMakefile* mf)
{
  // Sets the variables to empty, so that a search without a match does not show the groups of an
  // earlier command.
  for (int i = 0; i < plsys::RegularExpression::NumberOfSubExpressions; ++i) {
    char name[32];
    snprintf(name, sizeof(name), "PLIMO_MATCH_%d", i);
    mf->AddDefinition(name, "");
    mf->MarkVariableAsUsed(name);
  }
}

void plStringCommand::StoreMatches(plMakefile* mf,
                                   plsys::RegularExpression& re)
{
  // Writes all indexes each time, so after the loops of MATCHALL and REPLACE the variables
  // describe the last match.
  for (int i = 0; i < plsys::RegularExpression::NumberOfSubExpressions; ++i) {
    char name[32];
    snprintf(name, sizeof(name), "PLIMO_MATCH_%d", i);
    std::string text = re.match_text(i);
    mf->AddDefinition(name, text.c_str());
    mf->MarkVariableAsUsed(name);
  }
}

bool plStringCommand::HandleRegexCommand(std::vector<std::string> const& args)
{
  if (args.size() < 2) {
    this->SetError("sub-command REGEX requires a mode to be specified.");
    return false;
  }
  std::string const& mode = args[1];
  // Both modes take the same words: REGEX, mode, expression, output variable, inputs. REPLACE has
  // one more, the replacement, before the output variable.
  if (mode == "MATCH" || mode == "MATCHALL") {
    if (args.size() < 5) {
      this->SetError("sub-command REGEX, mode " + mode +
                     " needs at least 5 arguments total to command.");
      return false;
    }
    return mode == "MATCH" ? this->RegexMatch(args)
                           : this->RegexMatchAll(args);
  }
  if (mode == "REPLACE") {
    if (args.size() < 6) {
      this->SetError("sub-command REGEX, mode REPLACE needs "
                     "at least 6 arguments total to command.");
      return false;
    }
    return this->RegexReplace(args);
  }
  this->SetError("sub-command REGEX does not recognize mode " + mode);
  return false;
}

bool plStringCommand::CheckNonEmptyMatch(const char* mode,
                                         std::string const& regex,
                                         plsys::RegularExpression& re)
{
  // Meaningful only right after a successful find. An empty match is refused because the loops of
  // MATCHALL and REPLACE advance by match_end, which would stay put: x* on "abc" would match
  // nothing at 0 in every round.
  if (re.match_end() != re.match_start()) {
    return true;
  }
  this->SetError(std::string("sub-command REGEX, mode ") + mode + " regex " +
                 Quoted(regex) + " matched an empty string.");
  return false;
}

bool plStringCommand::CheckNotTooDeep(const char* mode,
                                      std::string const& regex,
                                      plsys::RegularExpression& re,
                                      size_t length)
{
  // find() returns false both for no match and for a search given up; too_deep() tells them apart.
  // Without this check an abandoned search would pass for no match. length only fills the message.
  if (!re.too_deep()) {
    return true;
  }
  this->SetError(std::string("sub-command REGEX, mode ") + mode + " regex " +
                 Quoted(regex) + " needs too much backtracking on an input of " +
                 std::to_string(length) + " characters.");
  return false;
}

bool plStringCommand::RegexMatch(std::vector<std::string> const& args)
{
  std::string const& regex = args[2];
  std::string const& outvar = args[3];
  std::string input = JoinFrom(args, 4);

  // Cleared before compiling, so the variables are empty after a bad expression too.
  ClearMatches(this->Makefile);
  plsys::RegularExpression re;
  if (!re.compile(regex.c_str())) {
    this->SetError("sub-command REGEX, mode MATCH failed to compile regex " +
                   Quoted(regex) + ".");
    return false;
  }
  std::string output;
  // No match is no error: output stays empty and is stored.
  if (re.find(input.c_str())) {
    StoreMatches(this->Makefile, re);
    if (!this->CheckNonEmptyMatch("MATCH", regex, re)) {
      return false;
    }
    output = re.match_text(0);
  } else if (!this->CheckNotTooDeep("MATCH", regex, re, input.size())) {
    return false;
  }
  this->Makefile->AddDefinition(outvar.c_str(), output.c_str());
  return true;
}

bool plStringCommand::RegexMatchAll(std::vector<std::string> const& args)
{
  std::string const& regex = args[2];
  std::string const& outvar = args[3];
  std::string input = JoinFrom(args, 4);

  ClearMatches(this->Makefile);
  plsys::RegularExpression re;
  if (!re.compile(regex.c_str())) {
    this->SetError(
      "sub-command REGEX, mode MATCHALL failed to compile regex " +
      Quoted(regex) + ".");
    return false;
  }
  // Each search gets the rest of the input as a text of its own, so "^"
  // matches again where the previous match ended.
  std::string output;
  // base is where the rest starts in input. For [0-9]+ on "a1b22" the first match is "1" and base
  // becomes 2, then "22" is found in "b22" and base becomes 5; the result is "1;22".
  size_t base = 0;
  while (re.find(input.c_str() + base)) {
    StoreMatches(this->Makefile, re);
    if (!this->CheckNonEmptyMatch("MATCHALL", regex, re)) {
      return false;
    }
    // Empty matches were refused above, so an empty output means that this is the first match.
    if (!output.empty()) {
      output += ";";
    }
    output += re.match_text(0);
    base += re.match_end();
  }
  // Judges the find that ended the loop. When that search was given up, the matches collected
  // before it are not stored in the output variable.
  if (!this->CheckNotTooDeep("MATCHALL", regex, re, input.size() - base)) {
    return false;
  }
  this->Makefile->AddDefinition(outvar.c_str(), output.c_str());
  return true;
}

bool plStringCommand::ParseReplaceExpression(
  std::string const& replace, std::vector<RegexReplacement>& pieces)
{
  std::string::size_type p = 0;
  // Each round takes the literal text up to a backslash and then the two-character escape: x\1y
  // becomes "x", group 1, "y".
  while (p < replace.size()) {
    std::string::size_type slash = replace.find('\\', p);
    if (slash == std::string::npos) {
      pieces.push_back(RegexReplacement(replace.substr(p)));
      break;
    }
    if (slash > p) {
      pieces.push_back(RegexReplacement(replace.substr(p, slash - p)));
    }
    if (slash + 1 == replace.size()) {
      this->SetError("sub-command REGEX, mode REPLACE: "
                     "replace-expression ends in a backslash.");
      return false;
    }
    char c = replace[slash + 1];
    if (c >= '0' && c <= '9') {
      // Takes one digit only: \12 is group 1 followed by the text "2".
      pieces.push_back(RegexReplacement(c - '0'));
    } else if (c == 'n') {
      pieces.push_back(RegexReplacement(std::string("\n")));
    } else if (c == '\\') {
      pieces.push_back(RegexReplacement(std::string("\\")));
    } else {
      this->SetError("sub-command REGEX, mode REPLACE: Unknown escape " +
                     Quoted(replace.substr(slash, 2)) +
                     " in replace-expression.");
      return false;
    }
    p = slash + 2;
  }
  return true;
}

bool plStringCommand::RegexReplace(std::vector<std::string> const& args)
{
  std::string const& regex = args[2];
  std::string const& replace = args[3];
  std::string const& outvar = args[4];
  std::string input = JoinFrom(args, 5);

  // The replace expression is checked before the match variables change.
  std::vector<RegexReplacement> pieces;
  if (!this->ParseReplaceExpression(replace, pieces)) {
    return false;
  }
  ClearMatches(this->Makefile);
  plsys::RegularExpression re;
  if (!re.compile(regex.c_str())) {
    this->SetError("sub-command REGEX, mode REPLACE failed to compile regex " +
                   Quoted(regex) + ".");
    return false;
  }
  std::string output;
  size_t base = 0;
  // As in MATCHALL, "^" matches again at each new start: ^a replaced by x turns "aab" into "xxb".
  while (re.find(input.c_str() + base)) {
    StoreMatches(this->Makefile, re);
    // match_start counts from base, so it is also the length of the text to keep before the match.
    // For "-" replaced by "+" in "a-b-c", output is "a+" with base 2, then "a+b+" with base 4, and
    // the tail "c" follows after the loop.
    output.append(input, base, re.match_start());
    if (!this->CheckNonEmptyMatch("REPLACE", regex, re)) {
      return false;
    }
    for (RegexReplacement const& piece : pieces) {
      if (piece.MatchIndex < 0) {
        output += piece.Literal;
      } else if (re.match_start(piece.MatchIndex) != std::string::npos &&
                 re.match_end(piece.MatchIndex) != std::string::npos) {
        output += re.match_text(piece.MatchIndex);
      } else {
        // The group has no position in this match. The output variable is not written, even if
        // earlier matches were already replaced in output.
        this->SetError("sub-command REGEX, mode REPLACE: replace expression " +
                       Quoted(replace) +
                       " contains an out-of-range escape for regex " +
                       Quoted(regex) + ".");
        return false;
      }
    }
    base += re.match_end();
  }
  if (!this->CheckNotTooDeep("REPLACE", regex, re, input.size() - base)) {
    return false;
  }
  // Adds what follows the last match, which may be nothing; without a match base is still 0 and
  // the input is stored unchanged.
  output.append(input, base, std::string::npos);
  this->Makefile->AddDefinition(outvar.c_str(), output.c_str());
  return true;
}

const char* plStringCommand::GetFullDocumentation()
{
  // Backslashes are doubled for C++: \\1 here reads as \1 in the help, and four of them read as
  // two.
  return
    "  string(REGEX MATCH <regular_expression>\n"
    "         <output variable> <input> [<input>...])\n"
    "  string(REGEX MATCHALL <regular_expression>\n"
    "         <output variable> <input> [<input>...])\n"
    "  string(REGEX REPLACE <regular_expression>\n"
    "         <replace_expression> <output variable>\n"
    "         <input> [<input>...])\n"
    "  string(REPLACE <match_string>\n"
    "         <replace_string> <output variable>\n"
    "         <input> [<input>...])\n"
    "  string(COMPARE EQUAL <string1> <string2> <output variable>)\n"
    "  string(COMPARE NOTEQUAL <string1> <string2> <output variable>)\n"
    "  string(COMPARE LESS <string1> <string2> <output variable>)\n"
    "  string(COMPARE GREATER <string1> <string2> <output variable>)\n"
    "  string(ASCII <number> [<number> ...] <output variable>)\n"
    "  string(CONFIGURE <string1> <output variable>\n"
    "         [@ONLY] [ESCAPE_QUOTES])\n"
    "  string(TOUPPER <string1> <output variable>)\n"
    "  string(TOLOWER <string1> <output variable>)\n"
    "  string(LENGTH <string> <output variable>)\n"
    "  string(SUBSTRING <string> <begin> <length> <output variable>)\n"
    "  string(STRIP <string> <output variable>)\n"
    "  string(RANDOM [LENGTH <length>] [ALPHABET <alphabet>]\n"
    "         [RANDOM_SEED <seed>] <output variable>)\n"
    "The inputs of REGEX and REPLACE are concatenated without separator "
    "before the operation.\n"
    "REGEX MATCH matches the regular expression once and stores the match "
    "in the output variable.\n"
    "REGEX MATCHALL matches the regular expression as many times as "
    "possible and stores the matches as a list.\n"
    "REGEX REPLACE replaces every match with the replace expression, in "
    "which \\1 to \\9 refer to the parenthesized groups of the match, \\0 "
    "to the whole match, \\n to a newline and \\\\ to a backslash.\n"
    "After a match the variables PLIMO_MATCH_0 to PLIMO_MATCH_9 hold the "
    "whole match and its groups.\n"
    "REPLACE replaces every occurrence of the match string with the "
    "replace string.\n"
    "COMPARE stores 1 in the output variable when the relation between the "
    "two strings holds, else 0.\n"
    "ASCII turns the numbers into the bytes with those codes.\n"
    "CONFIGURE replaces variable references as configure_file does.\n"
    "TOUPPER and TOLOWER convert the case of the string.\n"
    "LENGTH stores the length of the string in bytes.\n"
    "SUBSTRING stores the part of the string from the begin index (counted "
    "from 0) of the given length; a length of -1 takes the rest.\n"
    "STRIP removes leading and trailing white space.\n"
    "RANDOM stores a random string of the given length (5 by default) "
    "drawn from the alphabet (letters and digits by default); the same "
    "seed gives the same string.\n"
    "The regular expressions know ^ (start of the input), $ (end of the "
    "input), . (any character), [ ] (any of the characters), [^ ] (any "
    "character but these), * (zero or more), + (one or more), ? (zero or "
    "one), | (either side) and ( ) (a group).";
}
