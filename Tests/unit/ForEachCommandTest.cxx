// foreach() and endforeach().
#include "CommandsTest.h"

namespace {

class ForEachCommandTest : public CommandsTest
{
};

TEST_F(ForEachCommandTest, IteratesOverValues)
{
  // Each case holds a script, the values that record() collected, each in its own brackets, and
  // the expected messages. The first case also checks that v has its old value again after the
  // loop.
  std::vector<ScriptCase> cases = {
    { "set(v old)\nforeach(v a b)\nrecord(${v})\nendforeach()\nrecord(${v})\n",
      "[a][b][old]", "" },
    { "foreach(u)\nrecord(x)\nendforeach()\nrecord(\"${u}\")\n", "[]", "" },
    { "set(L \"x;y\")\nforeach(v ${L} z)\nrecord(${v})\nendforeach()\n",
      "[x][y][z]", "" },
    // Nested loops over one variable: the inner one puts the outer value
    // back.
    { "foreach(v 1 2)\nforeach(v a)\nendforeach(v)\nrecord(${v})\n"
      "endforeach(v)\n",
      "[1][2]", "" },
    { "FOREACH(v 1 2)\nForEach(w a b)\nrecord(${v}${w})\nENDFOREACH()\n"
      "EndForEach()\n",
      "[1a][1b][2a][2b]", "" },
    { "foreach(v a range b)\nrecord(${v})\nendforeach()\n",
      "[a][range][b]", "" },
    { "foreach(v a IN b)\nrecord(${v})\nendforeach()\n", "[a][IN][b]", "" },
    // break ends this loop only; return also ends the file.
    { "foreach(v 1 2)\nforeach(w a b c)\nif(w STREQUAL b)\nbreak()\nendif()\n"
      "record(${v}${w})\nendforeach()\nendforeach()\nrecord(after)\n",
      "[1a][2a][after]", "" },
    { "foreach(v 1 2)\nrecord(${v})\nreturn()\nendforeach()\nrecord(after)\n",
      "[1]", "" },
    // An argument that expands to the variable's name closes silently.
    { "set(n v)\nforeach(v 1)\nrecord(${v})\nendforeach(${n})\n", "[1]", "" },
  };
  for (ScriptCase const& c : cases) {
    // Adds the script to a failure message, since the cases share the same two checks.
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

TEST_F(ForEachCommandTest, RangeAndInForms)
{
  // The text written after RANGE and the values the loop must then take, in brackets.
  struct Range
  {
    const char* Args;
    const char* Values;
  };
  // One number is the stop, counted from 0, and two are start and stop, counted downwards when the
  // first is larger. "0 10 3" ends at 9 because 12 would pass 10. Text is read as far as it is a
  // number, so "3.9" counts to 3 and "x" is 0. No numbers, or four of them, give a single pass
  // with 0. In the last case the next value would be 2147483650, beyond a 32-bit int, so the loop
  // must end at 2147483645.
  std::vector<Range> ranges = {
    { "3", "[0][1][2][3]" },
    { "1 3", "[1][2][3]" },
    { "5 1", "[5][4][3][2][1]" },
    { "3 1", "[3][2][1]" },
    { "0 10 3", "[0][3][6][9]" },
    { "-2", "[0][-1][-2]" },
    { "0 0", "[0]" },
    { "2 2 -1", "[2]" },
    { "", "[0]" },
    { "x", "[0]" },
    { "1 2 3 4", "[0]" },
    { "3.9", "[0][1][2][3]" },
    { "-2x 0", "[-2][-1][0]" },
    // Numbers beyond 32 bits are clamped; the last step never wraps.
    { "2147483646 99999999999", "[2147483646][2147483647]" },
    { "-99999999999 -2147483647", "[-2147483648][-2147483647]" },
    { "2147483640 2147483647 5", "[2147483640][2147483645]" },
  };
  for (Range const& r : ranges) {
    SCOPED_TRACE(r.Args);
    std::string text = std::string("foreach(v RANGE ") + r.Args +
      ")\nrecord(${v})\nendforeach()\n";
    EXPECT_EQ(this->Run(text), r.Values);
    EXPECT_EQ(this->Reported(), "");
  }

  // IN LISTS takes variable names and keeps empty elements, so "a;;b" gives three passes, while an
  // empty or unset list gives none. After ITEMS every word is a plain value, even LISTS.
  std::vector<ScriptCase> cases = {
    { "set(L \"a;;b\")\nforeach(v IN LISTS L)\nrecord(\"${v}\")\n"
      "endforeach()\n",
      "[a][][b]", "" },
    { "set(E \"\")\nforeach(v IN LISTS E UNSET)\nrecord(x)\nendforeach()\n",
      "", "" },
    { "foreach(v IN ITEMS LISTS a)\nrecord(${v})\nendforeach()\n",
      "[LISTS][a]", "" },
    { "set(L \"x;y\")\nforeach(v IN LISTS L ITEMS L)\nrecord(${v})\n"
      "endforeach()\n",
      "[x][y][L]", "" },
    // The lists are read once, when the loop opens.
    { "set(L \"1;2\")\nforeach(v IN LISTS L)\nset(L 9)\nrecord(${v})\n"
      "endforeach()\n",
      "[1][2]", "" },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

TEST_F(ForEachCommandTest, ReportsMistakes)
{
  // The message for an endforeach that closes nothing. The line number is fixed at 3, so each
  // script that expects it has its endforeach on the third line, padded with blank lines where
  // needed.
  std::string misplaced =
    "Plimo Error at t.plimo:3 (endforeach):\n  endforeach An ENDFOREACH "
    "command was found outside of a proper FOREACH\n  ENDFOREACH structure.  "
    "Or its arguments did not match the opening FOREACH\n  command.\n\n|";
  // When foreach rejects its arguments, two messages follow: its own, and then one for the
  // endforeach left without a loop. A closing argument that does not match is only a warning, and
  // the loop still runs. A loop that is never closed does not run its body, so nothing is
  // recorded.
  std::vector<ScriptCase> cases = {
    { "foreach()\n", "",
      "Plimo Error at t.plimo:1 (foreach):\n  foreach called with incorrect "
      "number of arguments\n\n|" },
    // No block opens: the body runs as ordinary calls.
    { "foreach(v RANGE 1 5 -1)\nrecord(x)\nendforeach()\n", "[x]",
      "Plimo Error at t.plimo:1 (foreach):\n  foreach called with incorrect "
      "range spec" "ification: start 1, stop 5, step -1\n\n|" + misplaced },
    { "foreach(v RANGE 5 1 2)\n\nendforeach()\n", "",
      "Plimo Error at t.plimo:1 (foreach):\n  foreach called with incorrect "
      "range spec" "ification: start 5, stop 1, step 2\n\n|" + misplaced },
    // The unknown word is reported once, by the command itself.
    { "foreach(v IN a b)\nrecord(x)\nendforeach()\n", "[x]",
      "Plimo Error at t.plimo:1 (foreach):\n  Unknown argument:\n\n    a\n\n"
      "\n|" + misplaced },
    { "foreach(v 1)\nrecord(${v})\nendforeach(w)\n", "[1]",
      "Plimo Warning (dev) in t.plimo:\n  A logical block opening on the "
      "line\n\n    <DIR>/t.plimo:1 (foreach)\n\n  closes on the line\n\n"
      "    <DIR>/t.plimo:3 (endforeach)\n\n  with mis-matching arguments.\n"
      "This warning is for project developers.  Use -Wno-dev to suppress "
      "it.\n|" },
    { "foreach(v 1)\nrecord(x)\n", "",
      "Plimo Error in t.plimo:\n  A logical block opening on the line\n\n"
      "    <DIR>/t.plimo:1 (foreach)\n\n  is not closed.\n\n|" },
    { "\n\nendforeach()\n", "", misplaced },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    // The whole text is compared, line wrapping included, so a change in wording or layout fails
    // here too.
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

} // namespace
