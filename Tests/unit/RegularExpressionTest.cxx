/*
 * Compiles patterns, runs them over short and very long texts, and compares the outcome with
 * tables and hand-counted offsets. find() leaves its result in the expression, so the match
 * accessors and too_deep() are read after the search they belong to and before that object
 * searches again. Errors go to stdout or into a string, depending on the compile() overload, which
 * is why gtest's stdout capture brackets the calls whose output matters. Later tests cover what
 * outlives a call: a program kept after a failed compile, a flag cleared by the next search, and
 * copies that search on their own.
 */
#include "ostra/RegularExpression.h"

#include <gtest/gtest.h>

#include <string>

using plsys::RegularExpression;

namespace {

// When found is false, whole and start are never read; such rows just carry an empty string and 0.
struct MatchCase
{
  const char* pattern;
  const char* text;
  bool found;
  const char* whole; // the whole match when found
  size_t start;
};

// These rows pin the dialect. Braces are ordinary characters, so a{2} is found as text at offset 3
// of "aa a{2}". Alternatives are tried from the left: (a|ab) on "ab" yields "a", but with a c
// behind the group the second branch is taken. The anchors know the ends of the text, not line
// breaks, and stay anchors in mid-pattern. Outside brackets a backslash makes the next character
// literal, so a backslash and n find the letter n; inside brackets the backslash is itself a
// member.
const MatchCase matchCases[] = {
  { "", "anything", true, "", 0 },
  { "", "", true, "", 0 },
  { "a^b", "a^b", false, "", 0 },
  { "a$b", "a$b", false, "", 0 },
  { "^a", "ba\na", false, "", 0 },
  { "^a", "abc", true, "a", 0 },
  { "c$", "abc\n", false, "", 0 },
  { "c$", "abc", true, "c", 2 },
  { "^$", "", true, "", 0 },
  { ".", "\n", true, "\n", 0 },
  { "abc*", "abd", true, "ab", 0 },
  { "abc*", "xabccc", true, "abccc", 1 },
  { "abc+", "abd", false, "", 0 },
  { "abc+", "abcc", true, "abcc", 0 },
  { "abc?d", "abd abcd", true, "abd", 0 },
  { "[]a]+", "x]a]y", true, "]a]", 1 },
  { "[^]a]+", "]]xyz]", true, "xyz", 2 },
  { "[a-]+", "b-a-c", true, "-a-", 1 },
  { "[a-c-e]+", "xabcdef", true, "abcde", 1 },
  { "[c-c]", "abc", true, "c", 2 },
  { "[\\n]+", "a\\nb", true, "\\n", 1 },
  { "\\n", "\n n", true, "n", 2 },
  { "\\.\\*", "a.*b", true, ".*", 1 },
  { "a{2}", "aa a{2}", true, "a{2}", 3 },
  { "(a|ab)", "ab", true, "a", 0 },
  { "(a|ab)c", "abc", true, "abc", 0 },
  { "a*", "baaa", true, "", 0 },
  { "a|b|c", "xxc", true, "c", 2 },
  { "x(ab)+y", "xababy", true, "xababy", 0 },
  { "x(ab)+y", "xy", false, "", 0 },
  { "x(ab)*y", "xy", true, "xy", 0 },
  { "x(ab)?y", "xaby", true, "xaby", 0 },
  { "x(ab)?y", "xababy", false, "", 0 },
  { "^?a", "ba", true, "a", 1 },
  { "a.*b", "a1b2b3", true, "a1b2b", 0 },
  { "a[^b]*b", "acccbzzb", true, "acccb", 0 },
  { "[0-9]+\\.[0-9]+", "version 12.34.5", true, "12.34", 8 },
  { "(foo|bar)baz", "foobar barbaz", true, "barbaz", 7 },
  { "\xe9+", "a\xe9\xe9", true, "\xe9\xe9", 1 },
  { "[\xe0-\xef]", "a\xe9", true, "\xe9", 1 },
  // Failures remembered from earlier start positions must not hide a match.
  { "([^:]+): error", "a:b c: error", true, "b c: error", 2 },
  { "([^ ]+)+x", "ab cd ex", true, "ex", 6 },
  { ".*b.*c", "ab ab xc", true, "ab ab xc", 0 },
  { "[a-z]*[0-9]", "abc def7", true, "def7", 4 },
  { "(a|b)*ab*c", "abababbbc", true, "abababbbc", 0 },
  // The literals a match must pass through are looked for in their order.
  { "ab.*ab", "abab", true, "abab", 0 },
  { "ab.*ab", "aba", false, "", 0 },
  { "b:a", "a:b", false, "", 0 },
  { "(ab)(cd)e", "abcd abcde", true, "abcde", 5 },
  { "(a)+b", "ba aab", true, "aab", 3 },
  { "x(yz|w)v", "xwv", true, "xwv", 0 },
  { "x(yz)?v", "xv", true, "xv", 0 },
  { "a|b:c", "a", true, "a", 0 },
};

TEST(RegularExpressionTest, MatchTable)
{
  for (const MatchCase& c : matchCases) {
    SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "'");
    RegularExpression re;
    // A pattern that compiles must print nothing, so the capture spans the compile alone.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(re.compile(c.pattern));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    ASSERT_EQ(c.found, re.find(c.text));
    if (c.found) {
      EXPECT_EQ(c.whole, re.match_text(0));
      EXPECT_EQ(c.start, re.match_start(0));
      // The end is one past the last character: abc* in "xabccc" starts at 1, is 5 long and ends
      // at 6.
      EXPECT_EQ(c.start + strlen(c.whole), re.match_end(0));
    }
  }
}

