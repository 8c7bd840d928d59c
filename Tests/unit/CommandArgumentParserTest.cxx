// Variable-reference expansion: scanner, grammar and the parser object's
// callbacks, driven through a real directory state.
#include "MakefileTestCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plCommandArgumentParserHelper.h"
#include "Language/plPolicies.h"
#include "Language/plVariableWatch.h"

#include <cstdlib>

namespace {

// Checks how references such as ${A}, $ENV{A}, $CACHE{A} and @A@ are replaced in a string, and
// what is reported when the text cannot be parsed. SetUp gives the fixture a small set of
// definitions, one cache entry and two environment variables, chosen so that a value tells which
// store it came from. Most tests expand a string in place through MF and then look at the string
// and at the collected Messages and Titles. Tests of raw error texts and return values use a
// parser object directly, through Parse() or on their own. Settings made on MF or Plimo inside a
// test affect the expansions after them, so the order of steps matters there.
class CommandArgumentParserTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    // A, AX and B serve the nested form: in ${A${B}} the inner reference gives X, so the outer one
    // looks up AX and yields vax.
    this->MF->AddDefinition("A", "va");
    this->MF->AddDefinition("AX", "vax");
    this->MF->AddDefinition("B", "X");
    this->MF->AddDefinition("Q", "has\"quote");
    // An ordinary definition under the name that can also stand for the current line. Its text
    // "var" shows that no line number was put in its place.
    this->MF->AddDefinition("PLIMO_CURRENT_LIST_LINE", "var");
    this->MF->AddDefinition("C", "normal");
    // C has different values in the scope and in the cache, so ${C} must give "normal" and
    // $CACHE{C} "cached"; equal values would hide a mix-up.
    this->Plimo->GetCacheManager()->AddCacheEntry("C", "cached", "",
                                                  plCacheManager::STRING);
    setenv("PLIMO_TEST_ENV", "env\"v", 1);
    // A name with a blank is accepted inside $ENV{}, whereas ${A B} is a syntax error in the
    // ErrorTexts table.
    setenv("a b", "spaced", 1);
  }

  void TearDown() override
  {
    // The environment belongs to the whole process, so these names would stay visible to later
    // tests if they were not removed.
    unsetenv("PLIMO_TEST_ENV");
    unsetenv("a b");
    MakefileTest::TearDown();
  }

  // Runs one parse directly; returns the result or the error text.
  std::string Parse(const char* text, bool noEscapes, int* ret)
  {
    // A new parser for each call keeps an error or result of one input from reaching the next.
    plCommandArgumentParserHelper parser;
    parser.SetMakefile(this->MF);
    parser.SetNoEscapeMode(noEscapes);
    parser.SetReplaceAtSyntax(true);
    parser.SetRemoveEmpty(false);
    *ret = parser.ParseString(text, 0);
    // The error text decides, not *ret: $FOO{X} returns 1 and still has an error. The chosen text
    // becomes a std::string before the local parser is destroyed.
    return *parser.GetError() ? parser.GetError() : parser.GetResult();
  }
};

struct ExpandCase
{
  const char* In;
  const char* Out;
};

