// function() and endfunction(), and calls of the functions they define.
#include "CommandsTest.h"

namespace {

class FunctionCommandTest : public CommandsTest
{
};

TEST_F(FunctionCommandTest, ArgumentsBecomeVariablesOfTheCall)
{
  // rr() records every argument variable, quoted so that empty ones show.
  std::string rr = "function(rr)\nrecord(\"${ARGC}\" \"${ARGV0}\" \"${ARGV1}\" "
                  "\"${ARGV2}\" \"${ARGV}\" \"${ARGN}\")\nendfunction()\n";
  std::string fn = rr +
    "function(fn a b)\nrecord(\"${ARGC}|${ARGV0}|${ARGV1}|${ARGV2}|${a}|${b}|"
    "${ARGV}|${ARGN}\")\nendfunction()\n";
  std::vector<ScriptCase> cases = {
    { "fn(1 2)\n", "[2|1|2||1|2|1;2|]", "" },
    { "fn(1 2 3)\n", "[3|1|2|3|1|2|1;2;3|3]", "" },
    { "fn(\"\" b \"\" d)\n", "[4||b|||b|b;;d|d]", "" },
    // Lists are split before counting, quoted texts are not.
    { "set(L \"x;y\")\nfn(${L})\nfn(\"${L}\" z)\n",
      "[2|x|y||x|y|x;y|][2|x;y|z||x;y|z|x;y;z|]", "" },
    // Nothing is left in the caller's scope; the caller's own survive.
    { "set(a mine)\nfn(1 2)\nrecord(\"${a}\" \"${ARGC}\" \"${ARGN}\")\n",
      "[2|1|2||1|2|1;2|][mine][][]", "" },
    // A nested call with fewer arguments sees the outer ARGV2.
    { "function(gg)\nrr(x)\nendfunction()\ngg(1 2 3)\n",
      "[1][x][2][3][x][x]", "" },
    // A parameter named ARGC wins over the count; ARGN wins over ARGN.
    { "function(hh ARGC ARGN)\nrecord(${ARGC} \"${ARGN}\")\nendfunction()\n"
      "hh(a b c)\n",
      "[a][c]", "" },
    { "FUNCTION(MixedCase)\nrecord(in)\nENDFUNCTION()\nmixedcase()\n"
      "MIXEDCASE()\n",
      "[in][in]", "" },
    // Variables set in the body stay in the function's scope.
    { "set(v out)\nfunction(sv)\nset(v in)\nrecord(${v})\nendfunction()\n"
      "sv()\nrecord(${v})\n",
      "[in][out]", "" },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run((c.Text == cases[5].Text ? rr : fn) + c.Text),
              c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

TEST_F(FunctionCommandTest, ReturnAndBreak)
{
  std::vector<ScriptCase> cases = {
    { "function(fn)\nrecord(a)\nreturn()\nrecord(b)\nendfunction()\n"
      "fn()\nrecord(after)\n",
      "[a][after]", "" },
    { "function(fn)\nforeach(v 1 2)\nrecord(${v})\nreturn()\nendforeach()\n"
      "record(b)\nendfunction()\nfn()\nrecord(after)\n",
      "[1][after]", "" },
    { "function(fn)\nwhile(1)\nrecord(w)\nif(1)\nreturn()\nendif()\n"
      "endwhile()\nrecord(b)\nendfunction()\nfn()\nrecord(after)\n",
      "[w][after]", "" },
    // break directly in the body is not looked at.
    { "function(fn)\nrecord(a)\nbreak()\nrecord(b)\nendfunction()\nfn()\n",
      "[a][b]", "" },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

TEST_F(FunctionCommandTest, DefinitionsReplaceCommandsAndKeepThemAside)
{
  EXPECT_EQ(this->Run("function(math)\nrecord(m1 ${ARGV})\nendfunction()\n"
                      "math(1)\n_math(EXPR v \"1+2\")\nrecord(${v})\n"
                      "function(MATH)\nrecord(m2)\nendfunction()\n"
                      "math()\n_math(2)\n"),
            "[m1][1][3][m2][m1][2]");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_STREQ(this->Plimo->GetCommand("math")->GetName(), "MATH");

  // The built-in defined over twice is kept by the driver and comes back
  // when the scripts' commands are cleaned up.
  this->Plimo->CleanupCommandsAndMacros();
  EXPECT_TRUE(this->Plimo->GetCommand("math")->IsA("plMathCommand"));
  EXPECT_EQ(this->Plimo->GetCommand("_math"), nullptr);
}

TEST_F(FunctionCommandTest, InnerDefinitionsAppearWhenTheOuterRuns)
{
  EXPECT_EQ(this->Run("function(outer)\nfunction(inner)\nrecord(i)\n"
                      "endfunction()\nendfunction()\n"
                      "if(COMMAND inner)\nrecord(early)\nendif()\n"
                      "outer()\ninner()\n"),
            "[i]");
  std::unique_ptr<plCommand> proto(this->Plimo->GetCommand("inner")->Clone());
  EXPECT_STREQ(proto->GetName(), "inner");
  EXPECT_STREQ(proto->GetTerseDocumentation(), "Function named: inner");
}

TEST_F(FunctionCommandTest, KeepsThePoliciesOfItsDefinition)
{
  std::string probe = "if(TRUE)\nrecord(new)\nelse()\nrecord(old)\nendif()\n";
  EXPECT_EQ(this->Run("plimo_policy(SET PLP0012 NEW)\nfunction(pp)\n" + probe +
                      "endfunction()\nplimo_policy(SET PLP0012 OLD)\npp()\n" +
                      probe),
            "[new][old]");
  // Settings made in the body reach the caller.
  EXPECT_EQ(this->Run("function(setnew)\nplimo_policy(SET PLP0012 NEW)\n"
                      "endfunction()\nplimo_policy(SET PLP0012 OLD)\n"
                      "setnew()\n" +
                      probe),
            "[new]");
  EXPECT_EQ(this->Reported(), "");
}

TEST_F(FunctionCommandTest, ReportsMistakes)
{
  std::vector<ScriptCase> cases = {
    { "function()\n", "",
      "Plimo Error at t.plimo:1 (function):\n  function called with "
      "incorrect number of arguments\n\n|" },
    // The name as defined, twice.
    { "function(Fn a b)\nrecord(x)\nendfunction()\nfn(1)\nrecord(y)\n", "[y]",
      "Plimo Error at t.plimo:4 (fn):\n  Fn Function invoked with incorrect "
      "arguments for function named: Fn\n\n|" },
    // A failing call stops the body and is reported once.
    { "function(fn)\nrecord(a)\nfail()\nrecord(b)\nendfunction()\n\nfn()\n"
      "record(after)\n",
      "[a][after]",
      "Plimo Error at t.plimo:3 (fail):\n  fail unknown error.\n"
      "Call Stack (most recent call first):\n  t.plimo:7 (fn)\n\n|" },
    // A block left open in the body fails the call.
    { "function(fn)\nif(1)\nrecord(a)\nendfunction()\nfn()\nrecord(after)\n",
      "[after]",
      "Plimo Error at t.plimo:5 (fn):\n  A logical block opening on the "
      "line\n\n    <DIR>/t.plimo:2 (if)\n\n  is not closed.\n\n|" },
    { "function(fn)\nrecord(a)\nendfunction(gg)\nfn()\n", "[a]",
      "Plimo Warning (dev) in t.plimo:\n  A logical block opening on the "
      "line\n\n    <DIR>/t.plimo:1 (function)\n\n  closes on the line\n\n"
      "    <DIR>/t.plimo:3 (endfunction)\n\n  with mis-matching arguments.\n"
      "This warning is for project developers.  Use -Wno-dev to suppress "
      "it.\n|" },
    { "function(fn)\nrecord(a)\n", "",
      "Plimo Error in t.plimo:\n  A logical block opening on the line\n\n"
      "    <DIR>/t.plimo:1 (function)\n\n  is not closed.\n\n|" },
    { "endfunction()\n", "",
      "Plimo Error at t.plimo:1 (endfunction):\n  endfunction An "
      "ENDFUNCTION command was found outside of a proper FUNCTION\n  "
      "ENDFUNCTION structure.  Or its arguments did not match the opening "
      "FUNCTION\n  command.\n\n|" },
  };
  for (ScriptCase const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(this->Run(c.Text), c.Recorded);
    EXPECT_EQ(this->Reported(), c.Messages);
  }
}

} // namespace
