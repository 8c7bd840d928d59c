/*
 * Checks how plSystemTools splits command lines into arguments and how it runs programs. The
 * parsing tests are plain tables that start no process. The running tests compare
 * RunSingleCommand, which starts a program from its arguments, with RunCommand, which hands its
 * text to a shell; the two differ in how they treat existing output, exit values and signals. The
 * output callback and the s_DisableRunCommandOutput switch are shared static state, so the fixture
 * puts them back after a test.
 */
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

typedef std::vector<std::string> Strings;

// Pairs one command line with the arguments expected from it, in order; both parser tables use it.
struct ParseCase
{
  const char* Command;
  Strings Args;
};

// Has the signature SetStdoutCallback expects; data must point to a std::string that outlives the
// registration. It appends, so output that arrives in pieces adds up.
void CollectStdout(const char* text, int length, void* data)
{
  static_cast<std::string*>(data)->append(text, length);
}

// Runs the test's body in another directory.
struct WorkingDirectoryGuard
{
  // Saved is set in the initializer list, before the body changes directory, so it holds the old
  // place. EXPECT is used because the ASSERT macros return from the function, which a constructor
  // or destructor cannot do with them.
  explicit WorkingDirectoryGuard(const std::string& dir)
    : Saved(plsys::SystemTools::GetCurrentWorkingDirectory(false))
  {
    EXPECT_EQ(plsys::SystemTools::ChangeDirectory(dir.c_str()), 0);
  }
  ~WorkingDirectoryGuard()
  {
    EXPECT_EQ(plsys::SystemTools::ChangeDirectory(Saved.c_str()), 0);
  }
  std::string Saved;
};

// A fresh directory under /tmp, removed afterwards, and the standard-output
// sink reset around each test.
class plSystemToolsCommands : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/plSystemToolsCommands.XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    Dir = dir;
  }
  void TearDown() override
  {
    // The tests register strings that are local to them. Left in place, the callback would write
    // to a string that no longer exists.
    plSystemTools::SetStdoutCallback(nullptr, nullptr);
    plSystemTools::s_DisableRunCommandOutput = false;
    plsys::SystemTools::RemoveADirectory(Dir.c_str());
  }
  std::string Dir;
};

} // namespace

TEST(plSystemToolsParse, ParseArguments)
{
  // A command that begins with a drive, quoted or not, or with two backslashes keeps its
  // backslashes, also in later arguments. Elsewhere a backslash makes the next character literal,
  // so "/c:\x" becomes "/c:x", and one at the very end disappears. A closing quote ends the
  // argument, which is why "a"b gives two. An empty pair of quotes is one empty argument, while
  // blanks alone give none.
  const ParseCase cases[] = {
    { "a \"b c\" 'd'", { "a", "b c", "d" } },
    { "a\\ b", { "a b" } },
    { "a\\", { "a" } },
    { "x\\\"y", { "x\"y" } },
    { "C:\\dir\\prog.exe a\\b", { "C:\\dir\\prog.exe", "a\\b" } },
    { "\"C:\\dir\\prog.exe\" x\\y", { "C:\\dir\\prog.exe", "x\\y" } },
    { "\\\\server\\share", { "\\\\server\\share" } },
    { "/c:\\x", { "/c:x" } },
    { "   \t ", {} },
    { "", {} },
    { "\"\"", { "" } },
    { "''", { "" } },
    { "\"a'b\"'c\"d'", { "a'b", "c\"d" } },
    { "\"open", { "open" } },
    { "\"a\"b", { "a", "b" } },
    { "  lead  trail  ", { "lead", "trail" } },
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.Command);
    // The result holds plsys::String, so it is copied into a vector of std::string before the
    // comparison.
    std::vector<plsys::String> args = plSystemTools::ParseArguments(c.Command);
    EXPECT_EQ(Strings(args.begin(), args.end()), c.Args);
  }
}