struct ErrorCase
{
  const char* pattern;
  const char* message; // the parser's own line, before "Error in compile."
};

// The operators * and + are refused when their operand can match nothing, as in (a*)* or ^*,
// whereas ? is not: the match table accepts ^?a. Some messages have a blank before the colon and
// some do not, which matters to the code that cuts off their head.
const ErrorCase errorCases[] = {
  { "x**", "RegularExpression::compile(): Nested *?+.\n" },
  { "x+?", "RegularExpression::compile(): Nested *?+.\n" },
  { "*x", "RegularExpression::compile(): ?+* follows nothing.\n" },
  { "(*)", "RegularExpression::compile(): ?+* follows nothing.\n" },
  { "a|*b", "RegularExpression::compile(): ?+* follows nothing.\n" },
  { "^*", "RegularExpression::compile() : *+ operand could be empty.\n" },
  { "(a*)*", "RegularExpression::compile() : *+ operand could be empty.\n" },
  { "()+", "RegularExpression::compile() : *+ operand could be empty.\n" },
  { "$+", "RegularExpression::compile() : *+ operand could be empty.\n" },
  { "[z-a]", "RegularExpression::compile(): Invalid range in [].\n" },
  { "[a", "RegularExpression::compile(): Unmatched [].\n" },
  { "[a-", "RegularExpression::compile(): Unmatched [].\n" },
  { "ab\\", "RegularExpression::compile(): Trailing backslash.\n" },
  { "(a", "RegularExpression::compile(): Unmatched parentheses.\n" },
  { "a)", "RegularExpression::compile(): Unmatched parentheses.\n" },
  { "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "RegularExpression::compile(): Too many parentheses.\n" },
};

TEST(RegularExpressionTest, ErrorTable)
{
  for (const ErrorCase& c : errorCases) {
    SCOPED_TRACE(c.pattern);
    RegularExpression re;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(re.compile(c.pattern));
    // A failed compile prints two lines, the parser's reason and then a general one.
    EXPECT_EQ(std::string(c.message) + "RegularExpression::compile(): Error in compile.\n",
              testing::internal::GetCapturedStdout());
    // The expression was new, so there is no earlier program to fall back on.
    EXPECT_FALSE(re.is_compiled());
    // Collected instead, the parser's message alone, without its head.
    std::string why = "stale";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(re.compile(c.pattern, why));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    std::string line = c.message;
    // Cuts through the first colon followed by a blank, which skips the double colon, and drops
    // the newline. For "Unmatched []." that colon is at 28 and the line has 44 characters, so 13
    // are taken from position 30.
    EXPECT_EQ(line.substr(line.find(": ") + 2, line.size() - line.find(": ") - 3), why);
    // At this point why still holds the failure's message, so the next check proves that a success
    // clears it.
    EXPECT_TRUE(re.compile("a", why));
    EXPECT_EQ("", why);
  }
}

TEST(RegularExpressionTest, NullPatternAndNoProgram)
{
  RegularExpression re;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(re.compile(nullptr));
  // The capture is still open: a search without a program must fail silently, since the text
  // compared below is the compile's line and nothing more.
  EXPECT_FALSE(re.find("abc"));
  EXPECT_EQ("RegularExpression::compile(): No expression supplied.\n",
            testing::internal::GetCapturedStdout());
  EXPECT_FALSE(re.is_compiled());
}

TEST(RegularExpressionTest, NineGroupsAndSubMatches)
{
  RegularExpression re("(a)(b)(c)(d)(e)(f)(g)(h)(i)");
  ASSERT_TRUE(re.find("xabcdefghi"));
  EXPECT_EQ("abcdefghi", re.match_text(0));
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(std::string(1, char('a' + n - 1)), re.match_text(n));
    // The leading x shifts the groups by one, so group 3, the c, covers offsets 3 to 4.
    EXPECT_EQ(size_t(n), re.match_start(n));
    EXPECT_EQ(size_t(n + 1), re.match_end(n));
  }
}

