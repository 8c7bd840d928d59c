// The option parser and its generated help.
#include "ostra/CommandLineArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the command-line parser on short word lists and checks the values it stores, its result,
// its error output and the help table it builds. Tests register options with pointers to local
// variables, pass the words through Parse(), and then read those variables and the parser's own
// record of where it stopped. Remaining() and the two callbacks cover what happens to words that
// the parser did not use or was told to refuse. The help tests need no parse: registering the
// options is enough for GetHelp and GetGeneratedHelp.
typedef plsys::CommandLineArguments Args;

// Parses the words after a program name "prog"; stderr is captured.
struct ParseRun
{
  // 1 when the parse succeeded, 0 when it failed.
  int Result;
  std::string Err;
};

ParseRun Parse(Args& a, std::vector<const char*> words)
{
  // The parser receives a full argv, whose first entry is the program name and not an argument.
  words.insert(words.begin(), "prog");
  a.Initialize(static_cast<int>(words.size()), words.data());
  testing::internal::CaptureStderr();
  // Run and stored before the capture is read, because reading it also ends it.
  int r = a.Parse();
  return { r, testing::internal::GetCapturedStderr() };
}

std::vector<std::string> Remaining(Args& a)
{
  int argc = 0;
  char** argv = nullptr;
  a.GetRemainingArguments(&argc, &argv);
  std::vector<std::string> out(argv, argv + argc);
  // The array handed out belongs to the caller. It is released with the parser's own function, and
  // only after its strings have been copied into out.
  Args::DeleteRemainingArguments(argc, &argv);
  return out;
}

// Returning 1 tells the parser that the unknown argument is acceptable.
int Accept(const char*, void*)
{
  return 1;
}

TEST(CommandLineArguments, KindsTakeTheirValues)
{
  Args a;
  bool flag = false;
  std::string sep, joined, equals;
  std::vector<std::string> list;
  a.AddArgument("-V", Args::KIND_FLAG, &flag, "v");
  a.AddArgument("-G", Args::KIND_SEPARATE, &sep, "g");
  a.AddArgument("-I", Args::KIND_JOINED, &joined, "i");
  a.AddArgument("--level", Args::KIND_EQUALS, &equals, "l");
  a.AddArgument("-L", Args::KIND_LIST, &list, "l");
  // -Ifoo stores what follows its name, "--level=" stores an empty value, and -L collects words up
  // to the end.
  ParseRun r = Parse(a, { "-V", "-G", "-x", "-Ifoo", "--level=", "-L", "a", "b" });
  EXPECT_EQ(r.Result, 1);
  EXPECT_TRUE(flag);
  EXPECT_EQ(sep, "-x"); // a separate value is taken even when it looks like
                        // an option
  EXPECT_EQ(joined, "foo");
  EXPECT_EQ(equals, "");
  EXPECT_EQ(list, (std::vector<std::string>{ "a", "b" }));
  EXPECT_EQ(a.GetLastArgument(), 6u);
}

TEST(CommandLineArguments, LongestMatchWins)
{
  Args a;
  std::string i, inc;
  a.AddArgument("-I", Args::KIND_JOINED, &i, "i");
  a.AddArgument("-Inc", Args::KIND_JOINED, &inc, "inc");
  // Both options are a prefix of "-Include": -I would store "nclude", -Inc stores "lude". The
  // longer name wins, and the shorter one must not be touched.
  EXPECT_EQ(Parse(a, { "-Include" }).Result, 1);
  EXPECT_EQ(i, "");
  EXPECT_EQ(inc, "lude");
}

TEST(CommandLineArguments, ListStopsAtTheNextOption)
{
  Args a;
  std::vector<std::string> list;
  bool v = false;
  a.AddArgument("-L", Args::KIND_LIST, &list, "l");
  a.AddArgument("-V", Args::KIND_FLAG, &v, "v");
  ParseRun r = Parse(a, { "-L", "a", "b", "-V", "c" });
  // -V ends the list, so "c" belongs to no option and the parse fails. Values stored before the
  // failure remain.
  EXPECT_EQ(r.Result, 0);
  EXPECT_EQ(r.Err, "Got unknown argument: \"c\"\n");
  EXPECT_EQ(list, (std::vector<std::string>{ "a", "b" }));
  EXPECT_TRUE(v);
}

TEST(CommandLineArguments, SilentFailuresAndCurrentIndex)
{
  struct Case
  {
    std::vector<const char*> Words;
    // Index of the option that failed, counted from 0 after the program name: in { "-V", "-G" } it
    // is 1 for -G.
    unsigned int Last;
  };
  const Case cases[] = {
    { { "-V", "-G" }, 1u },          // separate option given last
    { { "--level" }, 0u },           // equals option without "="
    { { "-V", "--level5" }, 1u },    // equals option with another character
  };
  for (Case const& c : cases) {
    Args a;
    bool v = false;
    std::string g, level;
    a.AddArgument("-V", Args::KIND_FLAG, &v, "v");
    a.AddArgument("-G", Args::KIND_SEPARATE, &g, "g");
    a.AddArgument("--level", Args::KIND_EQUALS, &level, "l");
    ParseRun r = Parse(a, c.Words);
    EXPECT_EQ(r.Result, 0) << c.Words.back();
    // These failures print nothing, so GetLastArgument is what tells a caller where the parse
    // stopped.
    EXPECT_EQ(r.Err, "") << c.Words.back();
    EXPECT_EQ(a.GetLastArgument(), c.Last) << c.Words.back();
  }
}

