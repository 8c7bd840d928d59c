// string(): every sub-command, the regular-expression modes and the match
// variables.
#include "MakefileTestCommand.h"

#include "ostra/RegularExpression.h"
#include "Commands/plStringCommand.h"

#include <cstdio>
#include <set>

namespace {

// Run calls InitialPass directly on its own command object, which exposes the return value and the
// stored error text. ThroughTheInterpreter goes through RunScript instead and so depends on the
// registration in SetUp. Both ways leave their results as variables of this->MF, and the helpers
// below turn those into strings that can be compared.
class StringCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    // The base part runs first, because the next line already uses this->Plimo. The fixture keeps
    // no pointer to the new command and does not delete it.
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plStringCommand);
  }

  // Runs one call on a fresh command; Error holds the stored text after a
  // failure.
  bool Run(std::vector<std::string> const& args)
  {
    // With a new object for each call, no error text can carry over inside the command. What does
    // persist from call to call is the variables in MF and the state of rand().
    plStringCommand command;
    command.SetMakefile(this->MF);
    plExecutionStatus status;
    bool ok = command.InitialPass(args, status);
    // Success empties Error, so the text of an earlier failing case cannot turn up in a later
    // check.
    this->Error = ok ? "" : command.GetError();
    return ok;
  }

  std::string Var(const char* name) const
  {
    // A variable without a definition gets a text of its own, so that it differs from one set to
    // the empty string. Building a std::string from a null pointer would be undefined behaviour.
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "(undefined)";
  }

  // The ten match variables joined with "|".
  std::string Matches() const
  {
    std::string all;
    // The separator goes in front of all values but the first, so ten empty variables give nine
    // bars. An undefined one would show up as "(undefined)" between them.
    for (int i = 0; i < 10; ++i) {
      char name[32];
      // A name such as PLIMO_MATCH_9 takes 13 characters and the terminator, which fits the
      // buffer.
      snprintf(name, sizeof(name), "PLIMO_MATCH_%d", i);
      all += (i ? "|" : "") + this->Var(name);
    }
    return all;
  }

  // Gives the ten variables one common value, so that a test can tell untouched ones (still that
  // value) from cleared ones (empty).
  void SetMatches(const char* value)
  {
    for (int i = 0; i < 10; ++i) {
      char name[32];
      snprintf(name, sizeof(name), "PLIMO_MATCH_%d", i);
      this->MF->AddDefinition(name, value);
    }
  }

  std::string Error;
};

struct ResultCase
{
  // The sub-command comes first; the command name "string" itself is not part of the list.
  std::vector<std::string> Args;
  const char* Expected; // the value of OUT afterwards
};

struct ErrorCase
{
  std::vector<std::string> Args;
  const char* Error; // after "string "
};