TEST(RegularExpressionTest, GroupsRecordLastIterationAndAbsentGroupsAreEmpty)
{
  RegularExpression star("(a)*");
  ASSERT_TRUE(star.find("aaa"));
  EXPECT_EQ("aaa", star.match_text(0));
  EXPECT_EQ("a", star.match_text(1));
  // Each pass overwrites the group, which leaves the third a, at offset 2.
  EXPECT_EQ(2u, star.match_start(1));

  RegularExpression nested("((a)|(b))+c");
  ASSERT_TRUE(nested.find("abac"));
  EXPECT_EQ("a", nested.match_text(1));
  EXPECT_EQ(2u, nested.match_start(2));
  // The last pass took the a at offset 2, yet group 3 keeps the b from the pass before it: groups
  // not entered in a later pass are not reset.
  EXPECT_EQ("b", nested.match_text(3));

  RegularExpression alt("(x)|(y)");
  ASSERT_TRUE(alt.find("y"));
  EXPECT_EQ("", alt.match_text(1));
  // An unused group reads as empty text, so only its start of npos tells it from a group that
  // matched nothing.
  EXPECT_EQ(std::string::npos, alt.match_start(1));
  EXPECT_EQ("y", alt.match_text(2));
}

TEST(RegularExpressionTest, FailedCompileKeepsOldProgram)
{
  RegularExpression re("b+");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(re.compile("[z-a]"));
  // The text is dropped on purpose, but the call is needed to give stdout back.
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(re.is_compiled());
  ASSERT_TRUE(re.find("abbc"));
  EXPECT_EQ("bb", re.match_text(0));
}

TEST(RegularExpressionTest, TooBigExpressionKeepsOldProgram)
{
  RegularExpression re("b+");
  std::string huge(40000, 'x');
  testing::internal::CaptureStdout();
  EXPECT_FALSE(re.compile(huge.c_str()));
  // Unlike the parser's errors, the size limit reports a single line, with no general one after
  // it.
  EXPECT_EQ("RegularExpression::compile(): Expression too big.\n",
            testing::internal::GetCapturedStdout());
  ASSERT_TRUE(re.find("abbc"));
  EXPECT_EQ("bb", re.match_text(0));
}

TEST(RegularExpressionTest, LongLiteralsAndFilters)
{
  // Required-literal, first-character and anchor filters must not reject
  // real matches.
  std::string text(5000, 'y');
  text += "needle-haystack";
  // A null whole means that only the fact of a match is checked, as the matched text would take in
  // thousands of y.
  struct
  {
    const char* pattern;
    const char* whole;
  } cases[] = {
    { "y*needle", nullptr },
    { "n[a-z]+-hay", "needle-hay" },
    { "^y+n", nullptr },
    { "stack$", "stack" },
    { ".*-h", nullptr },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    RegularExpression re(c.pattern);
    ASSERT_TRUE(re.find(text));
    if (c.whole) {
      EXPECT_EQ(c.whole, re.match_text(0));
    }
  }
  RegularExpression missing("y*needlx");
  EXPECT_FALSE(missing.find(text));
  RegularExpression anchored("^needle");
  // The word is in the text, but at offset 5000, where ^ cannot hold.
  EXPECT_FALSE(anchored.find(text));
}

TEST(RegularExpressionTest, LongRepeatedGroupsNeedNoStack)
{
  std::string text;
  for (int i = 0; i < 200000; ++i) {
    text += i % 3 ? 'a' : 'b';
  }
  RegularExpression re("(a|b)*c");
  // The searched string is a temporary that ends with this statement; the checks below read
  // offsets, not text.
  ASSERT_TRUE(re.find(text + "c"));
  EXPECT_FALSE(re.too_deep());
  EXPECT_EQ(text.size() + 1, re.match_end(0));
  // The final c sits at offset 200000, so the group's last pass is the character before it.
  EXPECT_EQ(text.size() - 1, re.match_start(1));
}