TEST(CommandLineArguments, UnknownArguments)
{
  {
    Args a;
    bool v = false;
    a.AddArgument("-V", Args::KIND_FLAG, &v, "v");
    a.AddArgument("--verbose", Args::KIND_FLAG, &v, "-V");
    // A flag has to match the whole word; "-Vx" is not read as -V followed by something else.
    ParseRun r = Parse(a, { "-Vx" });
    EXPECT_EQ(r.Result, 0);
    EXPECT_EQ(r.Err, "Got unknown argument: \"-Vx\"\n");
    EXPECT_EQ(a.GetLastArgument(), 0u);
  }
  {
    // An accepted unknown argument ends the parse with success.
    Args a;
    bool v = false;
    a.AddArgument("-V", Args::KIND_FLAG, &v, "v");
    a.SetUnknownArgumentCallback(Accept);
    // The parse ends at "x" before -V is seen, so v stays false. Remaining() then gives the
    // program name and -V, without the accepted "x".
    EXPECT_EQ(Parse(a, { "x", "-V" }).Result, 1);
    EXPECT_FALSE(v);
    EXPECT_EQ(Remaining(a), (std::vector<std::string>{ "prog", "-V" }));
  }
  {
    Args a;
    // Unknown words are now collected instead of failing the parse, and the list handed back
    // starts with the program name.
    a.StoreUnusedArguments(true);
    EXPECT_EQ(Parse(a, { "x" }).Result, 1);
    int argc = 0;
    char** argv = nullptr;
    a.GetUnusedArguments(&argc, &argv);
    ASSERT_EQ(argc, 2);
    EXPECT_STREQ(argv[0], "prog");
    EXPECT_STREQ(argv[1], "x");
    Args::DeleteRemainingArguments(argc, &argv);
  }
}

// Counts its calls through data, which must point to an int, and returns 0 to refuse the value.
int RejectAll(const char*, const char*, void* data)
{
  ++*static_cast<int*>(data);
  return 0;
}

TEST(CommandLineArguments, RejectingCallbackFailsQuietly)
{
  Args a;
  int calls = 0;
  a.AddCallback("-D", Args::KIND_SEPARATE, RejectAll, &calls, "d");
  ParseRun r = Parse(a, { "-D", "x", "y" });
  EXPECT_EQ(r.Result, 0);
  EXPECT_EQ(r.Err, "");
  // The first refusal ends the parse, so there is no second call.
  EXPECT_EQ(calls, 1);
  // One less than the failing round: every argument remains.
  EXPECT_EQ(a.GetLastArgument(), 0u);
  EXPECT_EQ(Remaining(a),
            (std::vector<std::string>{ "prog", "-D", "x", "y" }));
}

TEST(CommandLineArguments, TypedTargets)
{
  struct Case
  {
    const char* Value;
    bool Bool;
    int Int;
    double Double;
  };
  // Booleans accept whole words only, so "on " with a trailing blank is false. Numbers are read
  // from the front: " 42x" gives 42, "-3.5" gives the int -3, and text without a number gives 0.
  const Case cases[] = {
    { "no", false, 0, 0.0 },   { "On", true, 0, 0.0 },
    { "on ", false, 0, 0.0 },  { " 42x", false, 42, 42.0 },
    { "-3.5", false, -3, -3.5 }, { "1", true, 1, 1.0 },
  };
  for (Case const& c : cases) {
    Args a;
    // Starts as the opposite of the expected value, and the numbers start at 7, which no row
    // expects. A target left unwritten therefore fails.
    bool b = !c.Bool;
    int i = 7;
    double d = 7;
    a.AddArgument("-b", Args::KIND_SEPARATE, &b, "b");
    a.AddArgument("-i", Args::KIND_SEPARATE, &i, "i");
    a.AddArgument("-d", Args::KIND_SEPARATE, &d, "d");
    EXPECT_EQ(Parse(a, { "-b", c.Value, "-i", c.Value, "-d", c.Value }).Result,
              1);
    EXPECT_EQ(b, c.Bool) << c.Value;
    EXPECT_EQ(i, c.Int) << c.Value;
    EXPECT_DOUBLE_EQ(d, c.Double) << c.Value;
  }

  Args a;
  // Starts as null and receives an array that the parser allocates, which the test frees with
  // delete[] below. The second -c replaces the first text, while each -n adds to its vector.
  char* cstr = nullptr;
  std::vector<int> ints;
  std::string flagText;
  a.AddArgument("-c", Args::KIND_SEPARATE, &cstr, "c");
  a.AddArgument("-n", Args::KIND_SEPARATE, &ints, "n");
  // Takes no word from the command line; its presence alone stores "1" in the string.
  a.AddBooleanArgument("-f", &flagText, "f");
  EXPECT_EQ(Parse(a, { "-c", "one", "-c", "two", "-n", "1", "-n", "2", "-f" })
              .Result,
            1);
  EXPECT_STREQ(cstr, "two");
  delete[] cstr;
  EXPECT_EQ(ints, (std::vector<int>{ 1, 2 }));
  EXPECT_EQ(flagText, "1");
}