TEST(plSystemToolsParse, ParseWindowsCommandLine)
{
  // Backslashes are special only in front of a double quote: two of them give one, and a single
  // one left over makes the quote literal. So \\"x y" reads as one backslash, then an opening
  // quote, and gives \x y as one argument, while a\\b keeps both of its backslashes.
  const ParseCase cases[] = {
    { "a b", { "a", "b" } },
    { "\"a b\" c", { "a b", "c" } },
    { "a\\\"b", { "a\"b" } },
    { "\\\\\"x", { "\\x" } },
    { "\\\\\"x y\"", { "\\x y" } },
    { "\"\"", { "" } },
    { "C:\\dir\\", { "C:\\dir\\" } },
    { "a\\\\b \t c", { "a\\\\b", "c" } },
    { "  ", {} },
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.Command);
    Strings args;
    plSystemTools::ParseWindowsCommandLine(c.Command, args);
    EXPECT_EQ(args, c.Args);
  }
}

TEST(plSystemToolsParse, ParsersAppend)
{
  // "keep" has to survive both calls, since the parsers add to the vector and do not clear it. In
  // the Unix form \f is a plain "f", and '' still counts as an argument.
  Strings args = { "keep" };
  plSystemTools::ParseWindowsCommandLine("w", args);
  plSystemTools::ParseUnixCommandLine("a 'b c' \"d e\" \\f ''", args);
  EXPECT_EQ(args, (Strings{ "keep", "w", "a", "b c", "d e", "f", "" }));
}

TEST(plSystemToolsParse, EscapeWindowsShellArgument)
{
  EXPECT_EQ(plSystemTools::EscapeWindowsShellArgument("a b", 0), "\"a b\"");
  // Without the quotes an empty argument would vanish from the command line.
  EXPECT_EQ(plSystemTools::EscapeWindowsShellArgument("", 0), "\"\"");
  // Longer than the stack buffer.
  std::string longArg(3000, 'x');
  longArg += " \"";
  // The blank forces quotes around the whole argument, and the inner quote gets a backslash, so
  // the text ends in a blank, \" and the closing quote.
  std::string expected = "\"" + std::string(3000, 'x') + " \\\"\"";
  EXPECT_EQ(plSystemTools::EscapeWindowsShellArgument(longArg.c_str(), 0),
            expected);
}

TEST(plSystemToolsParse, ExpandRegistryValues)
{
  // The whole bracket goes, including the value name after the semicolon, and "/registry" takes
  // its place. In the second text a repeated key is replaced each time, and [NOKEY] stays because
  // it does not begin with HKEY.
  std::string value = "[HKEY_LOCAL_MACHINE\\Software\\X;Path]/bin";
  plSystemTools::ExpandRegistryValues(value);
  EXPECT_EQ(value, "/registry/bin");

  value = "a[HKEY_A]b[HKEY_B]c[HKEY_A][NOKEY]";
  plSystemTools::ExpandRegistryValues(value,
                                      plsys::SystemTools::KeyWOW64_64);
  EXPECT_EQ(value, "a/registryb/registryc/registry[NOKEY]");
}

TEST(plSystemToolsParse, Windows9xComspecSubstitute)
{
  EXPECT_STREQ(plSystemTools::GetWindows9xComspecSubstitute(), "command.com");
  // Null is ignored and the earlier value stays.
  plSystemTools::SetWindows9xComspecSubstitute(nullptr);
  EXPECT_STREQ(plSystemTools::GetWindows9xComspecSubstitute(), "command.com");
  plSystemTools::SetWindows9xComspecSubstitute("cmd.exe");
  EXPECT_STREQ(plSystemTools::GetWindows9xComspecSubstitute(), "cmd.exe");
  // The setting is static and outlasts the test, so the default is put back.
  plSystemTools::SetWindows9xComspecSubstitute("command.com");
}

