// Condition evaluation (plIfCommand::IsTrue) and the if block.
#include "CommandsTest.h"

#include "Commands/plIfCommand.h"

#include <sstream>

namespace {

// Eval calls plIfCommand::IsTrue directly, without a script; the block tests further down run
// whole scripts instead. Error and Kind hold the outcome of the latest Eval, so they have to be
// read before the next one.
class IfCommandTest : public CommandsTest
{
protected:
  // Evaluates the words of a condition written with blanks between them.
  bool Eval(std::string const& words)
  {
    std::vector<std::string> args;
    std::istringstream in(words);
    // Splitting at white space means that parentheses need blanks around them to become words of
    // their own, and that a path put into a condition must not contain a blank.
    for (std::string w; in >> w;) {
      args.push_back(w);
    }
    // Kind is reset for each call, so a FATAL_ERROR left by an earlier condition cannot satisfy a
    // later check. Error is not reset here: a case that expects no error after a failing one also
    // shows that IsTrue clears it.
    this->Kind = plimo::LOG;
    return plIfCommand::IsTrue(args, this->Error, this->MF, this->Kind);
  }

  std::string Error;
  plimo::MessageType Kind = plimo::LOG;
};

struct Condition
{
  std::string Words;
  bool Value;
  const char* Error; // empty: none
};

TEST_F(IfCommandTest, EvaluatesConditions)
{
  std::string dir = this->Dir;
  // Only f is created. The name g stays missing, for the EXISTS case and for IS_NEWER_THAN, which
  // is expected to be true when the second file does not exist and also when both files are the
  // same.
  this->Write("f", "x");
  this->MF->AddDefinition("V_ON", "ON");
  this->MF->AddDefinition("V_OFF", "OFF");
  this->MF->AddDefinition("V_NUM", "10");
  // V_NAME holds the name of another variable to show that an operand is dereferenced once: V_NAME
  // STREQUAL V_ON compares "V_ON" with "ON" and is false.
  this->MF->AddDefinition("V_NAME", "V_ON");
  const char* unknown = "Unknown arguments specified";
  const char* paren = "mismatched parenthesis in condition";
  // Some values follow from less obvious rules. 1 OR 0 AND 0 is read as ( 1 OR 0 ) AND 0, hence
  // false. A lone NOT or a lone lower-case and is false without an error. LESS reads a leading
  // number, so 2abc counts as 2, but abc is no number and the test is false. Version comparison
  // fills missing parts with 0 and ignores a fifth part.
  std::vector<Condition> cases = {
    { "", false, "" },
    { "( )", false, "" },
    { "(", false, paren },
    { "( a", false, paren },
    { "( ( 1 )", false, paren },
    { "( a ) )", false, unknown },
    { ")", false, "" },
    { "a b", false, unknown },
    // Constants, numbers and variables alone.
    { "1", true, "" },
    { "0", false, "" },
    { "yes", true, "" },
    { "Off", false, "" },
    { "x-NOTFOUND", false, "" },
    { "2", true, "" },
    { "-0.0", false, "" },
    { "1e3", true, "" },
    { "V_ON", true, "" },
    { "V_OFF", false, "" },
    { "UNSET_VAR", false, "" },
    // NOT, AND and OR: left to right, NOT before AND and OR.
    { "NOT 0", true, "" },
    { "NOT V_ON", false, "" },
    { "NOT", false, "" },
    { "NOT NOT 1", false, unknown },
    { "1 OR 0 AND 0", false, "" },
    { "0 AND 0 OR 1", true, "" },
    { "NOT 0 AND 0", false, "" },
    { "NOT 1 OR 1", true, "" },
    { "a AND", false, unknown },
    { "AND b", false, unknown },
    { "and", false, "" },
    { "( 1 OR 0 ) AND ( 0 OR ( 1 ) )", true, "" },
    { "NOT ( 0 OR 0 )", true, "" },
    // One-operand tests bind tighter than NOT and AND.
    { "EXISTS " + dir + "/f AND NOT EXISTS " + dir + "/g", true, "" },
    { "IS_DIRECTORY " + dir, true, "" },
    { "IS_DIRECTORY " + dir + "/f", false, "" },
    { "IS_SYMLINK " + dir + "/f", false, "" },
    { "IS_ABSOLUTE /x", true, "" },
    { "IS_ABSOLUTE x/y", false, "" },
    { "COMMAND IF", true, "" },
    { "COMMAND no_such_command", false, "" },
    { "POLICY PLP0012", true, "" },
    { "POLICY plp0012", false, "" },
    { "TARGET no_such_target", false, "" },
    { "DEFINED V_OFF", true, "" },
    { "DEFINED UNSET_VAR", false, "" },
    { "DEFINED ENV{PLIMO_IF_TEST_EMPTY}", true, "" },
    { "DEFINED ENV{PLIMO_IF_TEST_UNSET}", false, "" },
    { "DEFINED ENV{", false, "" },
    // Comparisons dereference both operands.
    { "1 EQUAL 1.0", true, "" },
    { "abc LESS 5", false, "" },
    { "2abc LESS 5", true, "" },
    { "V_NUM GREATER 9", true, "" },
    { "B STRLESS a", true, "" },
    { "abc STREQUAL abc", true, "" },
    { "ab STRGREATER abc", false, "" },
    { "V_NAME STREQUAL V_ON", false, "" },
    { "1.2 VERSION_LESS 1.10", true, "" },
    { "1.2 VERSION_EQUAL 1.2.0.0", true, "" },
    { "1.2.3.4.5 VERSION_EQUAL 1.2.3.4", true, "" },
    { "2 VERSION_GREATER 1.9.9", true, "" },
    { "MATCHES x", false, "" },
    { "x MATCHES", false, unknown },
    { "V_NAME MATCHES ^V_", true, "" },
    { dir + "/f IS_NEWER_THAN " + dir + "/g", true, "" },
    { dir + "/f IS_NEWER_THAN " + dir + "/f", true, "" },
    // An error inside a group is kept and stops the evaluation.
    { "( a b ) OR 1", false, unknown },
    { "( ( ) OR 1", false, paren },
  };
  setenv("PLIMO_IF_TEST_EMPTY", "", 1);
  // An inherited variable of this name would turn the DEFINED case around.
  unsetenv("PLIMO_IF_TEST_UNSET");
  for (Condition const& c : cases) {
    SCOPED_TRACE(c.Words);
    EXPECT_EQ(this->Eval(c.Words), c.Value);
    EXPECT_EQ(this->Error, c.Error);
    if (*c.Error) {
      EXPECT_EQ(this->Kind, plimo::FATAL_ERROR);
    }
  }
  unsetenv("PLIMO_IF_TEST_EMPTY");
  // IsTrue hands its errors back through its arguments, so nothing may have reached the message
  // list.
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(IfCommandTest, MatchesSetsAndClearsMatchVariables)
{
  this->MF->AddDefinition("x", "ab");
  EXPECT_TRUE(this->Eval("x MATCHES (a)(b)?(c)?"));
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_MATCH_0"), "ab");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_MATCH_1"), "a");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_MATCH_2"), "b");
  // The third group took no part in the match and the ninth is not in the pattern. Both variables
  // are still defined, as empty strings: EXPECT_STREQ would fail on a null pointer.
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_MATCH_3"), "");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_MATCH_9"), "");

  // A later MATCHES that fails empties all ten; a match against a match
  // variable reads it before clearing.
  EXPECT_TRUE(this->Eval("PLIMO_MATCH_0 MATCHES b$"));
  // The operand was still "ab" when it was read, and b$ matches its last letter. Cleared first, it
  // would have been empty and the condition false.
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_MATCH_0"), "b");
  EXPECT_FALSE(this->Eval("x MATCHES z"));
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_MATCH_0"), "");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_MATCH_1"), "");

  EXPECT_FALSE(this->Eval("x MATCHES a**"));
  EXPECT_EQ(this->Error, "Regular expression \"a**\" cannot compile");
  EXPECT_EQ(this->Kind, plimo::FATAL_ERROR);
}