TEST(RegularExpressionTest, LongRunsCostTheirLength)
{
  // At the first position the first repetition gives back one character at
  // a time and the second is entered one character further left each time;
  // neither finds the match, which lies past the first colon.
  RegularExpression paren("([^:]+)\\(([^\\)]+)\\) : (error)");
  std::string text = std::string(100000, '(') + ")x : error(a) : error";
  ASSERT_TRUE(paren.find(text));
  // The run of parentheses, ")x " and the first colon fill offsets 0 to 100003, so the match
  // starts at the blank after them.
  EXPECT_EQ(100004u, paren.match_start(0));
  EXPECT_EQ(" error", paren.match_text(1));
  EXPECT_EQ("a", paren.match_text(2));
  EXPECT_FALSE(paren.too_deep());

  // A repeated group over 800 000 characters would need too much state,
  // but a text without the colon cannot match at all.
  RegularExpression ld("^ld([^:])*:([ \\t])*ERROR([^:])*:");
  EXPECT_FALSE(ld.find("ld" + std::string(800000, 'x')));
  // find() answers false both for no match and for giving up; this flag tells the two apart.
  EXPECT_FALSE(ld.too_deep());
}

TEST(RegularExpressionTest, TooDeepGivesUpAndTheNextFindStartsAfresh)
{
  RegularExpression re("(a|b)*c");
  std::string text(600000, 'a');
  testing::internal::CaptureStdout();
  // The text does match the pattern; the search fails because 600000 passes through the group
  // exceed its limit, while the 200000 of the earlier test do not.
  EXPECT_FALSE(re.find(text + "c"));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_TRUE(re.too_deep());
  ASSERT_TRUE(re.find("abc"));
  EXPECT_FALSE(re.too_deep());
  EXPECT_EQ("abc", re.match_text(0));
  // An ordinary failure, for want of a c, must not raise the flag.
  EXPECT_FALSE(re.find("ab"));
  EXPECT_FALSE(re.too_deep());
}

TEST(RegularExpressionTest, CopyAndEquality)
{
  RegularExpression empty1;
  RegularExpression empty2;
  EXPECT_TRUE(empty1 == empty2);

  RegularExpression re("a+b");
  EXPECT_FALSE(re == empty1);
  const char* text = "xaab";
  ASSERT_TRUE(re.find(text));

  RegularExpression copy(re);
  EXPECT_TRUE(copy == re);
  EXPECT_TRUE(copy.deep_equal(re));
  EXPECT_EQ(1u, copy.match_start(0));

  RegularExpression same("a+b");
  EXPECT_TRUE(same == re);
  // Equality compares the compiled patterns, while deep_equal() also takes in the last match, and
  // same has not searched yet.
  EXPECT_FALSE(same.deep_equal(re));
  RegularExpression other("a+c");
  EXPECT_FALSE(other == re);

  std::string other_text = "ab";
  ASSERT_TRUE(copy.find(other_text));
  EXPECT_EQ("ab", copy.match_text(0));
  ASSERT_TRUE(re.find(text)); // the source is untouched by the copy's search
  EXPECT_EQ("aab", re.match_text(0));

  other = re;
  EXPECT_TRUE(other == re);
  ASSERT_TRUE(other.find("zzab"));
  // Self-assignment must leave the program usable, which the next search shows.
  other = other;
  EXPECT_TRUE(other.find("ab"));
  // Assigning an expression without a program takes away the one held before.
  other = empty1;
  EXPECT_FALSE(other.is_compiled());
  EXPECT_FALSE(other.find("ab"));

  RegularExpression fromEmpty(empty1);
  EXPECT_FALSE(fromEmpty.is_compiled());
}

TEST(RegularExpressionTest, MatchInsideAnotherMatchIsIndependent)
{
  // A match running while another expression is mid-use keeps both results.
  RegularExpression outer("(a+)(b+)");
  RegularExpression inner("c(d)");
  ASSERT_TRUE(outer.find("xaabbb"));
  ASSERT_TRUE(inner.find("cd"));
  // Read only after inner has searched, so match state shared between the two would show here.
  EXPECT_EQ("aa", outer.match_text(1));
  EXPECT_EQ("bbb", outer.match_text(2));
  EXPECT_EQ("d", inner.match_text(1));
}

} // namespace