TEST_F(StringCommandTest, ClassAndNames)
{
  plStringCommand c;
  EXPECT_STREQ(c.GetName(), "string");
  EXPECT_STREQ(c.GetNameOfClass(), "plStringCommand");
  EXPECT_TRUE(c.IsA("plStringCommand"));
  EXPECT_TRUE(c.IsA("plCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  // IsA follows the inheritance chain: the two base classes above are accepted, another command
  // class is not.
  EXPECT_FALSE(c.IsA("plListCommand"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_FALSE(c.HasFinalPass());
  EXPECT_STREQ(c.GetTerseDocumentation(), "String operations.");
  // The caller owns what Clone returns; the unique_ptr deletes it.
  std::unique_ptr<plCommand> clone(c.Clone());
  EXPECT_STREQ(clone->GetNameOfClass(), "plStringCommand");
}

// Text is handled as bytes. LENGTH counts "\xc3\xa9t\xc3\xa9" as 2 + 1 + 2 = 5, TOUPPER changes
// only the t in it, and COMPARE ranks "\xe9" above "a", which holds for unsigned bytes but not for
// signed ones. STRIP does not treat "\xa0" as a space.
TEST_F(StringCommandTest, PlainSubCommands)
{
  // REPLACE joins the inputs after the output variable with nothing between them, then scans once
  // from left to right: replacing aa by b in "aaa" uses up the first two letters and leaves the
  // third, "ba". Inserted text is not scanned again, or replacing a by aa would not end. SUBSTRING
  // takes a begin and a count. A count of -1 means up to the end, and a begin equal to the length,
  // 5 for "hello", is allowed and gives an empty result.
  ResultCase const cases[] = {
    { { "REPLACE", ";", ",", "OUT", "a", "b", "c" }, "abc" },
    { { "REPLACE", ";", ",", "OUT", "a;b;c" }, "a,b,c" },
    { { "REPLACE", "", "x", "OUT", "abc" }, "abc" },
    { { "REPLACE", "aa", "b", "OUT", "aaa" }, "ba" },
    { { "REPLACE", "a", "aa", "OUT", "aba" }, "aabaa" },
    { { "TOUPPER", "Mixed case 1", "OUT", "ignored" }, "MIXED CASE 1" },
    { { "TOUPPER", "\xc3\xa9t\xc3\xa9", "OUT" }, "\xc3\xa9T\xc3\xa9" },
    { { "TOLOWER", "MiXeD", "OUT" }, "mixed" },
    { { "COMPARE", "LESS", "B", "a", "OUT" }, "1" },
    { { "COMPARE", "LESS", "a", "B", "OUT" }, "0" },
    { { "COMPARE", "LESS", "a", "\xe9", "OUT" }, "1" },
    { { "COMPARE", "GREATER", "ab", "a", "OUT" }, "1" },
    { { "COMPARE", "GREATER", "a", "a", "OUT", "extra" }, "0" },
    { { "COMPARE", "EQUAL", "a", "a", "OUT" }, "1" },
    { { "COMPARE", "NOTEQUAL", "a", "a", "OUT" }, "0" },
    { { "COMPARE", "NOTEQUAL", "a", "b", "OUT" }, "1" },
    { { "ASCII", "72", "105", "OUT" }, "Hi" },
    { { "ASCII", "+255", "OUT" }, "\xff" },
    { { "LENGTH", "", "OUT" }, "0" },
    { { "LENGTH", "\xc3\xa9t\xc3\xa9", "OUT" }, "5" },
    { { "SUBSTRING", "hello", "1", "3", "OUT" }, "ell" },
    { { "SUBSTRING", "hello", "2", "-1", "OUT" }, "llo" },
    { { "SUBSTRING", "hello", "5", "-1", "OUT" }, "" },
    { { "SUBSTRING", "hello", "5", "0", "OUT" }, "" },
    { { "SUBSTRING", "hello", "-0", "+2", "OUT" }, "he" },
    { { "SUBSTRING", "hello", "0", "5", "OUT" }, "hello" },
    { { "STRIP", " \t\na b\r\v\f", "OUT" }, "a b" },
    { { "STRIP", " \t\n", "OUT" }, "" },
    { { "STRIP", "", "OUT" }, "" },
    { { "STRIP", "\xa0x\xa0", "OUT" }, "\xa0x\xa0" },
  };
  for (ResultCase const& c : cases) {
    // Several rows expect an empty result. The marker makes a call that succeeds without writing
    // OUT fail those rows too.
    this->MF->AddDefinition("OUT", "(not written)");
    EXPECT_TRUE(this->Run(c.Args)) << c.Args[0] << " " << this->Error;
    EXPECT_EQ(this->Var("OUT"), c.Expected) << c.Args[0] << " " << c.Args[1];
  }
}

// After a match the search starts anew on the remaining text, so ^ holds again there and "^a" is
// found three times in "aaa". MATCHALL joins its matches with ";" and does not escape one inside a
// match: "[a-z;]+" on "ab;c1d" finds "ab;c" and "d" and gives "ab;c;d". Finding nothing is a
// success with an empty result.
TEST_F(StringCommandTest, RegexModes)
{
  // In a replace expression a backslash and n make a line break, two backslashes make one, and a
  // digit inserts that group. An empty group is fine as long as the whole match is not empty:
  // "(x*)b" with "[\1]" on "abxbc" finds b with an empty group, then xb with x, which gives
  // "a[][x]c".
  ResultCase const cases[] = {
    { { "REGEX", "MATCH", "[0-9]+", "OUT", "ab12cd34" }, "12" },
    { { "REGEX", "MATCH", "[0-9]+", "OUT", "abcd" }, "" },
    { { "REGEX", "MATCH", "bc", "OUT", "ab", "cd" }, "bc" },
    { { "REGEX", "MATCHALL", "[0-9]+", "OUT", "a1b22c333" }, "1;22;333" },
    { { "REGEX", "MATCHALL", "^a", "OUT", "aaa" }, "a;a;a" },
    { { "REGEX", "MATCHALL", "[a-z;]+", "OUT", "ab;c1d" }, "ab;c;d" },
    { { "REGEX", "MATCHALL", "x", "OUT", "abc" }, "" },
    { { "REGEX", "REPLACE", "^a", "b", "OUT", "aaa" }, "bbb" },
    { { "REGEX", "REPLACE", "([a-z]+)=([0-9]+)", "\\2:\\1", "OUT", "x=1 y=2" },
      "1:x 2:y" },
    { { "REGEX", "REPLACE", "a", "\\n", "OUT", "bab" }, "b\nb" },
    { { "REGEX", "REPLACE", "a", "<\\\\\\0>", "OUT", "bab" }, "b<\\a>b" },
    { { "REGEX", "REPLACE", "z", "y", "OUT", "abc" }, "abc" },
    { { "REGEX", "REPLACE", "b", "", "OUT", "a", "bc" }, "ac" },
    { { "REGEX", "REPLACE", "(x*)b", "[\\1]", "OUT", "abxbc" }, "a[][x]c" },
  };
  for (ResultCase const& c : cases) {
    this->MF->AddDefinition("OUT", "(not written)");
    EXPECT_TRUE(this->Run(c.Args)) << c.Args[2] << " " << this->Error;
    EXPECT_EQ(this->Var("OUT"), c.Expected) << c.Args[1] << " " << c.Args[2];
  }
}

// Rows that break two rules at once fix the order of the checks. REGEX with the mode "match" and
// nothing after it reports the mode, not the number of arguments. The regex "(a" with a
// replacement ending in a backslash reports the backslash, so the replace expression is parsed
// before the regex is compiled.
TEST_F(StringCommandTest, Errors)
{
  // 4294967361 is 2^32 + 65, which cut to 32 bits would pass as the code of A. The limit for
  // SUBSTRING's second number is what remains after the begin, 5 - 1 = 4 for "hello" from 1. The
  // two out-of-range rows of RANDOM lie one past either end of a 32-bit int. On "bba" the regex
  // "b*" first matches "bb" and then fails on the empty match before a, so an earlier good match
  // does not save the call.
  ErrorCase const cases[] = {
    { {}, "must be called with at least one argument." },
    { { "length", "abc", "OUT" }, "does not recognize sub-command length" },
    { { "REPLACE", "a", "b", "OUT" },
      "sub-command REPLACE requires at least four arguments." },
    { { "TOUPPER", "a" }, "no output variable specified" },
    { { "TOLOWER" }, "no output variable specified" },
    { { "COMPARE" }, "sub-command COMPARE requires a mode to be specified." },
    { { "COMPARE", "FOO" }, "sub-command COMPARE does not recognize mode FOO" },
    { { "COMPARE", "equal", "a", "a", "OUT" },
      "sub-command COMPARE does not recognize mode equal" },
    { { "COMPARE", "LESS", "a", "b" },
      "sub-command COMPARE, mode LESS needs at least 5 arguments total to "
      "command." },
    { { "ASCII", "65" }, "No output variable specified" },
    { { "ASCII", "65", "0", "OUT" }, "Character with code 0 does not exist." },
    { { "ASCII", "256", "OUT" }, "Character with code 256 does not exist." },
    { { "ASCII", "x", "OUT" }, "Character with code x does not exist." },
    { { "ASCII", "-1", "OUT" }, "Character with code -1 does not exist." },
    { { "ASCII", "65x", "OUT" }, "Character with code 65x does not exist." },
    { { "ASCII", " 65", "OUT" }, "Character with code  65 does not exist." },
    { { "ASCII", "4294967361", "OUT" },
      "Character with code 4294967361 does not exist." },
    { { "CONFIGURE" }, "No input string specified." },
    { { "CONFIGURE", "in" }, "No output variable specified." },
    { { "CONFIGURE", "in", "OUT", "@ONLY", "FOO" },
      "Unrecognized argument \"FOO\"" },
    { { "CONFIGURE", "in", "OUT", "@only" },
      "Unrecognized argument \"@only\"" },
    { { "LENGTH", "a" }, "sub-command LENGTH requires two arguments." },
    { { "LENGTH", "a", "OUT", "x" },
      "sub-command LENGTH requires two arguments." },
    { { "SUBSTRING", "hello", "1", "OUT" },
      "sub-command SUBSTRING requires four arguments." },
    { { "SUBSTRING", "hello", "6", "0", "OUT" },
      "begin index: 6 is out of range 0 - 5" },
    { { "SUBSTRING", "hello", "-1", "0", "OUT" },
      "begin index: -1 is out of range 0 - 5" },
    { { "SUBSTRING", "hello", "1", "5", "OUT" },
      "end index: 5 is out of range 0 - 4" },
    { { "SUBSTRING", "hello", "0", "-2", "OUT" },
      "end index: -2 is out of range 0 - 5" },
    { { "SUBSTRING", "abc", "0", "99999999999", "OUT" },
      "end index: 99999999999 is out of range 0 - 3" },
    { { "SUBSTRING", "abc", "x", "0", "OUT" },
      "begin index: \"x\" is not an integer" },
    { { "SUBSTRING", "abc", "1", " 1", "OUT" },
      "end index: \" 1\" is not an integer" },
    { { "STRIP", "a" }, "sub-command STRIP requires two arguments." },
    { { "RANDOM" }, "sub-command RANDOM requires at least one argument." },
    { { "RANDOM", "LENGTH", "OUT" },
      "sub-command RANDOM requires at least one argument." },
    { { "RANDOM", "LENGTH", "3", "ALPHABET", "OUT" },
      "sub-command RANDOM requires at least one argument." },
    { { "RANDOM", "LENGTH", "0", "OUT" },
      "sub-command RANDOM invoked with bad length." },
    { { "RANDOM", "LENGTH", "-3", "OUT" },
      "sub-command RANDOM invoked with bad length." },
    { { "RANDOM", "LENGTH", "3x", "OUT" },
      "RANDOM option LENGTH value \"3x\" is not an integer." },
    { { "RANDOM", "LENGTH", "2147483648", "OUT" },
      "RANDOM option LENGTH value \"2147483648\" is out of range." },
    { { "RANDOM", "RANDOM_SEED", "-2147483649", "OUT" },
      "RANDOM option RANDOM_SEED value \"-2147483649\" is out of range." },
    { { "REGEX" }, "sub-command REGEX requires a mode to be specified." },
    { { "REGEX", "match", "a", "OUT", "a" },
      "sub-command REGEX does not recognize mode match" },
    { { "REGEX", "match" }, "sub-command REGEX does not recognize mode match" },
    { { "REGEX", "MATCH", "a", "OUT" },
      "sub-command REGEX, mode MATCH needs at least 5 arguments total to "
      "command." },
    { { "REGEX", "MATCHALL", "a", "OUT" },
      "sub-command REGEX, mode MATCHALL needs at least 5 arguments total to "
      "command." },
    { { "REGEX", "REPLACE", "a", "b", "OUT" },
      "sub-command REGEX, mode REPLACE needs at least 6 arguments total to "
      "command." },
    { { "REGEX", "MATCH", "x*", "OUT", "abc" },
      "sub-command REGEX, mode MATCH regex \"x*\" matched an empty string." },
    { { "REGEX", "MATCH", "", "OUT", "abc" },
      "sub-command REGEX, mode MATCH regex \"\" matched an empty string." },
    { { "REGEX", "MATCHALL", "b*", "OUT", "bba" },
      "sub-command REGEX, mode MATCHALL regex \"b*\" matched an empty "
      "string." },
    { { "REGEX", "REPLACE", "b*", "x", "OUT", "abc" },
      "sub-command REGEX, mode REPLACE regex \"b*\" matched an empty "
      "string." },
    { { "REGEX", "MATCH", "(a", "OUT", "a" },
      "sub-command REGEX, mode MATCH failed to compile regex \"(a\"." },
    { { "REGEX", "MATCHALL", "(a", "OUT", "a" },
      "sub-command REGEX, mode MATCHALL failed to compile regex \"(a\"." },
    { { "REGEX", "REPLACE", "(a", "b", "OUT", "a" },
      "sub-command REGEX, mode REPLACE failed to compile regex \"(a\"." },
    { { "REGEX", "REPLACE", "(a", "x\\", "OUT", "a" },
      "sub-command REGEX, mode REPLACE: replace-expression ends in a "
      "backslash." },
    { { "REGEX", "REPLACE", "a", "\\t", "OUT", "a" },
      "sub-command REGEX, mode REPLACE: Unknown escape \"\\t\" in "
      "replace-expression." },
    { { "REGEX", "REPLACE", "(a)|(b)", "\\2", "OUT", "a" },
      "sub-command REGEX, mode REPLACE: replace expression \"\\2\" contains "
      "an out-of-range escape for regex \"(a)|(b)\"." },
    { { "REGEX", "REPLACE", "a", "-\\1", "OUT", "a" },
      "sub-command REGEX, mode REPLACE: replace expression \"-\\1\" contains "
      "an out-of-range escape for regex \"a\"." },
  };
  for (ErrorCase const& c : cases) {
    // A failing call must leave OUT alone, even when matches were found before the error arose.
    this->MF->AddDefinition("OUT", "kept");
    // The message prints c.Error and not an argument, because the first row has no arguments.
    EXPECT_FALSE(this->Run(c.Args)) << c.Error;
    EXPECT_EQ(this->Error, std::string("string ") + c.Error);
    EXPECT_EQ(this->Var("OUT"), "kept") << c.Error;
  }
  // The failures above only store their text in the command object; the static flag is still clear
  // after all of them.
  EXPECT_FALSE(plSystemTools::s_FatalErrorOccured);
}

// A search that finds nothing and a regex that does not compile both leave ten empty values, so
// the variables are cleared before compiling. The checks of mode, argument count and replace
// expression come earlier still and leave "old" in place.
TEST_F(StringCommandTest, MatchVariables)
{
  struct Case
  {
    std::vector<std::string> Args;
    bool Ok;
    const char* Matches; // PLIMO_MATCH_0 ... 9 joined with "|"
  };
  // The variables describe the last match: of the three numbers in "a1b22c333", 333 and its first
  // digit remain. Groups of an earlier match do not linger: "a(b)?" on "abaX" finds ab, then a,
  // and group 1 ends up empty. With \2 as replacement, "(a)|(b)" on "ba" handles b, then fails at
  // a, where group 2 took no part, and leaves a in variables 0 and 1.
  Case const cases[] = {
    { { "REGEX", "MATCH", "[0-9]+", "OUT", "ab12cd34" }, true,
      "12|||||||||" },
    { { "REGEX", "MATCH", "(a)(x)?", "OUT", "abc" }, true, "a|a||||||||" },
    { { "REGEX", "MATCH", "z", "OUT", "abc" }, true, "|||||||||" },
    { { "REGEX", "MATCHALL", "([0-9])[0-9]*", "OUT", "a1b22c333" }, true,
      "333|3||||||||" },
    { { "REGEX", "REPLACE", "z", "y", "OUT", "abc" }, true, "|||||||||" },
    { { "REGEX", "REPLACE", "(b)", "\\1", "OUT", "abcb" }, true,
      "b|b||||||||" },
    // Compile errors leave them empty.
    { { "REGEX", "MATCH", "(a", "OUT", "a" }, false, "|||||||||" },
    // An empty match or a bad group keeps the match where it arose.
    { { "REGEX", "MATCHALL", "a(b)?", "OUT", "abaX" }, true, "a|||||||||" },
    { { "REGEX", "MATCHALL", "(a)b*", "OUT", "abx" }, true, "ab|a||||||||" },
    { { "REGEX", "REPLACE", "(a)|(b)", "\\2", "OUT", "ba" }, false,
      "a|a||||||||" },
    // Errors before the search leave them untouched.
    { { "REGEX", "REPLACE", "(a", "x\\", "OUT", "a" }, false,
      "old|old|old|old|old|old|old|old|old|old" },
    { { "REGEX", "REPLACE", "a", "\\q", "OUT", "a" }, false,
      "old|old|old|old|old|old|old|old|old|old" },
    { { "REGEX", "MATCH", "a", "OUT" }, false,
      "old|old|old|old|old|old|old|old|old|old" },
    { { "REGEX", "FIND", "a", "OUT", "a" }, false,
      "old|old|old|old|old|old|old|old|old|old" },
  };
  for (Case const& c : cases) {
    // Set again for each row, since the row before may have changed the values.
    this->SetMatches("old");
    EXPECT_EQ(this->Run(c.Args), c.Ok) << c.Args[2] << " " << this->Error;
    EXPECT_EQ(this->Matches(), c.Matches) << c.Args[2];
  }
}

TEST_F(StringCommandTest, SharedMatchHelpers)
{
  // Both helpers are static and take the makefile, so they work without a command object. Clearing
  // sets the variables to empty; had it removed them, Matches would show "(undefined)".
  this->SetMatches("old");
  plStringCommand::ClearMatches(this->MF);
  EXPECT_EQ(this->Matches(), "|||||||||");
  EXPECT_TRUE(this->MF->VariableUsed("PLIMO_MATCH_9"));

  plsys::RegularExpression re;
  ASSERT_TRUE(re.compile("(x)(y)?(z)"));
  // StoreMatches reads what find left in re, so a failed search must end the test here.
  ASSERT_TRUE(re.find("axzb"));
  plStringCommand::StoreMatches(this->MF, re);
  // Group 2 took no part in the match but keeps its place, so z is still number 3.
  EXPECT_EQ(this->Matches(), "xz|x||z||||||");
}

TEST_F(StringCommandTest, Configure)
{
  // The value holds a double quote so that the ESCAPE_QUOTES rows have something to escape.
  this->MF->AddDefinition("V", "a\"b");
  // An undefined name expands to nothing in ${NONE} and turns #plimodefine into a commented
  // #undef. @ONLY leaves ${V} as written. The options can be combined and repeated, and no line
  // break is added at the end.
  ResultCase const cases[] = {
    { { "CONFIGURE", "@V@ ${V} ${NONE}", "OUT" }, "a\"b a\"b " },
    { { "CONFIGURE", "@V@ ${V}", "OUT", "@ONLY" }, "a\"b ${V}" },
    { { "CONFIGURE", "@V@ ${V}", "OUT", "ESCAPE_QUOTES" }, "a\\\"b a\\\"b" },
    { { "CONFIGURE", "@V@ ${V}", "OUT", "ESCAPE_QUOTES", "@ONLY", "@ONLY" },
      "a\\\"b ${V}" },
    { { "CONFIGURE", "#plimodefine V\n#plimodefine NONE", "OUT" },
      "#define V\n/* #undef NONE */" },
    { { "CONFIGURE", "plain", "OUT" }, "plain" },
  };
  for (ResultCase const& c : cases) {
    this->MF->AddDefinition("OUT", "(not written)");
    EXPECT_TRUE(this->Run(c.Args)) << c.Args[1] << " " << this->Error;
    EXPECT_EQ(this->Var("OUT"), c.Expected) << c.Args[1];
  }
}

TEST_F(StringCommandTest, Random)
{
  ASSERT_TRUE(this->Run({ "RANDOM", "OUT" }));
  std::string text = this->Var("OUT");
  // Without options the result has five characters, drawn from the 62 letters and digits below.
  ASSERT_EQ(text.size(), 5u);
  std::string const alphabet =
    "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM0123456789";
  EXPECT_EQ(text.find_first_not_of(alphabet), std::string::npos) << text;

  // An alphabet of one letter makes the random result predictable.
  ASSERT_TRUE(this->Run({ "RANDOM", "ALPHABET", "x", "LENGTH", "4", "OUT" }));
  EXPECT_EQ(this->Var("OUT"), "xxxx");

  // An empty alphabet means the default one; unknown words are skipped and
  // the word before the output variable is never an option.
  ASSERT_TRUE(this->Run(
    { "RANDOM", "ALPHABET", "", "FOO", "LENGTH", "30", "LENGTH", "OUT" }));
  text = this->Var("OUT");
  // Thirty characters show that FOO was skipped alone, without swallowing the LENGTH behind it,
  // and that the last LENGTH did not read OUT as its number.
  EXPECT_EQ(text.size(), 30u);
  EXPECT_EQ(text.find_first_not_of(alphabet), std::string::npos) << text;

  ASSERT_TRUE(this->Run({ "RANDOM", "LENGTH", "2", "LENGTH", "7", "OUT" }));
  // When an option is repeated, its last value counts.
  EXPECT_EQ(this->Var("OUT").size(), 7u);
}

TEST_F(StringCommandTest, RandomSeedRepeats)
{
  std::vector<std::string> const seeded = { "RANDOM", "RANDOM_SEED", "42",
                                            "LENGTH", "12", "OUT" };
  ASSERT_TRUE(this->Run(seeded));
  std::string first = this->Var("OUT");
  // This call must follow the seeded one directly. Each Run uses a new command object, so the
  // position in the sequence lives outside it, in rand(), and another rand() call in between would
  // shift the text.
  ASSERT_TRUE(this->Run({ "RANDOM", "LENGTH", "12", "OUT" }));
  std::string next = this->Var("OUT");

  // Reseeding restarts the sequence; an unseeded call continues it.
  ASSERT_TRUE(this->Run(seeded));
  EXPECT_EQ(this->Var("OUT"), first);
  ASSERT_TRUE(this->Run({ "RANDOM", "LENGTH", "12", "OUT" }));
  EXPECT_EQ(this->Var("OUT"), next);

  // The index is the value scaled into the alphabet.
  srand(42);
  std::string const ab = "abc";
  std::string expected;
  for (int i = 0; i < 12; ++i) {
    // Dividing by RAND_MAX + 1.0 gives a value from 0 up to, but not including, 1, so times 3 the
    // index is 0, 1 or 2. The sum is made in double because RAND_MAX + 1 can overflow an int.
    expected += ab[static_cast<size_t>(rand() * 3.0 / (RAND_MAX + 1.0))];
  }
  ASSERT_TRUE(this->Run(
    { "RANDOM", "ALPHABET", "abc", "RANDOM_SEED", "42", "LENGTH", "12", "OUT" }));
  // Equal only if the command draws one number for each character, in order, right after seeding.
  EXPECT_EQ(this->Var("OUT"), expected);
}

TEST_F(StringCommandTest, ThroughTheInterpreter)
{
  // Unquoted, ${L} splits into three arguments, which REPLACE joins again without separators.
  // Quoted, it stays one argument whose semicolons become commas.
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "set(L \"a;b;c\")\n"
                              "string(REPLACE \";\" \",\" A ${L})\n"
                              "string(REPLACE \";\" \",\" B \"${L}\")\n"
                              "string(TOUPPER ${L} C)\n"));
  EXPECT_EQ(this->Var("A"), "abc");
  EXPECT_EQ(this->Var("B"), "a,b,c");
  // The list gives three arguments: the input a, the output variable b.
  EXPECT_EQ(this->Var("b"), "A");
  // C arrived as a fourth argument after the sub-command, which TOUPPER ignores.
  EXPECT_EQ(this->Var("C"), "(undefined)");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  this->MF->AddDefinition("N", "kept");
  this->RunScript("t.plimo", "string(length abc N)\n");
  // Ends the test unless there is exactly one message, since the next check reads Messages[0].
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (string):\n"
            "  string does not recognize sub-command length\n\n");
  EXPECT_EQ(this->Var("N"), "kept");
}

} // namespace