TEST_F(plSystemToolsCommands, RunSingleCommandCollectsBothStreams)
{
  // The old text must be gone afterwards: RunSingleCommand replaces the output, whereas RunCommand
  // adds to it.
  std::string out = "stale";
  Strings cmd = { "/bin/sh", "-c", "printf 'a\\000b'; printf e >&2" };
  EXPECT_TRUE(plSystemTools::RunSingleCommand(cmd, &out, nullptr, nullptr,
                                              false));
  // The streams arrive in any order; the zero byte becomes a blank.
  EXPECT_TRUE(out == "a be" || out == "ea b") << out;
}

TEST_F(plSystemToolsCommands, RunSingleCommandExitValue)
{
  Strings cmd = { "/bin/sh", "-c", "exit 3" };
  int ret = -1;
  // With a place for the exit value, a program that ran to its end counts as a success even when
  // it returns 3. The calls below pass null there, and then a status other than zero makes the
  // call itself fail.
  EXPECT_TRUE(plSystemTools::RunSingleCommand(cmd, nullptr, &ret, nullptr,
                                              false));
  EXPECT_EQ(ret, 3);
  EXPECT_FALSE(plSystemTools::RunSingleCommand(cmd, nullptr, nullptr,
                                               nullptr, false));
  EXPECT_FALSE(plSystemTools::RunSingleCommand("false", nullptr, nullptr,
                                               nullptr, false));
  EXPECT_TRUE(plSystemTools::RunSingleCommand("true", nullptr, nullptr,
                                              nullptr, false));
}

TEST_F(plSystemToolsCommands, RunSingleCommandFailures)
{
  std::string out;
  // An arbitrary mark. It must still be there at the end, which shows that the exit value is not
  // written when no program was started.
  int ret = 77;
  EXPECT_FALSE(plSystemTools::RunSingleCommand("   ", &out, &ret));
  EXPECT_FALSE(plSystemTools::RunSingleCommand(
    "/nonexistent/program", &out, &ret, nullptr, false));
  EXPECT_NE(out.find("No such file"), std::string::npos) << out;
  EXPECT_EQ(ret, 77);

  std::string missing = Dir + "/missing";
  EXPECT_FALSE(plSystemTools::RunSingleCommand("pwd", &out, &ret,
                                               missing.c_str(), false));
  EXPECT_FALSE(out.empty());
}

TEST_F(plSystemToolsCommands, RunSingleCommandSignal)
{
  std::string out;
  int ret = 77;
  // $$ is the shell's own process number, so the started process itself dies from the signal. The
  // output then holds a description of it, and the exit value is left alone.
  EXPECT_FALSE(plSystemTools::RunSingleCommand(
    Strings{ "/bin/sh", "-c", "kill -SEGV $$" }, &out, &ret, nullptr, false));
  EXPECT_EQ(out, "Segmentation fault");
  EXPECT_EQ(ret, 77);
}

