/*
 * Runs integer expressions through plExprParserHelper and checks the value or the exact error
 * text. ParseString returns 1 or 0, after which GetResult or GetError is read from the same
 * helper. The tables use a new helper for each case, because an error text stays in the helper;
 * the later tests cover that kept state, empty buffers and the verbose output.
 */
#include "Language/plExprParserHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Nested(2, "1") gives "((1))". The tables use 196 pairs as a depth that still parses and 197 as
// one that overflows the parser stack. The count must not be negative, as it is cast to size_t.
std::string Nested(int pairs, const std::string& inner)
{
  return std::string(size_t(pairs), '(') + inner + std::string(size_t(pairs), ')');
}

} // namespace

TEST(ExprParser, Values)
{
  struct Case
  {
    std::string Expr;
    int Result;
  };
  // Results wrap to 32 bits: 65536 * 65536 becomes 0, so adding 3 gives 3, and a shift by 33 acts
  // as a shift by 1. Precedence follows C: in "1 | 2 ^ 3 & 4", 3 & 4 is 0, 2 ^ 0 is 2 and 1 | 2 is
  // 3.
  const Case cases[] = {
    { "1+2*3", 7 },
    { "(1+2)*3", 9 },
    { "1 | 2 ^ 3 & 4", 3 },
    { "1 << 2 + 1", 8 },
    { "10 % 3 * 2", 2 },
    { "2 >> 1", 1 },
    { "10 - 4 - 3", 3 },
    { "64 / 4 / 2", 8 },
    { "6 & 3 | 8", 10 },
    { "5 ^ 1 ^ 1", 5 },
    { "7 / 2", 3 },
    { "(0-7) / 2", -3 },
    { "(0-7) % 3", -1 },
    { "7 % (0-3)", 1 },
    { "1 << 33", 2 },
    { "(0-8) >> 1", -4 },
    { "(0-1) >> 31", -1 },
    { "1 << 31", INT_MIN },
    { "2147483647 + 1", INT_MIN },
    { "(0-2147483647) - 2", INT_MAX },
    { "65536 * 65536 + 3", 3 },
    { "007", 7 },
    { "2147483647", INT_MAX },
    { "00002147483647", INT_MAX },
    { "(0-2147483647-1) % (0-1)", 0 },
    { " 1\t+\n2 ", 3 },
    { "1 + a2", 3 }, // letters are skipped
    { "1 <+> 2", 3 }, // a lone "<" or ">" is skipped too
    { Nested(196, "1"), 1 },
  };
  for (const Case& c : cases) {
    plExprParserHelper helper;
    ASSERT_EQ(helper.ParseString(c.Expr.c_str(), 0), 1) << c.Expr;
    EXPECT_EQ(helper.GetResult(), c.Result) << c.Expr;
    EXPECT_STREQ(helper.GetError(), "") << c.Expr;
  }
}

TEST(ExprParser, LongFlatExpression)
{
  std::string e = "1";
  // Each round adds exactly 1: "+(1)" directly, "*1+1" by multiplying the last term by 1 first.
  // Starting at 1, the 9999 rounds give 10000. Length alone must not use up the stack that deep
  // nesting does.
  for (int i = 1; i < 10000; ++i) {
    e += i % 2 ? "+(1)" : "*1+1";
  }
  plExprParserHelper helper;
  ASSERT_EQ(helper.ParseString(e.c_str(), 0), 1);
  EXPECT_EQ(helper.GetResult(), 10000);
}

TEST(ExprParser, Errors)
{
  struct Case
  {
    std::string Expr;
    const char* Error;
  };
  // Nested(197, "1") has 395 characters but fails at 199, the first closing parenthesis. The
  // smallest int divided by -1 is an error, although the remainder of the same operands is 0.
  // Literals above 2147483647 are refused while sums wrap, and in the last case the number is
  // reported rather than the stray parenthesis.
  const Case cases[] = {
    { "", "syntax error, unexpected $end, expecting exp_OPENPARENT or "
          "exp_NUMBER (0)" },
    { "1 +", "syntax error, unexpected $end, expecting exp_OPENPARENT or "
             "exp_NUMBER (3)" },
    { "-1", "syntax error, unexpected exp_MINUS, expecting exp_OPENPARENT or "
            "exp_NUMBER (1)" },
    { "~1", "syntax error, unexpected exp_NOT, expecting exp_OPENPARENT or "
            "exp_NUMBER (1)" },
    { "1 ~", "syntax error, unexpected exp_NOT, expecting $end (3)" },
    { "1)", "syntax error, unexpected exp_CLOSEPARENT, expecting $end (2)" },
    { "(1", "syntax error, unexpected $end, expecting exp_CLOSEPARENT or "
            "exp_OR (2)" },
    { "(1 2)", "syntax error, unexpected exp_NUMBER, expecting "
               "exp_CLOSEPARENT or exp_OR (5)" },
    { "1 < 2", "syntax error, unexpected exp_NUMBER, expecting $end (5)" },
    { "2 * * 3", "syntax error, unexpected exp_TIMES, expecting "
                 "exp_OPENPARENT or exp_NUMBER (5)" },
    { "()", "syntax error, unexpected exp_CLOSEPARENT, expecting "
            "exp_OPENPARENT or exp_NUMBER (2)" },
    { "1 (2)", "syntax error, unexpected exp_OPENPARENT, expecting $end (3)" },
    { Nested(197, "1"), "parser stack overflow (199)" },
    { "1/0", "division by zero (3)" },
    { "5 % (2-2) + 1", "division by zero (9)" },
    { "(0-2147483647-1) / (0-1)", "division overflow (24)" },
    { "2147483648", "number 2147483648 is larger than 2147483647 (10)" },
    { "1 + 4294967297)", "number 4294967297 is larger than 2147483647 (15)" },
  };
  for (const Case& c : cases) {
    plExprParserHelper helper;
    EXPECT_EQ(helper.ParseString(c.Expr.c_str(), 0), 0) << c.Expr;
    EXPECT_STREQ(helper.GetError(), c.Error) << c.Expr;
  }
}

TEST(ExprParser, HelperState)
{
  plExprParserHelper helper;
  // A null string fails without setting an error text.
  EXPECT_EQ(helper.ParseString(nullptr, 0), 0);
  EXPECT_STREQ(helper.GetError(), "");

  // An error text survives a later successful parse.
  EXPECT_EQ(helper.ParseString("1)", 0), 0);
  EXPECT_EQ(helper.ParseString("4", 0), 1);
  EXPECT_EQ(helper.GetResult(), 4);
  EXPECT_STREQ(helper.GetError(),
               "syntax error, unexpected exp_CLOSEPARENT, expecting $end (2)");

  char c = 'x';
  // With no room in the buffer, nothing is stored and 0 is returned.
  EXPECT_EQ(helper.LexInput(&c, 0), 0);
  EXPECT_EQ(c, 'x');
}

TEST(ExprParser, VerboseOutput)
{
  plExprParserHelper helper;
  testing::internal::CaptureStderr();
  // Only the successful parse is printed; the failing one adds nothing to stderr.
  EXPECT_EQ(helper.ParseString("2*(3+4)", 1), 1);
  EXPECT_EQ(helper.ParseString("2*", 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Expanding [2*(3+4)] produced: [14]\n");
}