TEST_F(CommandArgumentParserTest, ReferenceForms)
{
  // Undefined names differ by form: ${U} becomes empty, while @U@ stays as written. Lone or
  // incomplete markers outside a reference, such as "$A", "@@" or "}", are plain text.
  static const ExpandCase cases[] = {
    { "a;b c", "a;b c" },
    { "${A}", "va" },
    { "x${A}y${A}", "xvayva" },
    { "${U}", "" },
    { "${A${B}}", "vax" },
    { "${}", "" },
    { "$ENV{PLIMO_TEST_ENV}", "env\"v" },
    { "$ENV{}", "" },
    { "$ENV{PLIMO_NOT_IN_ENV}", "" },
    { "$ENV{a b${A}}", "spaced" },
    { "$FOO{}", "" },
    { "$CACHE{C}", "cached" },
    { "${C}", "normal" },
    { "$CACHE{A}", "" },
    { "@A@", "va" },
    { "@U@", "@U@" },
    { "@A B@", "@A B@" },
    { "@@", "@@" },
    { "}", "}" },
    { "{x}", "{x}" },
    { "$", "$" },
    { "$A", "$A" },
    { "a$ {b", "a$ {b" },
    { "${PLIMO_CURRENT_LIST_LINE}", "var" },
  };
  for (ExpandCase const& c : cases) {
    // Expansion rewrites its argument, so each row is copied first and c.In remains available for
    // the failure message.
    std::string s = c.In;
    this->MF->ExpandVariablesInString(s);
    EXPECT_EQ(s, c.Out) << "input: " << c.In;
  }
  // The undefined and empty references above, $FOO{} among them, must pass without any message.
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(CommandArgumentParserTest, Escapes)
{
  // An escaped semicolon keeps its backslash, \0 adds nothing to the output, and a backslash at
  // the very end is literal. An escaped $ or @ no longer starts a reference, so \${A} yields ${A}.
  static const ExpandCase escapes[] = {
    { "a\\;b", "a\\;b" },
    { "a\\nb", "a\nb" },
    { "\\t\\r\\0.", "\t\r." },
    { "\\ \\\"\\#\\$\\(\\)\\@\\\\\\^", " \"#$()@\\^" },
    { "end\\", "end\\" },
    { "\\", "\\" },
    { "\\${A}", "${A}" },
    { "\\@A@", "@A@" },
  };
  for (ExpandCase const& c : escapes) {
    std::string s = c.In;
    this->MF->ExpandVariablesInString(s, false, false);
    EXPECT_EQ(s, c.Out) << "input: " << c.In;
  }
  // With escapes off a backslash is an ordinary character: \${A} yields a backslash followed by
  // va, and a backslash before a newline passes, although it is a syntax error with escapes on.
  static const ExpandCase noEscapes[] = {
    { "a\\nb", "a\\nb" },
    { "\\${A}", "\\va" },
    { "\\q\\", "\\q\\" },
    { "a\\\nb", "a\\\nb" },
  };
  for (ExpandCase const& c : noEscapes) {
    std::string s = c.In;
    this->MF->ExpandVariablesInString(s, false, true);
    EXPECT_EQ(s, c.Out) << "input: " << c.In;
  }
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(CommandArgumentParserTest, Options)
{
  std::string s = "${Q}|$ENV{PLIMO_TEST_ENV}|$CACHE{C}";
  // The second argument puts a backslash before quotes in inserted values, for scope and
  // environment variables alike. The quote itself is not dropped.
  this->MF->ExpandVariablesInString(s, true, false);
  EXPECT_EQ(s, "has\\\"quote|env\\\"v|cached");

  // The current line replaces the variable of that name.
  s = "${PLIMO_CURRENT_LIST_LINE}";
  this->MF->ExpandVariablesInString(s, false, false, false, "f", 12);
  EXPECT_EQ(s, "12");

  // Without at-sign replacement the reference stays; with remove-empty an
  // undefined one disappears.
  s = "@A@";
  this->MF->ExpandVariablesInString(s, false, false, false, nullptr, -1,
                                    false, false);
  EXPECT_EQ(s, "@A@");
  s = "@U@${U}";
  this->MF->ExpandVariablesInString(s, false, false, false, nullptr, -1,
                                    true, true);
  EXPECT_EQ(s, "");
}

struct ErrorCase
{
  const char* In;
  bool NoEscapes;
  // The value ParseString returns. 1 means only that the grammar was satisfied; a callback may
  // have set an error all the same.
  int Ret;
  // The text Parse() returns, which is the plain result when there is no error, as in the last
  // row.
  const char* Error;
};

TEST_F(CommandArgumentParserTest, ErrorTexts)
{
  // When the input ends too early, the number in parentheses is its length: 3 for "${A" and 12 for
  // "$ENV{a}b}x${". The first error is kept: in "$FOO{X}${" the later syntax error changes the
  // return value to 0 but not the text.
  static const ErrorCase cases[] = {
    { "${A B}", false, 0,
      "syntax error, unexpected cal_SYMBOL, expecting } (6)" },
    { "${A;}", false, 0,
      "syntax error, unexpected cal_SYMBOL, expecting } (5)" },
    { "${A\\n}", false, 0,
      "syntax error, unexpected cal_SYMBOL, expecting } (5)" },
    { "${", false, 0, "syntax error, unexpected $end, expecting } (2)" },
    { "${A", false, 0, "syntax error, unexpected $end, expecting } (3)" },
    { "${{A}}", false, 0, "syntax error, unexpected {, expecting } (3)" },
    { "$ENV{a}b}x${", false, 0,
      "syntax error, unexpected $end, expecting } (12)" },
    { "a\\\nb", false, 0,
      "syntax error, unexpected cal_SYMBOL, expecting $end (4)" },
    { "x\\q${A B}", false, 0, "Invalid escape sequence \\q" },
    // An unsupported key is found by a callback: the grammar succeeds.
    { "$FOO{X}", false, 1,
      "Syntax $FOO{} is not supported.  "
      "Only ${}, $ENV{}, and $CACHE{} are allowed." },
    { "$FOO{X}${", false, 0,
      "Syntax $FOO{} is not supported.  "
      "Only ${}, $ENV{}, and $CACHE{} are allowed." },
    { "$ENVX{A}", false, 1,
      "Syntax $ENVX{} is not supported.  "
      "Only ${}, $ENV{}, and $CACHE{} are allowed." },
    { "\\q", true, 1, "\\q" },
  };
  for (ErrorCase const& c : cases) {
    // -1 is neither of the expected values, so a result that was never written would show.
    int ret = -1;
    EXPECT_EQ(this->Parse(c.In, c.NoEscapes, &ret), c.Error)
      << "input: " << c.In;
    EXPECT_EQ(ret, c.Ret) << "input: " << c.In;
  }
  plCommandArgumentParserHelper parser;
  EXPECT_EQ(parser.ParseString(nullptr, 0), 0);
}

TEST_F(CommandArgumentParserTest, ParseStackLimit)
{
  // Nesting depth n needs n + 3 states.
  auto refs = [](std::size_t n) {
    // Builds n openings followed by n closings; refs(2) is "${${}}".
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
      s += "${";
    }
    return s + std::string(n, '}');
  };
  int ret = -1;
  // 9997 levels need 10000 states, which still fit. The innermost ${} is empty, so each enclosing
  // reference looks up an empty name and the result is empty too.
  EXPECT_EQ(this->Parse(refs(9997).c_str(), false, &ret), "");
  EXPECT_EQ(ret, 1);
  // One level more needs 10001 states and must end in an error.
  std::string error = this->Parse(refs(9998).c_str(), false, &ret);
  EXPECT_EQ(ret, 0);
  EXPECT_EQ(error.substr(0, 18), "memory exhausted (") << error;
}

TEST_F(CommandArgumentParserTest, SyntaxErrorFollowsPolicy)
{
  struct PolicyCase
  {
    plPolicies::PolicyStatus Status;
    const char* Title;
    bool Fatal;
    // Policy text the message must also hold; empty means there is nothing more to look for.
    std::string Extra;
  };
  plPolicies* policies = this->Plimo->GetPolicies();
  // The first sentence part tells the texts apart; the formatter may wrap
  // what follows.
  auto leadIn = [](std::string const& text) {
    // Keeps the text up to and including its first colon. Without a colon, npos + 1 wraps to 0 and
    // the result is empty, which skips the check on Extra.
    return text.substr(0, text.find(':') + 1);
  };
  const PolicyCase cases[] = {
    { plPolicies::OLD, "Warning", false, "" },
    { plPolicies::WARN, "Warning", false,
      leadIn(policies->GetPolicyWarning(plPolicies::PLP0010)) },
    { plPolicies::NEW, "Error", true, "" },
    { plPolicies::REQUIRED_IF_USED, "Error", true,
      leadIn(policies->GetRequiredPolicyError(plPolicies::PLP0010)) },
    { plPolicies::REQUIRED_ALWAYS, "Error", true,
      leadIn(policies->GetRequiredPolicyError(plPolicies::PLP0010)) },
  };
  // One grammar error and one bad escape, since both must obey the same policy.
  const char* inputs[] = { "${A B}", "\\q" };
  for (PolicyCase const& c : cases) {
    for (const char* in : inputs) {
      plMakefile::PolicyMap pm;
      pm[plPolicies::PLP0010] = c.Status;
      this->MF->PushPolicy(false, pm);
      // Messages, titles and the fatal flag outlive one expansion, so they are cleared to let
      // every round be judged on its own.
      this->Messages.clear();
      this->Titles.clear();
      plSystemTools::ResetErrorFlags();
      std::string s = in;
      this->MF->ExpandVariablesInString(s, false, false, false, "/x/t.plimo",
                                        3);
      // Popped before the checks, because a failing ASSERT leaves the test at once and would
      // otherwise leave the policy pushed.
      this->MF->PopPolicy();
      std::string where = std::string(in) + " status " +
        plPolicies::PolicyStatusNames[c.Status];
      // A failed expansion leaves the string as it was.
      EXPECT_EQ(s, in) << where;
      ASSERT_EQ(this->Messages.size(), 1u) << where;
      std::string const& m = this->Messages[0];
      EXPECT_EQ(this->Titles[0], c.Title) << where;
      EXPECT_EQ(plSystemTools::GetFatalErrorFlag(), c.Fatal) << where;
      EXPECT_NE(m.find("Syntax error in plimo code at"), std::string::npos)
        << m;
      EXPECT_NE(m.find("/x/t.plimo:3"), std::string::npos) << m;
      EXPECT_NE(m.find(in), std::string::npos) << m;
      const char* error = in[0] == '\\' ? "Invalid escape sequence \\q"
                                        : "syntax error, unexpected "
                                          "cal_SYMBOL, expecting } (6)";
      EXPECT_NE(m.find(error), std::string::npos) << m;
      if (!c.Extra.empty()) {
        EXPECT_NE(m.find(c.Extra), std::string::npos) << m;
      }
    }
  }
}

TEST_F(CommandArgumentParserTest, UnsupportedKeyIsAlwaysFatal)
{
  plMakefile::PolicyMap pm;
  // OLD turns a syntax error into a warning, as the previous test shows, yet an unsupported key
  // must still give an error.
  pm[plPolicies::PLP0010] = plPolicies::OLD;
  this->MF->PushPolicy(false, pm);
  std::string s = "${A}$FOO{X}";
  this->MF->ExpandVariablesInString(s);
  this->MF->PopPolicy();
  // The ${A} in front is not expanded either: a failure applies to the whole string.
  EXPECT_EQ(s, "${A}$FOO{X}");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Titles[0], "Error");
  EXPECT_NE(this->Messages[0].find("Syntax $FOO{} is not supported."),
            std::string::npos)
    << this->Messages[0];
}

