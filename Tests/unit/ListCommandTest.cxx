// list(): the ten sub-commands, indices, absent lists and policy PLP0007.
#include "MakefileTestCommand.h"

#include "Commands/plListCommand.h"

namespace {

// Checks list() mainly by calling the command object directly: Run() gives a new command the
// arguments and keeps its error text, while the list and the results live in variables of the
// makefile. Tables of cases cover the sub-commands and their errors; each case sets the list, runs
// once and looks at one variable. Further tests change policy PLP0007, which decides whether empty
// elements count, or use a list that exists only in the cache. Some go through the interpreter,
// where errors and warnings become messages with file and line.
class ListCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    // Needed for the tests that run scripts; Run() uses a command of its own.
    this->Plimo->AddCommand(new plListCommand);
    // With NEW, empty elements count and nothing is warned about, so the tables can expect no
    // messages. Tests of other settings change this themselves.
    this->MF->SetPolicy(plPolicies::PLP0007, plPolicies::NEW);
  }

  // Runs one call on a fresh command; Error holds the stored text after a
  // failure.
  bool Run(std::vector<std::string> const& args)
  {
    // A new object for each call, so an error text cannot be carried over from the call before.
    plListCommand command;
    command.SetMakefile(this->MF);
    plExecutionStatus status;
    bool ok = command.InitialPass(args, status);
    this->Error = ok ? "" : command.GetError();
    return ok;
  }

  std::string Var(const char* name) const
  {
    const char* v = this->MF->GetDefinition(name);
    // Keeps an undefined variable apart from an empty one, since list() treats the two differently
    // in several sub-commands.
    return v ? v : "(undefined)";
  }

  // Defines L, or removes it for null.
  void SetL(const char* value)
  {
    // An empty string defines L as an empty list; only null removes it.
    if (value) {
      this->MF->AddDefinition("L", value);
    } else {
      this->MF->RemoveDefinition("L");
    }
  }

  std::string Error;
};

// One row for both tables. In the error table Var names the variable that has to keep its value.
struct Case
{
  const char* L;                 // null: undefined
  std::vector<std::string> Args; // the list is always L
  const char* Var;               // the variable to look at
  const char* Expected;          // its value afterwards; null: the call fails
  const char* Error;             // after "list ", when it fails
};

