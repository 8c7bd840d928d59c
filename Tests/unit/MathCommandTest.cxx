// math(EXPR): values, parse errors and the argument checks.
#include "MakefileTestCommand.h"

#include "Commands/plMathCommand.h"

namespace {

// Tests here go one of two ways: value and parse cases pass an expression to Eval and compare the
// single string it returns, while argument cases run a whole call and look at the collected
// messages.
class MathCommandTest : public MakefileTest
{
protected:
  // The base SetUp runs first because the next line already uses this->Plimo.
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plMathCommand);
  }

  // The value math gives the expression, or the error it reports.
  std::string Eval(std::string const& expr)
  {
    // One test calls Eval many times on the same makefile, so messages and R are cleared first;
    // otherwise the result of the previous expression could pass for this one.
    this->Messages.clear();
    this->MF->RemoveDefinition("R");
    this->RunScript("t.plimo", "math(EXPR R \"" + expr + "\")\n");
    // A message takes precedence over a value, so a plain number coming back also shows that
    // nothing was reported.
    if (!this->Messages.empty()) {
      return this->Messages[0];
    }
    const char* v = this->MF->GetDefinition("R");
    return v ? v : "(undefined)";
  }

  // The message with the driver's line wrapping undone.
  static std::string Flat(std::string text)
  {
    std::string::size_type pos;
    // Each pass turns a line break and its two-space indent into one blank, so "a\n  b" becomes "a
    // b". The blank line that ends a message has no indent and stays.
    while ((pos = text.find("\n  ", 1)) != std::string::npos &&
           pos + 3 < text.size()) {
      text.replace(pos, 3, " ");
    }
    return text;
  }

  static std::string Error(std::string const& body)
  {
    return "Plimo Error at t.plimo:1 (math):\n  math " + body + "\n\n";
  }
};

TEST_F(MathCommandTest, ClassAndNames)
{
  plMathCommand c;
  EXPECT_STREQ(c.GetName(), "math");
  EXPECT_TRUE(c.IsA("plMathCommand"));
  EXPECT_TRUE(c.IsScriptable());
}

TEST_F(MathCommandTest, Values)
{
  struct Case
  {
    const char* Expr;
    const char* Value;
  };
  // Several rows tell precedence apart: "2 << 3 | 1" is 16 | 1 = 17, while 2 << (3 | 1) would be
  // 16; "6 & 3 ^ 1" is 2 ^ 1 = 3, while 6 & (3 ^ 1) would be 2. Negative operands are written as
  // (0-7) because a leading minus does not parse.
  Case const cases[] = {
    { "5 * ( 10 + 13 )", "115" },
    { "1 + 2 * 3", "7" },
    { "2 << 3 | 1", "17" },
    { "10 - 4 - 3", "3" },
    { "7 / 2", "3" },
    { "(0-7) / 2", "-3" },
    { "(0-7) % 2", "-1" },
    { "(0-8) >> 1", "-4" },
    { "6 & 3 ^ 1", "3" },
    { "007", "7" },
    { "2147483647 + 1", "-2147483648" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Eval(c.Expr), c.Value) << c.Expr;
  }
}

TEST_F(MathCommandTest, ExpressionsThatDoNotParse)
{
  struct Case
  {
    const char* Expr;
    const char* Error;
  };
  // The number in parentheses is the position reached in the expression, counted from 1: in "1 a
  // 2" the unexpected number is character 5. The empty expression gives 0.
  Case const cases[] = {
    { "-7 / 2",
      "syntax error, unexpected exp_MINUS, expecting exp_OPENPARENT or "
      "exp_NUMBER (1)" },
    { "1 a 2", "syntax error, unexpected exp_NUMBER, expecting $end (5)" },
    { "~1",
      "syntax error, unexpected exp_NOT, expecting exp_OPENPARENT or "
      "exp_NUMBER (1)" },
    { "",
      "syntax error, unexpected $end, expecting exp_OPENPARENT or "
      "exp_NUMBER (0)" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(Flat(this->Eval(c.Expr)),
              Flat(Error(std::string("cannot parse the expression: \"") +
                         c.Expr + "\": " + c.Error)));
    // A failed call must leave R unset, and Eval had removed it beforehand.
    EXPECT_EQ(this->MF->GetDefinition("R"), nullptr) << c.Expr;
  }
}

TEST_F(MathCommandTest, ArithmeticFaultsAreParseErrors)
{
  struct Case
  {
    const char* Expr;
    const char* Error;
  };
  // These faults carry the position of the last character, so "1 % (2 - 2)" reports 11. The third
  // row builds the smallest 32-bit value, whose quotient by -1 would be 2147483648, one above the
  // largest.
  Case const cases[] = {
    { "1 / 0", "division by zero (5)" },
    { "1 % (2 - 2)", "division by zero (11)" },
    { "(0 - 2147483647 - 1) / (0 - 1)", "division overflow (30)" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(Flat(this->Eval(c.Expr)),
              Flat(Error(std::string("cannot parse the expression: \"") +
                         c.Expr + "\": " + c.Error)));
  }
  // The remainder of that division is 0.
  EXPECT_EQ(this->Eval("(0 - 2147483647 - 1) % (0 - 1)"), "0");
}

TEST_F(MathCommandTest, ArgumentErrors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  Case const cases[] = {
    { "math()", "must be called with at least one argument." },
    { "math(SUM X 1)", "does not recognize sub-command SUM" },
    { "math(expr X 1)", "does not recognize sub-command expr" },
    { "math(EXPR X)", "EXPR called with incorrect arguments." },
    { "math(EXPR X 1 2)", "EXPR called with incorrect arguments." },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    this->RunScript("t.plimo", std::string(c.Call) + "\n");
    // ASSERT rather than EXPECT, because the next line indexes the first message.
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0], Error(c.Error)) << c.Call;
    EXPECT_EQ(this->MF->GetDefinition("X"), nullptr);
  }
}

} // namespace