TEST_F(CommandArgumentParserTest, UninitializedVariableWarning)
{
  std::string inside = this->Dir + "/PlimoLists.txt";
  auto expand = [this](const char* text, const char* file, bool removeEmpty) {
    this->Messages.clear();
    std::string s = text;
    this->MF->ExpandVariablesInString(s, false, false, false, file, 5,
                                      removeEmpty);
    return this->Messages.size();
  };
  EXPECT_EQ(expand("${U}", inside.c_str(), false), 0u);
  this->Plimo->SetWarnUninitialized(true);
  ASSERT_EQ(expand("${U}", inside.c_str(), false), 1u);
  EXPECT_NE(this->Messages[0].find("uninitialized variable 'U'"),
            std::string::npos)
    << this->Messages[0];
  EXPECT_NE(this->Messages[0].find(":5"), std::string::npos)
    << this->Messages[0];
  EXPECT_EQ(this->Titles[0], "Warning");
  // With remove-empty on, an undefined variable is expected to vanish, so there is no warning.
  EXPECT_EQ(expand("${U}", inside.c_str(), true), 0u);
  // Files outside the test's directory, and text with no file at all, stay silent until
  // SetCheckSystemVars widens the check below.
  EXPECT_EQ(expand("${U}", "/elsewhere/x.plimo", false), 0u);
  EXPECT_EQ(expand("${U}", nullptr, false), 0u);
  this->Plimo->SetCheckSystemVars(true);
  EXPECT_EQ(expand("${U}", "/elsewhere/x.plimo", false), 1u);
  // A variable removed in the current scope counts as initialized.
  this->MF->RemoveDefinition("U");
  EXPECT_EQ(expand("${U}", inside.c_str(), false), 0u);
}