TEST_F(ListCommandTest, ClassAndNames)
{
  plListCommand c;
  EXPECT_STREQ(c.GetName(), "list");
  EXPECT_STREQ(c.GetNameOfClass(), "plListCommand");
  EXPECT_TRUE(c.IsA("plListCommand"));
  EXPECT_TRUE(c.IsA("plCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  EXPECT_FALSE(c.IsA("plStringCommand"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_FALSE(c.HasFinalPass());
  EXPECT_STREQ(c.GetTerseDocumentation(), "List operations.");
  // The interpreter works on clones, so the copy has to be of the same class.
  std::unique_ptr<plCommand> clone(c.Clone());
  EXPECT_STREQ(clone->GetNameOfClass(), "plListCommand");
}

// Indices refer to the list as it was before the call. For INSERT at -1 in "a;b;c", 3 - 1 = 2, so
// x lands before c. For REMOVE_AT 0 -1 0 in "a;b;c;d", -1 means 3, so a and d go and the repeated
// 0 has no further effect.
TEST_F(ListCommandTest, SubCommands)
{
  // A semicolon inside brackets or after a backslash does not split: "a[;]b;c" and "x\;y;z" have
  // two elements each. Reading drops the backslash, so SORT writes "x;y;z" back, which would be
  // read as three elements next time; APPEND leaves the text alone and keeps it. APPEND puts a
  // semicolon only after non-empty text, so adding "" and "a" to an undefined list gives "a",
  // while adding "" to "a" gives "a;". SORT puts capitals before small letters.
  Case const cases[] = {
    // LENGTH, GET and FIND write an output variable.
    { "a;b;c", { "LENGTH", "L", "N" }, "N", "3", nullptr },
    { "", { "LENGTH", "L", "N" }, "N", "0", nullptr },
    { nullptr, { "LENGTH", "L", "N" }, "N", "0", nullptr },
    { "a[;]b;c", { "LENGTH", "L", "N" }, "N", "2", nullptr },
    { "x\\;y;z", { "LENGTH", "L", "N" }, "N", "2", nullptr },
    { "x\\;y;z", { "GET", "L", "0", "N" }, "N", "x;y", nullptr },
    { "a;b;c", { "GET", "L", "0", "-1", "N" }, "N", "a;c", nullptr },
    { "a;b;c", { "GET", "L", "1", "1", "N" }, "N", "b;b", nullptr },
    { "a;b;c", { "GET", "L", "+0", "-0", "N" }, "N", "a;a", nullptr },
    { "a;b;c", { "GET", "L", "+2", "N" }, "N", "c", nullptr },
    { nullptr, { "GET", "L", "0", "N" }, "N", "NOTFOUND", nullptr },
    { "a;b;c", { "FIND", "L", "c", "N" }, "N", "2", nullptr },
    { "a;b;c", { "FIND", "L", "C", "N" }, "N", "-1", nullptr },
    { "a;b;a", { "FIND", "L", "a", "N" }, "N", "0", nullptr },
    { nullptr, { "FIND", "L", "a", "N" }, "N", "-1", nullptr },
    // APPEND works on the raw text.
    { nullptr, { "APPEND", "L", "", "a" }, "L", "a", nullptr },
    { nullptr, { "APPEND", "L" }, "L", "(undefined)", nullptr },
    { "a", { "APPEND", "L", "" }, "L", "a;", nullptr },
    { "a;;b", { "APPEND", "L", "c", "d" }, "L", "a;;b;c;d", nullptr },
    { "x\\;y", { "APPEND", "L", "z" }, "L", "x\\;y;z", nullptr },
    // INSERT never adds at the end.
    { "a;b;c", { "INSERT", "L", "-1", "x" }, "L", "a;b;x;c", nullptr },
    { "a;b;c", { "INSERT", "L", "0", "x", "y" }, "L", "x;y;a;b;c", nullptr },
    { "", { "INSERT", "L", "0", "x" }, "L", "x", nullptr },
    { nullptr, { "INSERT", "L", "0", "x" }, "L", "x", nullptr },
    // The removals and reorderings write L back.
    { "a;b;c;d", { "REMOVE_AT", "L", "0", "-1", "0" }, "L", "b;c", nullptr },
    { "a;b;a;c", { "REMOVE_ITEM", "L", "a" }, "L", "b;c", nullptr },
    { "a;b;a;c", { "REMOVE_ITEM", "L", "a", "c", "b" }, "L", "", nullptr },
    { "b;a;b;c;a", { "REMOVE_DUPLICATES", "L" }, "L", "b;a;c", nullptr },
    { "b;B;a;A;ab", { "SORT", "L", "ignored" }, "L", "A;B;a;ab;b", nullptr },
    { "x\\;y;z", { "SORT", "L" }, "L", "x;y;z", nullptr },
    { "a;b;c", { "REVERSE", "L" }, "L", "c;b;a", nullptr },
    { "", { "SORT", "L" }, "L", "", nullptr },
    { "", { "REVERSE", "L" }, "L", "", nullptr },
    { "", { "REMOVE_DUPLICATES", "L" }, "L", "", nullptr },
  };
  for (Case const& c : cases) {
    this->SetL(c.L);
    // Removes the result of the case before, which could otherwise pass for the result of this
    // one.
    this->MF->RemoveDefinition("N");
    EXPECT_TRUE(this->Run(c.Args)) << c.Args[0] << " " << this->Error;
    EXPECT_EQ(this->Var(c.Var), c.Expected)
      << c.Args[0] << " on " << (c.L ? c.L : "(undefined)");
  }
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

// A negative index is reported after the length was added: -4 on three elements appears as -1, and
// -5 as -2. An index that is too large appears as it was given. An empty list gives the range (-0,
// 0) for GET but (0, 0) for INSERT. GET also tells an empty list, which is an error, from an
// undefined one, which yields NOTFOUND in the other table.
TEST_F(ListCommandTest, Errors)
{
  // Numbers outside 64 bits are echoed as written: 9223372036854775808 is one above the largest
  // value. The smallest value still fits, so the length is added and the message shows
  // -9223372036854775805. The text of an index is checked even for an undefined list, where INSERT
  // with "x" still reports that it is not an integer.
  Case const cases[] = {
    { "a", {}, "L", nullptr, "must be called with at least one argument." },
    { "a", { "length", "L", "n" }, "L", nullptr,
      "does not recognize sub-command length" },
    { "a", { "LENGTH", "L" }, "L", nullptr,
      "sub-command LENGTH requires two arguments." },
    { "a", { "LENGTH", "L", "N", "M" }, "L", nullptr,
      "sub-command LENGTH requires two arguments." },
    { "a", { "GET", "L", "N" }, "L", nullptr,
      "sub-command GET requires at least three arguments." },
    { "a", { "APPEND" }, "L", nullptr,
      "sub-command APPEND requires at least one argument." },
    { "a", { "FIND", "L", "a" }, "L", nullptr,
      "sub-command FIND requires three arguments." },
    { "a", { "INSERT", "L", "0" }, "L", nullptr,
      "sub-command INSERT requires at least three arguments." },
    { "a", { "REMOVE_AT", "L" }, "L", nullptr,
      "sub-command REMOVE_AT requires at least two arguments." },
    { "a", { "REMOVE_ITEM", "L" }, "L", nullptr,
      "sub-command REMOVE_ITEM requires two or more arguments." },
    { "a", { "REMOVE_DUPLICATES" }, "L", nullptr,
      "sub-command REMOVE_DUPLICATES requires a list as an argument." },
    { "a", { "SORT" }, "L", nullptr,
      "sub-command SORT requires a list as an argument." },
    { "a", { "REVERSE" }, "L", nullptr,
      "sub-command REVERSE requires a list as an argument." },
    // Indices out of range.
    { "a;b;c", { "GET", "L", "-4", "N" }, "N", nullptr,
      "index: -1 out of range (-3, 2)" },
    { "a;b;c", { "GET", "L", "-5", "N" }, "N", nullptr,
      "index: -2 out of range (-3, 2)" },
    { "a;b;c", { "GET", "L", "0", "3", "N" }, "N", nullptr,
      "index: 3 out of range (-3, 2)" },
    { "", { "GET", "L", "0", "N" }, "N", nullptr,
      "index: 0 out of range (-0, 0)" },
    { "a;b;c", { "INSERT", "L", "3", "x" }, "L", nullptr,
      "index: 3 out of range (-3, 2)" },
    { "", { "INSERT", "L", "1", "x" }, "L", nullptr,
      "index: 1 out of range (0, 0)" },
    { nullptr, { "INSERT", "L", "2", "x" }, "L", nullptr,
      "index: 2 out of range (0, 0)" },
    { nullptr, { "INSERT", "L", "+02", "x" }, "L", nullptr,
      "index: +02 out of range (0, 0)" },
    // Indices that are not whole decimal numbers, or beyond 64 bits.
    { "a;b;c", { "GET", "L", "x", "N" }, "N", nullptr,
      "index: \"x\" is not an integer" },
    { "a;b;c", { "GET", "L", "1", "", "N" }, "N", nullptr,
      "index: \"\" is not an integer" },
    { nullptr, { "INSERT", "L", "x", "y" }, "L", nullptr,
      "index: \"x\" is not an integer" },
    { "a;b;c", { "REMOVE_AT", "L", "- 1" }, "L", nullptr,
      "index: \"- 1\" is not an integer" },
    { "a;b;c", { "GET", "L", "9223372036854775808", "N" }, "N", nullptr,
      "index: 9223372036854775808 out of range (-3, 2)" },
    { "a;b;c", { "GET", "L", "-9223372036854775808", "N" }, "N", nullptr,
      "index: -9223372036854775805 out of range (-3, 2)" },
    { "a;b;c;d", { "REMOVE_AT", "L", "0", "9" }, "L", nullptr,
      "index: 9 out of range (-4, 3)" },
    { "a;b", { "GET", "L", "99999999999999999999", "N" }, "N", nullptr,
      "index: 99999999999999999999 out of range (-2, 1)" },
    { "a;b", { "GET", "L", "-99999999999999999999", "N" }, "N", nullptr,
      "index: -99999999999999999999 out of range (-2, 1)" },
    // Absent lists for the modifying sub-commands.
    { nullptr, { "REMOVE_AT", "L", "0" }, "L", nullptr,
      "sub-command REMOVE_AT requires list to be present." },
    { nullptr, { "REMOVE_ITEM", "L", "a" }, "L", nullptr,
      "sub-command REMOVE_ITEM requires list to be present." },
    { nullptr, { "REMOVE_DUPLICATES", "L" }, "L", nullptr,
      "sub-command REMOVE_DUPLICATES requires list to be present." },
    { nullptr, { "SORT", "L" }, "L", nullptr,
      "sub-command SORT requires list to be present." },
    { nullptr, { "REVERSE", "L" }, "L", nullptr,
      "sub-command REVERSE requires list to be present." },
  };
  for (Case const& c : cases) {
    this->SetL(c.L);
    // A known value, so a failing GET that touched its output variable would be noticed.
    this->MF->AddDefinition("N", "kept");
    std::string before = this->Var(c.Var);
    EXPECT_FALSE(this->Run(c.Args)) << c.Error;
    EXPECT_EQ(this->Error, std::string("list ") + c.Error);
    // For REMOVE_AT 0 9 the first index is valid, yet L stays whole: nothing is written until
    // every index has passed.
    EXPECT_EQ(this->Var(c.Var), before) << c.Error;
  }
  // A direct call only stores its error in the command; the message is made by the interpreter.
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(ListCommandTest, EmptyElementsFollowThePolicy)
{
  struct PolicyCase
  {
    plPolicies::PolicyStatus Status;
    const char* Length;
    const char* Find;
    // How many messages LENGTH and FIND give together.
    size_t Warnings;
  };
  // The list is "a;;b". OLD and WARN drop the empty element, leaving two, so looking for "" gives
  // -1. NEW keeps it: three elements, with the empty one at index 1. WARN behaves like OLD but
  // gives one message for each read, hence 2.
  PolicyCase const cases[] = {
    { plPolicies::OLD, "2", "-1", 0 },
    { plPolicies::WARN, "2", "-1", 2 },
    { plPolicies::NEW, "3", "1", 0 },
  };
  for (PolicyCase const& c : cases) {
    this->Messages.clear();
    this->MF->SetPolicy(plPolicies::PLP0007, c.Status);
    this->SetL("a;;b");
    ASSERT_TRUE(this->Run({ "LENGTH", "L", "N" }));
    EXPECT_EQ(this->Var("N"), c.Length) << c.Status;
    ASSERT_TRUE(this->Run({ "FIND", "L", "", "N" }));
    EXPECT_EQ(this->Var("N"), c.Find) << c.Status;
    EXPECT_EQ(this->Messages.size(), c.Warnings) << this->AllMessages();
    // APPEND never splits, so never asks.
    ASSERT_TRUE(this->Run({ "APPEND", "L", "c" }));
    // Appending to the text keeps the empty element under each of the three settings.
    EXPECT_EQ(this->Var("L"), "a;;b;c");
    EXPECT_EQ(this->Messages.size(), c.Warnings) << this->AllMessages();
  }
}

// With this setting a list with an empty element cannot be read, and the command goes on as if the
// list were absent: GET still succeeds with NOTFOUND, while SORT fails with the text for a missing
// list.
TEST_F(ListCommandTest, RequiredPolicyFailsTheRead)
{
  this->MF->SetPolicy(plPolicies::PLP0007, plPolicies::REQUIRED_IF_USED);
  this->SetL("a;;b");
  ASSERT_TRUE(this->Run({ "GET", "L", "0", "N" }));
  EXPECT_EQ(this->Var("N"), "NOTFOUND");
  EXPECT_FALSE(this->Run({ "SORT", "L" }));
  EXPECT_EQ(this->Error, "list sub-command SORT requires list to be present.");
  // The failed SORT leaves the variable as it was.
  EXPECT_EQ(this->Var("L"), "a;;b");
  // One message for each of the two reads.
  ASSERT_EQ(this->Messages.size(), 2u) << this->AllMessages();
  EXPECT_EQ(this->Messages[0].find("Plimo Error"), 0u) << this->Messages[0];
  EXPECT_NE(this->Messages[0].find("PLP0007"), std::string::npos);
}

TEST_F(ListCommandTest, WarningText)
{
  this->MF->SetPolicy(plPolicies::PLP0007, plPolicies::WARN);
  ASSERT_TRUE(this->RunScript("t.plimo", "set(L \"a;;b\")\n"
                                         "list(REVERSE L)\n"));
  // Under WARN the empty element is dropped, so the reversed list has two elements.
  EXPECT_EQ(this->Var("L"), "b;a");
  ASSERT_EQ(this->Messages.size(), 1u) << this->AllMessages();
  std::string const& m = this->Messages[0];
  EXPECT_EQ(m.find("Plimo Warning (dev) at t.plimo:2 (list):\n  "), 0u) << m;
  EXPECT_NE(m.find("PLP0007"), std::string::npos) << m;
  // The formatter wraps the text; the value closes it.
  EXPECT_NE(m.find("List has value =\n  [a;;b].\nThis warning is for project "
                   "developers."),
            std::string::npos)
    << m;
}

TEST_F(ListCommandTest, CacheOnlyList)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  // Only the cache holds C; no ordinary variable of that name is defined.
  cache->AddCacheEntry("C", "z;y", "doc", plCacheManager::STRING);
  ASSERT_TRUE(this->Run({ "LENGTH", "C", "N" }));
  EXPECT_EQ(this->Var("N"), "2");
  ASSERT_TRUE(this->Run({ "SORT", "C" }));
  // The sorted list is written to an ordinary variable, which hides the cache entry from now on;
  // the entry itself keeps "z;y".
  EXPECT_EQ(this->Var("C"), "y;z");
  EXPECT_STREQ(cache->GetCacheIterator("C").GetValue(), "z;y");
}

TEST_F(ListCommandTest, ThroughTheInterpreter)
{
  // The first APPEND creates L. The unquoted ${X} expands to two arguments, so L has four
  // elements, and the indices 1 and -1 pick b and d.
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "list(APPEND L a b)\n"
                              "set(X \"c;d\")\n"
                              "list(APPEND L ${X})\n"
                              "list(GET L 1 -1 G)\n"));
  EXPECT_EQ(this->Var("L"), "a;b;c;d");
  EXPECT_EQ(this->Var("G"), "b;d");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  // L is still there from the first script, as the range for four elements in the message shows.
  this->RunScript("t.plimo", "list(GET L 7 G)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], "Plimo Error at t.plimo:1 (list):\n"
                               "  list index: 7 out of range (-4, 3)\n\n");
  // The failed GET leaves G with the value from the first script.
  EXPECT_EQ(this->Var("G"), "b;d");
}

} // namespace
