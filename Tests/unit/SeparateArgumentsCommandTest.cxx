// separate_arguments(): Unix and Windows command lines and the old form.
#include "MakefileTestCommand.h"

#include "Commands/plSeparateArgumentsCommand.h"

namespace {

// Runs separate_arguments() through small scripts and compares the list it leaves in L with an
// expected one. SetUp registers the command, since the scripts call it by name. Split builds a
// script for either command-line mode, runs it and hands back L; the tests for the old form and
// for errors run their scripts directly. The makefile and the message list are shared by the cases
// of one test, so leftovers are cleared between them.
class SeparateArgumentsCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plSeparateArgumentsCommand);
  }

  // Splits the command line in the mode; the line is written as one quoted
  // argument with its backslashes and quotes escaped.
  std::string Split(const char* mode, std::string const& line)
  {
    std::string quoted;
    for (char c : line) {
      if (c == '\\' || c == '"') {
        quoted += '\\';
      }
      quoted += c;
    }
    // L is dropped first so that a list from the previous case cannot pass for this one.
    // "(undefined)" below then differs from the empty list that an empty command line must give.
    this->MF->RemoveDefinition("L");
    std::string call =
      std::string("separate_arguments(L ") + mode + " \"" + quoted + "\")\n";
    EXPECT_TRUE(this->RunScript("t.plimo", call)) << line;
    EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
    const char* v = this->MF->GetDefinition("L");
    return v ? v : "(undefined)";
  }
};

TEST_F(SeparateArgumentsCommandTest, ClassAndNames)
{
  plSeparateArgumentsCommand c;
  EXPECT_STREQ(c.GetName(), "separate_arguments");
  EXPECT_TRUE(c.IsA("plSeparateArgumentsCommand"));
  EXPECT_TRUE(c.IsScriptable());
}

TEST_F(SeparateArgumentsCommandTest, UnixCommand)
{
  struct Case
  {
    const char* Line;
    const char* List;
  };
  // Either kind of quote groups blanks and protects the other kind. The semicolon in "d;e" comes
  // out as \; so that it does not split the element, while "" yields an empty element: a;;b.
  // Blanks at the ends yield none, and a lone backslash at the end is dropped.
  Case const cases[] = {
    { "a 'b c' \"d;e\" f\\ g", "a;b c;d\\;e;f g" },
    { "a \"\" b", "a;;b" },
    { "x\\", "x" },
    { " \t a\n b ", "a;b" },
    { "'a\"b' \"c'd\"", "a\"b;c'd" },
    { "", "" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Split("UNIX_COMMAND", c.Line), c.List) << c.Line;
  }
}

TEST_F(SeparateArgumentsCommandTest, WindowsCommand)
{
  struct Case
  {
    const char* Line;
    const char* List;
  };
  // A backslash is special only before a double quote: two give one backslash and the quote still
  // groups, one gives a literal quote, and c:\dir\x stays as it is. Single quotes are ordinary
  // characters, so 'a b' splits in two.
  Case const cases[] = {
    { "a \"b c\" d", "a;b c;d" },
    { "a\\\\\"b c\"", "a\\b c" },
    { "a\\\"b", "a\"b" },
    { "c:\\dir\\x y", "c:\\dir\\x;y" },
    { "\"a;b\" c", "a\\;b;c" },
    { "'a b'", "'a;b'" },
    { "", "" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Split("WINDOWS_COMMAND", c.Line), c.List) << c.Line;
  }
}

TEST_F(SeparateArgumentsCommandTest, OldFormReplacesBlanks)
{
  // Each space becomes one semicolon, so two spaces leave an empty element, and the tab stays. An
  // undefined U remains undefined, whereas E, given a mode but no command line, becomes defined
  // and empty.
  this->MF->AddDefinition("L", "a  b\tc");
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "separate_arguments(L)\n"
                              "separate_arguments(U)\n"
                              "separate_arguments(E UNIX_COMMAND)\n"));
  EXPECT_STREQ(this->MF->GetDefinition("L"), "a;;b\tc");
  EXPECT_EQ(this->MF->GetDefinition("U"), nullptr);
  EXPECT_STREQ(this->MF->GetDefinition("E"), "");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(SeparateArgumentsCommandTest, Errors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  Case const cases[] = {
    { "separate_arguments()", "must be given at least one argument." },
    { "separate_arguments(L FOO x)", "given unknown argument FOO" },
    { "separate_arguments(L UNIX_COMMAND x y)", "given unknown argument y" },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    this->RunScript("t.plimo", std::string(c.Call) + "\n");
    // Stops the test before Messages[0] is read from an empty list.
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0],
              std::string("Plimo Error at t.plimo:1 (separate_arguments):\n"
                          "  separate_arguments ") +
                c.Error + "\n\n");
    EXPECT_EQ(this->MF->GetDefinition("L"), nullptr);
  }
}

} // namespace