TEST_F(IfCommandTest, PolicyDecidesHowWordsAreRead)
{
  std::string warning = "An argument named \"TRUE\" appears in a conditional "
                        "statement.  Policy PLP0012 is not set:";

  // The OLD rules still know the constant 1 but look up TRUE and 2 as variables, which are not
  // defined.
  this->MF->SetPolicy(plPolicies::PLP0012, plPolicies::OLD);
  EXPECT_FALSE(this->Eval("TRUE"));
  EXPECT_FALSE(this->Eval("2"));
  EXPECT_TRUE(this->Eval("1"));
  EXPECT_TRUE(this->Eval("NOT TRUE"));
  // Both 2 and NOT 2 are false under OLD, so the operand of NOT is not read by the same rule as a
  // lone word.
  EXPECT_FALSE(this->Eval("NOT 2"));
  EXPECT_EQ(this->Error, "");
  this->MF->AddDefinition("TRUE", "1");
  EXPECT_TRUE(this->Eval("TRUE"));
  // Removed so that the WARN and NEW checks below see a bare word again and not a variable.
  this->MF->RemoveDefinition("TRUE");

  this->MF->SetPolicy(plPolicies::PLP0012, plPolicies::WARN);
  EXPECT_FALSE(this->Eval("TRUE"));
  // WARN keeps the value that OLD gives and adds a text, of which only the start is compared.
  EXPECT_EQ(this->Error.compare(0, warning.size(), warning), 0)
    << this->Error;
  EXPECT_EQ(this->Kind, plimo::AUTHOR_WARNING);
  EXPECT_FALSE(this->Eval("NOT 2"));
  EXPECT_EQ(this->Error, "");
  // The last message wins.
  EXPECT_FALSE(this->Eval("TRUE OR YES"));
  EXPECT_NE(this->Error.find("named \"YES\""), std::string::npos);
  // A warning from a group survives a later group without one.
  EXPECT_FALSE(this->Eval("( TRUE ) AND ( 1 )"));
  EXPECT_EQ(this->Error.compare(0, warning.size(), warning), 0);
  EXPECT_EQ(this->Kind, plimo::AUTHOR_WARNING);

  this->MF->SetPolicy(plPolicies::PLP0012, plPolicies::NEW);
  EXPECT_TRUE(this->Eval("TRUE"));
  EXPECT_TRUE(this->Eval("2"));
  EXPECT_EQ(this->Error, "");
}

