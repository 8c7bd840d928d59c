// macro() and endmacro(), and calls of the macros they define.
#include "CommandsTest.h"

namespace {

class MacroCommandTest : public CommandsTest
{
};

TEST_F(MacroCommandTest, ReferencesAreReplacedByText)
{
  std::vector<ScriptCase> cases = {
    { "macro(mm a)\nrecord(${a} ${a}_suffix)\nendmacro()\nmm(x)\n",
      "[x][x_suffix]", "" },
    // A reference that forms only when expanded reads the caller's a.
    { "set(a caller)\nset(n a)\nmacro(mm a)\nrecord(${${n}} ${a})\n"
      "endmacro()\nmm(x)\n",
      "[caller][x]", "" },
    // Nothing is defined: the caller's variables are untouched.
    { "set(a mine)\nmacro(mm a)\nrecord(${a})\nendmacro()\nmm(x)\n"
      "record(${a} \"${ARGC}\" \"${ARGV}\" \"${ARGN}\")\n",
      "[x][mine][][][]", "" },
    { "macro(mm a)\nrecord(${a})\nrecord(\"${a}\")\nendmacro()\nmm(\"1;2\")\n",
      "[1][2][1;2]", "" },
    // A replaced value is expanded again in the caller's scope.
    { "set(v val)\nmacro(mm a)\nrecord(${a})\nendmacro()\nmm(\"\\${v}\")\n",
      "[val]", "" },
    { "macro(mm a b)\nrecord(\"${ARGC}|${ARGV}|${ARGN}|${ARGV0}|${ARGV2}|"
      "${ARGV10}\")\nendmacro()\nset(ARGV2 outer)\nmm(1 2)\nmm(1 2 3)\n",
      "[2|1;2||1|outer|][3|1;2;3|3|1|3|]", "" },
    // Parameters are replaced first, each over what came before.
    { "macro(mm ARGC)\nrecord(${ARGC})\nendmacro()\nmm(x y)\n", "[x]", "" },
    { "macro(mm a b)\nrecord(${a})\nendmacro()\nmm(\"\\${b}\" B)\n", "[B]",
      "" },
    { "set(a outer)\nmacro(mm a)\nrecord(${a})\nendmacro()\nmm(\"\\${a}\")\n",
      "[outer]", "" },
    // break and return are passed on to whoever runs the macro.
    { "macro(stop)\nbreak()\nrecord(no)\nendmacro()\nforeach(v 1 2)\n"
      "record(${v})\nstop()\nendforeach()\nrecord(after)\n",
      "[1][after]", "" },
    { "macro(leave)\nreturn()\nendmacro()\nrecord(a)\nleave()\nrecord(b)\n",
      "[a]", "" },
    // The later definition wins; the earlier answers to "_" and its name.
    { "macro(both)\nrecord(m)\nendmacro()\nfunction(both)\nrecord(f)\n"
      "endfunction()\nboth()\n_both()\n",
      "[f][m]", "" },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
  std::string macros;
  this->MF->GetListOfMacros(macros);
  EXPECT_EQ(macros, "both;leave;mm;stop");
}

TEST_F(MacroCommandTest, ReportsMistakes)
{
  std::vector<ScriptCase> cases = {
    { "macro()\n", "",
      "Plimo Error at t.plimo:1 (macro):\n  macro called with incorrect "
      "number of arguments\n\n|" },
    { "macro(Mm a b)\nrecord(x)\nendmacro()\nmm(1)\nrecord(y)\n", "[y]",
      "Plimo Error at t.plimo:4 (mm):\n  Mm Macro invoked with incorrect "
      "arguments for macro named: Mm\n\n|" },
    // A failing call stops the body and is reported once.
    { "macro(mm)\nrecord(a)\nfail()\nrecord(b)\nendmacro()\nmm()\n"
      "record(after)\n",
      "[a][after]",
      "Plimo Error at t.plimo:3 (fail):\n  fail unknown error.\n"
      "Call Stack (most recent call first):\n  t.plimo:6 (mm)\n\n|" },
    { "macro(mm)\nrecord(a)\nendmacro(nn)\nmm()\n", "[a]",
      "Plimo Warning (dev) in t.plimo:\n  A logical block opening on the "
      "line\n\n    <DIR>/t.plimo:1 (macro)\n\n  closes on the line\n\n"
      "    <DIR>/t.plimo:3 (endmacro)\n\n  with mis-matching arguments.\n"
      "This warning is for project developers.  Use -Wno-dev to suppress "
      "it.\n|" },
    { "endmacro()\n", "",
      "Plimo Error at t.plimo:1 (endmacro):\n  endmacro An ENDMACRO command "
      "was found outside of a proper MACRO ENDMACRO\n  structure.  Or its "
      "arguments did not match the opening MACRO command.\n\n|" },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

} // namespace