TEST(CommandLineArguments, SecondRegistrationReplacesTheFirst)
{
  Args a;
  std::string first, second;
  a.AddArgument("-G", Args::KIND_SEPARATE, &first, "one");
  a.AddArgument("-G", Args::KIND_SEPARATE, &second, "two");
  EXPECT_EQ(Parse(a, { "-G", "x" }).Result, 1);
  EXPECT_EQ(first, "");
  EXPECT_EQ(second, "x");
  EXPECT_STREQ(a.GetHelp("-G"), "two");
}

TEST(CommandLineArgumentsHelp, PackagerTableGroupsAliases)
{
  Args a;
  bool b = false;
  std::string s;
  a.AddArgument("--help", Args::KIND_FLAG, &b, "Kesto help");
  a.AddArgument("--help-full", Args::KIND_SEPARATE, &s, "Kesto help");
  a.AddArgument("-V", Args::KIND_FLAG, &b, "Kesto verbose");
  // Help text that names another option makes this an alias. The alias is listed with -V and shows
  // no text of its own in the table, yet GetHelp follows it to "Kesto verbose".
  a.AddArgument("--verbose", Args::KIND_FLAG, &b, "-V");
  a.AddArgument("--debug", Args::KIND_FLAG, &b, "-V");
  // The widest entry is "--help-full opt".
  EXPECT_STREQ(a.GetGeneratedHelp(), "\n"
                                     "  --help           Kesto help\n"
                                     "\n"
                                     "  --help-full opt  Kesto help\n"
                                     "\n"
                                     "  --debug          \n"
                                     "  --verbose        \n"
                                     "  -V               Kesto verbose\n");
  EXPECT_STREQ(a.GetHelp("--verbose"), "Kesto verbose");
  EXPECT_EQ(a.GetHelp("--nothing"), nullptr);
}

TEST(CommandLineArgumentsHelp, WrapsAndCuts)
{
  Args a;
  bool b = false;
  a.AddArgument("-a", Args::KIND_FLAG, &b, "one two three four");
  // 16 letters without a blank cannot be wrapped, so they are cut into two pieces of 8.
  a.AddArgument("-b", Args::KIND_FLAG, &b, "abcdefghijklmnop");
  a.SetLineLength(14); // room for 8 characters after the 6 of the entry
  EXPECT_STREQ(a.GetGeneratedHelp(), "\n"
                                     "  -a  one two\n"
                                     "      three\n"
                                     "      four\n"
                                     "\n"
                                     "  -b  abcdefgh\n"
                                     "      ijklmnop\n");
}

TEST(CommandLineArgumentsHelp, LineLengthBoundsAndEmptyTable)
{
  Args empty;
  EXPECT_STREQ(empty.GetGeneratedHelp(), "");

  Args a;
  bool b = false;
  a.AddArgument("-a", Args::KIND_FLAG, &b, "one two three");
  // Copied, so that the comparisons below do not depend on the parser's own buffer.
  std::string wide = a.GetGeneratedHelp();
  // 8 and 1001 lie just outside the accepted range and leave the length unchanged; 9 and 1000 are
  // the limits that do take effect.
  a.SetLineLength(8);
  a.SetLineLength(1001);
  EXPECT_EQ(a.GetGeneratedHelp(), wide);
  a.SetLineLength(9); // room for 3
  EXPECT_STREQ(a.GetGeneratedHelp(), "\n  -a  one\n      two\n      thr\n"
                                     "      ee\n");
  a.SetLineLength(1000);
  EXPECT_EQ(a.GetGeneratedHelp(), wide);
}

TEST(CommandLineArgumentsHelp, AliasCycleEnds)
{
  Args a;
  bool b = false;
  a.AddArgument("-x", Args::KIND_FLAG, &b, "-y");
  a.AddArgument("-y", Args::KIND_FLAG, &b, "-x");
  // -x leads to -y, whose text leads back to -x. The lookup has to stop there and return that last
  // text instead of going round forever.
  const char* help = a.GetHelp("-x");
  ASSERT_NE(help, nullptr);
  EXPECT_STREQ(help, "-x");
}

TEST(CommandLineArgumentsHelp, SameTextNamingNoOptionIsNotGrouped)
{
  Args a;
  bool b = false;
  a.AddArgument("-a", Args::KIND_FLAG, &b, "same");
  a.AddArgument("-b", Args::KIND_FLAG, &b, "same");
  // Equal texts alone do not join two options; they share a group only when the text names an
  // option.
  EXPECT_STREQ(a.GetGeneratedHelp(), "\n  -a  same\n\n  -b  same\n");
}

} // namespace