TEST_F(plSystemToolsCommands, RunSingleCommandTimeout)
{
  std::string out;
  testing::internal::CaptureStderr();
  // One second is allowed for a ten second sleep. The message in the output ends in one line end,
  // and its echo on standard error has a second.
  EXPECT_FALSE(plSystemTools::RunSingleCommand("sleep 10", &out, nullptr,
                                               nullptr, true, 1.0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Process terminated due to timeout\n\n");
  EXPECT_EQ(out, "Process terminated due to timeout\n");
}

TEST_F(plSystemToolsCommands, RunSingleCommandWorkingDirectoryAndEcho)
{
  std::string echoed;
  plSystemTools::SetStdoutCallback(CollectStdout, &echoed);
  std::string out;
  EXPECT_TRUE(plSystemTools::RunSingleCommand("pwd", &out, nullptr,
                                              Dir.c_str(), true));
  EXPECT_EQ(out, Dir + "\n");
  EXPECT_EQ(echoed, out);

  // The switch silences the one-text form only.
  echoed.clear();
  plSystemTools::s_DisableRunCommandOutput = true;
  EXPECT_TRUE(plSystemTools::RunSingleCommand("echo quiet", nullptr, nullptr,
                                              nullptr, true));
  EXPECT_EQ(echoed, "");
  EXPECT_TRUE(plSystemTools::RunSingleCommand(Strings{ "echo", "loud" },
                                              nullptr, nullptr, nullptr,
                                              true));
  EXPECT_EQ(echoed, "loud\n");
}

TEST_F(plSystemToolsCommands, RunCommandThroughShell)
{
  std::string echoed;
  plSystemTools::SetStdoutCallback(CollectStdout, &echoed);
  // Shows that RunCommand appends to what the caller already has.
  std::string out = "kept:";
  int ret = -1;
  EXPECT_TRUE(
    plSystemTools::RunCommand("pwd", out, ret, Dir.c_str(), true));
  EXPECT_EQ(ret, 0);
  EXPECT_EQ(out, "kept:" + Dir + "\n");
  // The echo begins with the full shell line, including the cd into the directory and the merging
  // of standard error, while the captured output holds what the command printed and nothing else.
  EXPECT_EQ(echoed, "running cd \"" + Dir + "\" && pwd 2>&1\n" + Dir + "\n");

  // Standard error is merged; any exit status is a success.
  out.clear();
  EXPECT_TRUE(plSystemTools::RunCommand("sh -c 'echo err >&2; exit 4'", out,
                                        ret, nullptr, false));
  EXPECT_EQ(ret, 4);
  EXPECT_EQ(out, "err\n");

  out.clear();
  // The shell itself starts and ends normally, so the call succeeds; 127 is the shell's status for
  // a command it cannot find, and its complaint lands in the output.
  EXPECT_TRUE(plSystemTools::RunCommand("no-such-command-plimo", out, ret,
                                        nullptr, false));
  EXPECT_EQ(ret, 127);
  EXPECT_FALSE(out.empty());
}

TEST_F(plSystemToolsCommands, RunCommandKeepsLastLineWithoutLineEnd)
{
  std::string out;
  int ret = -1;
  // The doubled backslash leaves \n for printf to turn into a line end. "two" has none, and it
  // must neither be lost nor gain one.
  EXPECT_TRUE(plSystemTools::RunCommand("printf 'one\\ntwo'", out, ret,
                                        nullptr, false));
  EXPECT_EQ(out, "one\ntwo");
  EXPECT_EQ(ret, 0);
}

TEST_F(plSystemToolsCommands, RunCommandSignals)
{
  std::string out;
  int ret = -1;
  // Here death by a signal is a failure, and the exit value receives the signal number, unlike in
  // RunSingleCommand. The note is appended to the output after a line end. SIGSEGV is given by
  // name, SIGUSR1 below by number.
  EXPECT_FALSE(plSystemTools::RunCommand("kill -SEGV $$", out, ret, nullptr,
                                         false));
  EXPECT_EQ(ret, 11);
  EXPECT_EQ(out, "\nProcess terminated due to SIGSEGV");

  out.clear();
  EXPECT_FALSE(plSystemTools::RunCommand("kill -USR1 $$", out, ret, nullptr,
                                         false));
  EXPECT_EQ(out, "\nProcess terminated due to signal " +
              std::to_string(SIGUSR1));
}

TEST_F(plSystemToolsCommands, RunCommandDirectoryCannotChangeTheCommand)
{
  // Pasted as they are between double quotes, these names would end the quotes, start a
  // substitution or escape the closing quote, and "-P" would read as an option. They must reach cd
  // as plain names.
  const char* names[] = { "q\"; touch pwned; \"", "d$(touch pwned)",
                          "b`touch pwned`", "s\\\" x", "-P" };
  // Relative directory names, so that "-P" could pass for an option of cd.
  WorkingDirectoryGuard inDir(Dir);
  for (const char* name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(mkdir(name, 0700), 0);
    std::string out;
    int ret = -1;
    EXPECT_TRUE(plSystemTools::RunCommand("pwd", out, ret, name, false));
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(out, Dir + "/" + name + "\n");
    // A touch run by the shell before its cd took effect would leave the file here, in the current
    // directory.
    EXPECT_FALSE(plsys::SystemTools::FileExists((Dir + "/pwned").c_str()));
  }
}
