/*
 * Checks shell quoting and command-line splitting with tables of inputs and expected results.
 * Quote asks the size function first, allocates just that many bytes and lets the matching quoting
 * function fill them, so each row tests the size calculation as well. Parse goes the other way: it
 * hands a command line to the parser, copies the arguments into strings and frees them. Both
 * helpers keep the malloc'ed C memory away from the table tests, which compare only C++ values.
 */
#include "ostra/System.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

enum
{
  Make = plsysSystem_Shell_Flag_Make,
  IDE = plsysSystem_Shell_Flag_IDE,
  Echo = plsysSystem_Shell_Flag_EchoWindows,
  MakeHash = plsysSystem_Shell_Flag_MakeHash,
  MakePercent = plsysSystem_Shell_Flag_MakePercent,
  Vars = plsysSystem_Shell_Flag_AllowMakeVariables,
  MakePercentAlt = plsysSystem_Shell_Flag_MakePercentAlt
};

struct QuoteCase
{
  const char* In;
  int Flags;
  const char* Expected;
};

// Quotes into a buffer of exactly the size asked for, so that the
// sanitizer build catches any write past it.
std::string Quote(bool unix, const char* in, int flags)
{
  // The size and the quoting call must use the same input, flags and platform, and the size
  // includes the terminator.
  int size = unix ? plsysSystem_Shell_GetArgumentSizeForUnix(in, flags)
                  : plsysSystem_Shell_GetArgumentSizeForWindows(in, flags);
  char* buffer = static_cast<char*>(malloc(size));
  char* end = unix ? plsysSystem_Shell_GetArgumentForUnix(in, buffer, flags)
                   : plsysSystem_Shell_GetArgumentForWindows(in, buffer, flags);
  std::string result(buffer);
  // The returned pointer must stand on the terminator, not behind it.
  EXPECT_EQ(buffer + result.size(), end) << in;
  // The size may be larger than needed but not smaller, so this is no test for equality.
  EXPECT_LE(static_cast<int>(result.size()) + 1, size) << in;
  free(buffer);
  return result;
}

std::vector<std::string> Parse(const char* command)
{
  char** argv = plsysSystem_Parse_CommandForUnix(command, 0);
  std::vector<std::string> result;
  EXPECT_NE(argv, nullptr);
  // EXPECT_NE only records the failure and goes on, and ASSERT_NE cannot be used in a function
  // that returns a value. Without this return the loop would read through a null pointer.
  if (!argv) {
    return result;
  }
  // A null pointer ends the array. Each argument is an allocation of its own and is freed before
  // the array that points to it.
  for (char** arg = argv; *arg; ++arg) {
    result.push_back(*arg);
    free(*arg);
  }
  free(argv);
  return result;
}

} // namespace

TEST(SystemQuoting, Unix)
{
  static const QuoteCase cases[] = {
    { "plain", 0, "plain" },
    { "", 0, "\"\"" },
    { "a b", 0, "\"a b\"" },
    { "a\tb", 0, "\"a\tb\"" },
    { "it's", 0, "\"it's\"" },
    { "$HOME", 0, "\"\\$HOME\"" },
    { "a\"b", 0, "a\\\"b" },
    { "back\\slash", 0, "\"back\\\\slash\"" },
    { "`cmd`", 0, "\"\\`cmd\\`\"" },
    // Patterns, braces and "!" are quoted; "=" and "%" are plain words.
    { "xq?.c", 0, "\"xq?.c\"" },
    { "[ab]", 0, "\"[ab]\"" },
    { "{a,b}", 0, "\"{a,b}\"" },
    { "!", 0, "\"!\"" },
    { "-DX=1", 0, "-DX=1" },
    { "a/b._-+,@%:", 0, "a/b._-+,@%:" },
    // A make command cannot hold a line break: the shell makes one.
    { "a\nb", 0, "\"a\nb\"" },
    { "a\nb", Make, "\"a$${IFS#??}b\"" },
    { "\n$(X)\n", Make | Vars, "\"$${IFS#??}$(X)$${IFS#??}\"" },
    { "a\nb", IDE, "\"a\nb\"" },
    { "a;b", 0, "\"a;b\"" },
    { "~user", 0, "\"~user\"" },
    { "a*", 0, "\"a*\"" },
    { "$(CC)", Make | Vars, "$(CC)" },
    { "$(CC)", Make, "\"\\$$(CC)\"" },
    { "$(A)$(B_c)-x", Make | Vars, "$(A)$(B_c)-x" },
    { "$(A) x", Make | Vars, "\"$(A) x\"" },
    { "$()", Vars, "$()" },
    { "$(C1)", Make | Vars, "\"\\$$(C1)\"" },
    { "a#b", Make | MakeHash, "\"a$#b\"" },
    { "a#b", Make, "\"a#b\"" },
    { "a#b", MakeHash, "\"a#b\"" },
    { "50%", Make | MakePercent, "50%%" },
    { "50%", Make | MakePercentAlt, "50%%" },
    { "50%", Make, "50%" },
    { "50%", MakePercent, "50%" },
    { "50%", IDE, "50%%" },
    { "a;b", IDE, "\"a\";\"b\"" },
    { "$x", IDE, "\"\\\"$\"x\"" },
  };
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(c.Expected, Quote(true, c.In, c.Flags))
      << "'" << c.In << "' flags " << c.Flags;
  }
}

