// while() and endwhile().
#include "CommandsTest.h"

namespace {

class WhileCommandTest : public CommandsTest
{
};

TEST_F(WhileCommandTest, LoopsWhileTheConditionHolds)
{
  std::vector<ScriptCase> cases = {
    { "while(FALSE)\nrecord(x)\nendwhile()\nrecord(after)\n", "[after]", "" },
    // The condition is expanded anew before each evaluation.
    { "set(i 0)\nwhile(i LESS 3)\nrecord(${i})\nmath(EXPR i \"${i}+1\")\n"
      "endwhile()\n",
      "[0][1][2]", "" },
    { "set(i 0)\nwhile(${i} LESS 2)\nrecord(${i})\nmath(EXPR i \"${i}+1\")\n"
      "endwhile()\n",
      "[0][1]", "" },
    // break ends the loop only; an if block passes it up.
    { "set(i 0)\nwhile(1)\nrecord(${i})\nmath(EXPR i \"${i}+1\")\n"
      "if(i EQUAL 2)\nbreak()\nendif()\nrecord(end)\nendwhile()\n"
      "record(after)\n",
      "[0][end][1][after]", "" },
    { "set(i 0)\nwhile(i LESS 2)\nmath(EXPR i \"${i}+1\")\nset(j 0)\n"
      "WHILE(1)\nrecord(${i}${j})\nmath(EXPR j \"${j}+1\")\n"
      "if(j EQUAL 2)\nbreak()\nendif()\nEndWhile()\nendwhile()\n",
      "[10][11][20][21]", "" },
    // return ends the loop and the file.
    { "while(1)\nrecord(a)\nreturn()\nendwhile()\nrecord(b)\n", "[a]", "" },
    // One argument that expands to nothing: a false condition.
    { "while(${UNSET})\nrecord(x)\nendwhile()\nrecord(y)\n", "[y]", "" },
    // The body's failure does not stop the loop unless it is fatal.
    { "set(i 0)\nwhile(i LESS 2)\nmath(EXPR i \"${i}+1\")\nfail()\n"
      "record(${i})\nendwhile()\n",
      "[1][2]",
      "Plimo Error at t.plimo:4 (fail):\n  fail unknown error.\n\n|"
      "Plimo Error at t.plimo:4 (fail):\n  fail unknown error.\n\n|" },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

TEST_F(WhileCommandTest, ReportsMistakes)
{
  std::string misplaced =
    "  endwhile An ENDWHILE command was found outside of a proper WHILE "
    "ENDWHILE\n  structure.  Or its arguments did not match the opening "
    "WHILE command.\n\n|";
  std::vector<ScriptCase> cases = {
    // The condition's error is fatal; no call is running while it is
    // evaluated.
    { "while(a b)\nrecord(x)\nendwhile()\nrecord(y)\n", "",
      "Plimo Error in t.plimo:\n  had incorrect arguments: a b (Unknown "
      "arguments specified).\n\n|" },
    { "while(\"a b\" c)\nendwhile()\n", "",
      "Plimo Error in t.plimo:\n  had incorrect arguments: \"a b\" c "
      "(Unknown arguments specified).\n\n|" },
    // No block opens: the body runs as ordinary calls.
    { "while()\nrecord(x)\nendwhile()\n", "[x]",
      "Plimo Error at t.plimo:1 (while):\n  while called with incorrect "
      "number of arguments\n\n|Plimo Error at t.plimo:3 (endwhile):\n" +
        misplaced },
    { "set(i 0)\nwhile(i LESS 1)\nset(i 1)\nendwhile(j)\nrecord(${i})\n",
      "[1]",
      "Plimo Warning (dev) in t.plimo:\n  A logical block opening on the "
      "line\n\n    <DIR>/t.plimo:2 (while)\n\n  closes on the line\n\n"
      "    <DIR>/t.plimo:4 (endwhile)\n\n  with mis-matching arguments.\n"
      "This warning is for project developers.  Use -Wno-dev to suppress "
      "it.\n|" },
    { "while(1)\nrecord(x)\n", "",
      "Plimo Error in t.plimo:\n  A logical block opening on the line\n\n"
      "    <DIR>/t.plimo:1 (while)\n\n  is not closed.\n\n|" },
    { "endwhile()\n", "", "Plimo Error at t.plimo:1 (endwhile):\n" + misplaced },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

} // namespace