// Global because RecordRead is a plain function and its data pointer is left unused.
std::vector<std::string> Reads;

void RecordRead(const std::string& var, int access, void*, const char* value,
                const plMakefile*)
{
  // Gives entries such as "C:0:normal". A null value is replaced first, since a std::string cannot
  // be built from a null pointer.
  Reads.push_back(var + ":" + std::to_string(access) + ":" +
                  (value ? value : "(null)"));
}

TEST_F(CommandArgumentParserTest, OnlyScopeReadsAreWatched)
{
  Reads.clear();
  plVariableWatch* vw = this->MF->GetVariableWatch();
  vw->AddWatch("C", RecordRead);
  // Both forms name C but bypass the directory scope, so the watch must not fire.
  std::string s = "$CACHE{C}$ENV{C}";
  this->MF->ExpandVariablesInString(s);
  EXPECT_TRUE(Reads.empty());
  s = "${C}";
  this->MF->ExpandVariablesInString(s);
  EXPECT_EQ(Reads, std::vector<std::string>{ "C:0:normal" });
  vw->RemoveWatch("C", RecordRead);
}

TEST_F(CommandArgumentParserTest, VerboseParsePrintsTheResult)
{
  // Parse() passes 0 as the second argument of ParseString, so a separate parser is needed to pass
  // 1 and get the trace on stderr.
  plCommandArgumentParserHelper parser;
  parser.SetMakefile(this->MF);
  testing::internal::CaptureStderr();
  EXPECT_EQ(parser.ParseString("<${A}>", 1), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Expanding [<${A}>] produced: [<va>]\n");
}

} // namespace