TEST(SystemQuoting, Windows)
{
  // Backslashes matter only before a double quote. Two of them and a quote become four and an
  // escaped quote. Two at the end stay as they are in a\\, but are doubled where the argument gets
  // quoted, since the closing quote then follows them.
  static const QuoteCase cases[] = {
    { "plain", 0, "plain" },
    { "", 0, "\"\"" },
    { "", Echo, "\"\"" },
    // Backslashes before a double quote are doubled, plus one for it.
    { "a\\\\\"b", 0, "a\\\\\\\\\\\"b" },
    { "a\\\\", 0, "a\\\\" },
    { "C:\\Program Files\\", 0, "\"C:\\Program Files\\\\\"" },
    { "a b\\\\", 0, "\"a b\\\\\\\\\"" },
    { "a&b", 0, "\"a&b\"" },
    { "a|b", 0, "\"a|b\"" },
    { "it's", 0, "\"it's\"" },
    { "a;b$(", 0, "a;b$(" },
    { "a*", 0, "a*" },
    { "?", 0, "\"?\"" },
    { "a?", 0, "a?" },
    // Echo text: nothing but a lone special character forces quotes.
    { "?", Echo, "\"?\"" },
    { "^", Echo, "\"^\"" },
    { "a b", Echo, "a b" },
    { "a&b", Echo, "a&b" },
    { "a\\\"b", Echo, "a\\\"b" },
    // A reference resets the backslash run in front of it.
    { "\\$(X)\"", Vars, "\\$(X)\\\"" },
    { "$(X) \\", Make | Vars, "\"$(X) \\\\\"" },
    { "a$b", Make, "a$$b" },
    { "%", IDE, "%%" },
    { ";", IDE, "\";\"" },
  };
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(c.Expected, Quote(false, c.In, c.Flags))
      << "'" << c.In << "' flags " << c.Flags;
  }
}

TEST(SystemQuoting, SizeCoversEveryExpansion)
{
  // Strings where every character grows; the helper checks the size.
  const char* inputs[] = { "$$$$", "####", "%%%%", ";;;;", "\\\\\"\\\"\"",
                           "\\$(A)", "$(A)\\\\", "`$\"\\ \t", "\n\n" };
  const int flagSets[] = { 0,
                           Make | MakeHash | MakePercent | Vars,
                           IDE | Vars,
                           Echo | Make | MakePercentAlt,
                           Make | IDE | MakeHash };
  for (const char* in : inputs) {
    for (int flags : flagSets) {
      // The results are dropped on purpose: the checks are the ones inside Quote.
      Quote(true, in, flags);
      Quote(false, in, flags);
    }
  }
}

TEST(SystemParse, Commands)
{
  struct Case
  {
    const char* In;
    std::vector<std::string> Expected;
  };
  // Quotes join with the text around them, and an empty pair still makes an argument. A backslash
  // also escapes inside single quotes, unlike in a POSIX shell, so 'a\'b' gives a'b. A backslash
  // at the very end is dropped, and an open quote runs to the end of the line.
  const Case cases[] = {
    { "a 'b c' \"d e\" \\f", { "a", "b c", "d e", "f" } },
    { "", {} },
    { "   \t\n", {} },
    { "''", { "" } },
    { "\"\" x", { "", "x" } },
    { "'a\\'b'", { "a'b" } },
    { "a\\ b", { "a b" } },
    { "x\"y z\"w", { "xy zw" } },
    { "\"it's\" 'say \"hi\"'", { "it's", "say \"hi\"" } },
    { "a\tb\nc\rd\ve\ff", { "a", "b", "c", "d", "e", "f" } },
    { "  lead trail  ", { "lead", "trail" } },
    { "'unterminated arg", { "unterminated arg" } },
    { "end\\", { "end" } },
    { "\\\\", { "\\" } },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Expected, Parse(c.In)) << "'" << c.In << "'";
  }
}

TEST(SystemParse, GrowsPastInitialBuffers)
{
  // One argument of 5000 characters and then 100 short ones make both the text and the argument
  // array grow.
  std::string longArg(5000, 'x');
  std::string command = longArg;
  std::vector<std::string> expected{ longArg };
  for (int i = 0; i < 100; ++i) {
    command += " " + std::to_string(i);
    expected.push_back(std::to_string(i));
  }
  EXPECT_EQ(expected, Parse(command.c_str()));
}

TEST(SystemParse, RejectsFlagsAndNull)
{
  // Any refusal gives a null pointer, so there is nothing to free.
  EXPECT_EQ(nullptr, plsysSystem_Parse_CommandForUnix("a b", 1));
  EXPECT_EQ(nullptr, plsysSystem_Parse_CommandForUnix(nullptr, 0));
}