TEST_F(IfCommandTest, ErrorIntroductionQuotesEveryWord)
{
  // The quote, the dollar sign and the backslash each get a backslash in front, so b"$\c is shown
  // as b\"\$\\c. An empty list, checked next, still gives a line with one blank.
  EXPECT_EQ(plIfCommandError(this->MF, { "a", "b\"$\\c" }),
            "given arguments:\n  \"a\" \"b\\\"\\$\\\\c\"\n");
  EXPECT_EQ(plIfCommandError(this->MF, {}), "given arguments:\n \n");
}

TEST_F(IfCommandTest, BlocksRunTheChosenBranch)
{
  // if() without words is false and runs the else branch. Once a branch was taken, a later else or
  // elseif is passed over, so the chain with else(whatever) records only 2. Command names are
  // matched without regard to case. The stray endif is accepted with no minimum version set and
  // with 1.4; the next test expects an error with 2.6.
  std::vector<ScriptCase> cases = {
    { "if()\n record(then)\nelse()\n record(else)\nendif()\n", "[else]", "" },
    { "if(1)\n record(then)\nelse()\n record(else)\nendif()\n",
      "[then]", "" },
    // B would fail to evaluate: it is never expanded nor evaluated.
    { "set(A 1)\nif(FALSE)\n record(1)\nelseif(A)\n record(2)\n"
      "elseif(x MATCHES a** ${B})\n record(3)\nelse()\n record(4)\n"
      "endif()\n",
      "[2]", "" },
    { "if(0)\nelseif(0)\n record(2)\nelseif(1)\n record(3)\nendif()\n",
      "[3]", "" },
    { "if(TRUE)\n record(1)\nelse()\n record(2)\nelse()\n record(3)\n"
      "endif()\n",
      "[1]", "" },
    { "if(FALSE)\n record(1)\nelse(whatever)\n record(2)\nelse()\n"
      " record(3)\nelseif(1)\n record(4)\nendif()\n",
      "[2]", "" },
    // An else inside a nested block never switches the outer one.
    { "if(TRUE)\nif(FALSE)\nrecord(x)\nelse()\nrecord(y)\nendif()\n"
      "endif()\n",
      "[y]", "" },
    { "if(FALSE)\nif(TRUE)\nrecord(x)\nelse()\nrecord(y)\nendif()\n"
      "else()\nrecord(z)\nendif()\n",
      "[z]", "" },
    { "IF(1)\nIf(0)\nrecord(x)\nENDIF()\nrecord(y)\nEndIf()\n", "[y]", "" },
    // return in a running branch stops the file.
    { "if(1)\nrecord(a)\nreturn()\nrecord(b)\nendif()\nrecord(c)\n",
      "[a]", "" },
    // break outside a loop stops nothing but the branch.
    { "if(1)\nrecord(a)\nbreak()\nrecord(b)\nendif()\nrecord(c)\n",
      "[a][c]", "" },
    // A stray endif is accepted for old projects.
    { "endif()\nrecord(a)\n", "[a]", "" },
    { "set(PLIMO_MINIMUM_REQUIRED_VERSION 1.4)\nendif()\nrecord(a)\n",
      "[a]", "" },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

TEST_F(IfCommandTest, ReportsBadConditionsAndMisplacedCommands)
{
  // Shared by both mismatch warnings, which differ only in the line of the endif: 3 in one script
  // and 2 in the other.
  std::string misplaced = "  A logical block opening on the line\n\n"
                          "    <DIR>/t.plimo:1 (if)\n\n"
                          "  closes on the line\n\n";
  std::string devNote =
    "  with mis-matching arguments.\n"
    "This warning is for project developers.  Use -Wno-dev to suppress it.\n|";
  std::string mismatchAt3 = "Plimo Warning (dev) in t.plimo:\n" + misplaced +
    "    <DIR>/t.plimo:3 (endif)\n\n" + devNote;
  std::string mismatchAt2 = "Plimo Warning (dev) in t.plimo:\n" + misplaced +
    "    <DIR>/t.plimo:2 (endif)\n\n" + devNote;
  // A quoted argument differs from an unquoted one, so if("A") with endif(A) warns although the
  // text is equal. The elseif("(") after if(1) reports nothing because its condition is not
  // evaluated. The script with if(1 2 3) fails on its condition, so its matching endif is not
  // reached.
  std::vector<ScriptCase> cases = {
    // A fatal condition opens no block and stops the file.
    { "if(\"(\" a)\nrecord(x)\nendif()\n", "",
      "Plimo Error at t.plimo:1 (if):\n  if given arguments:\n\n"
      "    \"(\" \"a\"\n\n  mismatched parenthesis in condition\n\n|" },
    { "if(a b)\nrecord(x)\nendif()\n", "",
      "Plimo Error at t.plimo:1 (if):\n  if given arguments:\n\n"
      "    \"a\" \"b\"\n\n  Unknown arguments specified\n\n|" },
    // An elseif is evaluated only when no branch was taken; a fatal one
    // ends the replay.
    { "if(1)\nelseif(\"(\")\nendif()\n", "", "" },
    { "if(0)\nelseif(\"(\")\nrecord(x)\nelse()\nrecord(y)\nendif()\n", "",
      "Plimo Error at t.plimo:2 (elseif):\n  given arguments:\n\n"
      "    \"(\"\n\n  mismatched parenthesis in condition\n\n|" },
    // A mis-matching endif warns and still closes the block.
    { "if(1)\nrecord(x)\nendif(1 2)\nrecord(y)\n", "[x][y]",
      mismatchAt3 },
    { "if(\"A\")\nendif(A)\n", "", mismatchAt2 },
    { "if(1 2 3)\nrecord(x)\nendif(1 2 3)\n", "",
      "Plimo Error at t.plimo:1 (if):\n  if given arguments:\n\n"
      "    \"1\" \"2\" \"3\"\n\n  Unknown arguments specified\n\n|" },
    { "if(1)\nrecord(x)\n", "",
      "Plimo Error in t.plimo:\n  A logical block opening on the line\n\n"
      "    <DIR>/t.plimo:1 (if)\n\n  is not closed.\n\n|" },
    { "else()\n", "",
      "Plimo Error at t.plimo:1 (else):\n  else An ELSE command was found "
      "outside of a proper IF ENDIF structure.  Or\n  its arguments did not "
      "match the opening IF command.\n\n|" },
    { "elseif(x)\n", "",
      "Plimo Error at t.plimo:1 (elseif):\n  elseif An ELSEIF command was "
      "found outside of a proper IF ENDIF structure.\n\n|" },
    { "set(PLIMO_MINIMUM_REQUIRED_VERSION 2.6)\nendif()\n", "",
      "Plimo Error at t.plimo:2 (endif):\n  endif An ENDIF command was found "
      "outside of a proper IF ENDIF structure.\n  Or its arguments did not "
      "match the opening IF command.\n\n|" },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

TEST_F(IfCommandTest, WarningsOfTheConditionLeaveTheBlockOpen)
{
  this->MF->SetPolicy(plPolicies::PLP0012, plPolicies::WARN);
  EXPECT_TRUE(this->RunScript("t.plimo", "if(NOT YES)\nrecord(x)\n"
                                         "else()\nrecord(y)\nendif()\n"));
  // The old rules read YES as an unset variable.
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[x]" });
  ASSERT_EQ(this->Messages.size(), 1u);
  // A find() result of 0 makes this a prefix check; the rest of the policy text is left open.
  EXPECT_EQ(this->Messages[0].find("Plimo Warning (dev) at t.plimo:1 (if):\n"
                                   "  given arguments:\n\n    \"NOT\" \"YES\""
                                   "\n\n  An argument named \"YES\""),
            0u)
    << this->Messages[0];
}

} // namespace
