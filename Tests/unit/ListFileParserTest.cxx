/*
 * Checks how a list file becomes a list of function calls with arguments and positions, how syntax
 * errors are reported, and which extra rules hold for a top-level file. The fixture writes the
 * text to a temporary file, parses it into ListFile and gathers error messages in Messages through
 * a callback. Tests that parse several texts assign a fresh plListFile before each further case,
 * so no calls carry over. The last two tests need no file: they cover how a context prints and how
 * arguments compare.
 */
#include "Language/plListFileCache.h"

#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The client data must be the string vector that was registered along with this callback. Each
// message is stored as a string of its own, so it outlives the call.
void CollectMessage(const char* message, const char* /*title*/,
                    bool& /*disable*/, void* clientData)
{
  static_cast<std::vector<std::string>*>(clientData)->push_back(message);
}

class ListFileParserTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/ListFileParserTest.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
    this->File = this->Dir + "/PlimoLists.txt";
    plSystemTools::SetErrorCallback(CollectMessage, &this->Messages);
  }
  void TearDown() override
  {
    // The callback holds a pointer to this fixture's Messages, so it must be removed before the
    // fixture is destroyed.
    plSystemTools::SetErrorCallback(nullptr, nullptr);
    // The error flag is not part of the fixture; without the reset, a test that provokes a parse
    // error would leave it set for the next one.
    plSystemTools::ResetErrorFlags();
    unlink(this->File.c_str());
    rmdir(this->Dir.c_str());
  }

  void Write(const std::string& text)
  {
    FILE* f = fopen(this->File.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }

  // Parses text as a file that is not top-level.
  bool Parse(const std::string& text)
  {
    this->Write(text);
    return this->ListFile.ParseFile(this->File.c_str(), false);
  }

  // Parses text as a top-level file; tells whether old policies were asked.
  bool ParseTopLevel(const std::string& text)
  {
    this->Write(text);
    bool oldPolicies = false;
    // The parse result is dropped, so a caller learns only about the policies. The lambda refers
    // to a local variable and may therefore run only while ParseFile does.
    this->ListFile.ParseFile(this->File.c_str(), true,
                             [&oldPolicies]() { oldPolicies = true; });
    return oldPolicies;
  }

  std::string Dir;
  std::string File;
  std::vector<std::string> Messages;
  plListFile ListFile;
};

} // namespace

TEST_F(ListFileParserTest, CallsArgumentsAndPositions)
{
  ASSERT_TRUE(this->Parse("# comment\n"
                          "set(A \"b c\" ${D})  # trailing comment\n"
                          "\n"
                          "if((A OR B)\n"
                          "   AND C)\n"
                          "Message( \"two\nlines\" x)\n"));
  EXPECT_TRUE(this->Messages.empty());
  const std::vector<plListFileFunction>& fs = this->ListFile.Functions;
  ASSERT_EQ(fs.size(), 3u);

  EXPECT_EQ(fs[0].Name, "set");
  EXPECT_EQ(fs[0].FilePath, this->File);
  EXPECT_EQ(fs[0].Line, 2);
  ASSERT_EQ(fs[0].Arguments.size(), 3u);
  EXPECT_EQ(fs[0].Arguments[1].Value, "b c");
  EXPECT_TRUE(fs[0].Arguments[1].Quoted);
  EXPECT_EQ(fs[0].Arguments[2].Value, "${D}");
  EXPECT_FALSE(fs[0].Arguments[2].Quoted);
  EXPECT_EQ(fs[0].Arguments[2].FilePath, this->File);
  EXPECT_EQ(fs[0].Arguments[2].Line, 2);

  // Nested parentheses become arguments; line ends inside a call vanish.
  const char* const ifArgs[] = { "(", "A", "OR", "B", ")", "AND", "C" };
  // Only the inner pair of parentheses is kept. The outer pair delimits the call, which leaves
  // seven arguments.
  ASSERT_EQ(fs[1].Arguments.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(fs[1].Arguments[i].Value, ifArgs[i]);
    EXPECT_FALSE(fs[1].Arguments[i].Quoted);
  }
  EXPECT_EQ(fs[1].Arguments[6].Line, 5);

  // The name keeps the case used in the file.
  EXPECT_EQ(fs[2].Name, "Message");
  EXPECT_EQ(fs[2].Line, 6);
  ASSERT_EQ(fs[2].Arguments.size(), 2u);
  EXPECT_EQ(fs[2].Arguments[0].Value, "two\nlines");
  EXPECT_EQ(fs[2].Arguments[0].Line, 6);
  EXPECT_EQ(fs[2].Arguments[1].Line, 7);

  struct stat st;
  ASSERT_EQ(stat(this->File.c_str(), &st), 0);
  EXPECT_EQ(this->ListFile.ModifiedTime, long(st.st_mtime));
}

TEST_F(ListFileParserTest, SyntaxErrors)
{
  struct Case
  {
    const char* Text;
    int Line;
    const char* Problem;
  };
  const Case cases[] = {
    { "set(A 1) set(B 2)\n", 1,
      "Parse error.  Expected a newline, got identifier with text \"set\"." },
    { "set(A)\n1a(b)\n", 2,
      "Parse error.  Expected a command name, got unquoted argument with "
      "text \"1a\"." },
    { "\"x\"\n", 1,
      "Parse error.  Expected a command name, got quoted argument with "
      "text \"x\"." },
    { "set(A)\nset", 0, "Parse error.  Function missing opening \"(\"." },
    { "set\n(A)\n", 2,
      "Parse error.  Expected \"(\", got newline with text \"\n\"." },
    { "set(A\nB\n", 3,
      "Parse error.  Function missing ending \")\".  End of file reached." },
    { "set(A (B)", 1,
      "Parse error.  Function missing ending \")\".  End of file reached." },
    { "set(A \"b\nc", 2,
      "Parse error.  Function missing ending \")\".  Instead found "
      "unterminated string with text \"b\nc\"." },
    { "set(A \\\n B)\n", 1,
      "Parse error.  Function missing ending \")\".  Instead found bad "
      "character with text \"\\\"." },
  };
  for (const Case& c : cases) {
    // The size check below expects exactly one message, so those of the previous case must go
    // first.
    this->Messages.clear();
    this->ListFile = plListFile();
    EXPECT_FALSE(this->Parse(c.Text)) << c.Text;
    std::ostringstream expect;
    expect << "Plimo Error: Error in plimo code at\n"
           << this->File << ":" << c.Line << ":\n"
           << c.Problem;
    ASSERT_EQ(this->Messages.size(), 1u) << c.Text;
    EXPECT_EQ(this->Messages[0], expect.str());
    // A failed parse leaves the time at 0, so it can't pass for a file that was read in full.
    EXPECT_EQ(this->ListFile.ModifiedTime, 0);
  }
}

TEST_F(ListFileParserTest, OneLetterNamesAndArguments)
{
  // The lexer reports X, a and b as identifiers, the same kind as a command name; the parser must
  // still store them as unquoted arguments.
  ASSERT_TRUE(this->Parse("f(x)\n_()\nset(X a b)\n"));
  const std::vector<plListFileFunction>& fs = this->ListFile.Functions;
  ASSERT_EQ(fs.size(), 3u);
  EXPECT_EQ(fs[0].Name, "f");
  EXPECT_EQ(fs[1].Name, "_");
  const char* const setArgs[] = { "X", "a", "b" };
  ASSERT_EQ(fs[2].Arguments.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fs[2].Arguments[i].Value, setArgs[i]);
    EXPECT_FALSE(fs[2].Arguments[i].Quoted);
  }
}

TEST_F(ListFileParserTest, ErrorKeepsEarlierCalls)
{
  EXPECT_FALSE(this->Parse("set(A)\nset(B) x\nset(C)\n"));
  // The call set(B) is complete when the stray x is met, so it is kept; set(C) is never reached.
  ASSERT_EQ(this->ListFile.Functions.size(), 2u);
  EXPECT_EQ(this->ListFile.Functions[1].Name, "set");
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
}

TEST_F(ListFileParserTest, MissingFileIsSilent)
{
  // Even with the top-level flag no PROJECT call is added here, so the false return is the only
  // sign of failure.
  EXPECT_FALSE(
    this->ListFile.ParseFile((this->Dir + "/none.txt").c_str(), true));
  EXPECT_TRUE(this->Messages.empty());
  EXPECT_TRUE(this->ListFile.Functions.empty());
}

TEST_F(ListFileParserTest, TopLevelAddsProject)
{
  this->ParseTopLevel("set(A 1)\n");
  const std::vector<plListFileFunction>& fs = this->ListFile.Functions;
  ASSERT_EQ(fs.size(), 2u);
  EXPECT_EQ(fs[0].Name, "PROJECT");
  EXPECT_EQ(fs[0].FilePath, "");
  EXPECT_EQ(fs[0].Line, 0);
  ASSERT_EQ(fs[0].Arguments.size(), 1u);
  EXPECT_EQ(fs[0].Arguments[0].Value, "Project");
  EXPECT_FALSE(fs[0].Arguments[0].Quoted);
  EXPECT_EQ(fs[0].Arguments[0].FilePath, this->File);
  EXPECT_EQ(fs[0].Arguments[0].Line, 0);
  EXPECT_EQ(fs[1].Name, "set");

  // The rules apply after a parse error too.
  this->ListFile = plListFile();
  EXPECT_TRUE(this->ParseTopLevel("include(x)\nset(A) y\n"));
  // Two calls were read before the stray y, and PROJECT makes three. The include call is what
  // triggers the old policies.
  ASSERT_EQ(this->ListFile.Functions.size(), 3u);
  EXPECT_EQ(this->ListFile.Functions[0].Name, "PROJECT");

  // An existing project call is recognised in mixed or upper case, so the count stays at one.
  for (const char* text : { "Project(P)\n", "PROJECT(P)\n" }) {
    this->ListFile = plListFile();
    this->ParseTopLevel(text);
    ASSERT_EQ(this->ListFile.Functions.size(), 1u) << text;
  }

  // Not top-level: nothing added.
  this->ListFile = plListFile();
  EXPECT_TRUE(this->Parse("set(A 1)\n"));
  EXPECT_EQ(this->ListFile.Functions.size(), 1u);
}

TEST_F(ListFileParserTest, TopLevelMinimumVersionRule)
{
  // Eleven calls, all to commands a short file may use without stating a minimum version. Upper
  // and mixed case names are included since the match must ignore case.
  std::string simple = "project(P)\nSET(A)\nIf(A)\nendif()\nelse()\n"
                       "elseif()\nadd_executable(a a.c)\nadd_library(b b.c)\n"
                       "target_link_libraries(a b)\noption(O)\nmessage(m)\n";
  std::string calls29 = simple;
  // Adds 18 calls to the 11 above, making 29, the largest count that still passes; one more set
  // call tips it over.
  for (int i = 11; i < 29; ++i) {
    calls29 += "set(X)\n";
  }
  struct Case
  {
    std::string Text;
    bool OldPolicies;
  };
  // Old policies are asked for either at 30 calls or as soon as a command outside the simple set
  // appears, as with include at only 12 calls. A minimum version call turns both rules off, and an
  // empty file meets neither.
  const Case cases[] = {
    { calls29, false },
    { calls29 + "set(X)\n", true },
    { simple + "include(x)\n", true },
    { simple + "add_subdirectory(x)\n", true },
    { "PLIMO_MINIMUM_REQUIRED(VERSION 2.8)\ninclude(x)\n" + calls29, false },
    { "", false },
  };
  for (const Case& c : cases) {
    this->ListFile = plListFile();
    EXPECT_EQ(this->ParseTopLevel(c.Text), c.OldPolicies) << c.Text;
  }

  // Without the top-level flag the rule is not applied.
  this->Write(simple + "include(x)\n");
  bool called = false;
  this->ListFile.ParseFile(this->File.c_str(), false,
                           [&called]() { called = true; });
  EXPECT_FALSE(called);
}

TEST(ListFileContext, Printing)
{
  struct Case
  {
    const char* Name;
    int Line;
    const char* Expect;
  };
  const Case cases[] = { { "foo", 12, "/src/PlimoLists.txt:12 (foo)" },
                         { "", 12, "/src/PlimoLists.txt:12" },
                         { "foo", 0, "/src/PlimoLists.txt" } };
  for (const Case& c : cases) {
    plListFileContext lfc;
    lfc.Name = c.Name;
    lfc.FilePath = "/src/PlimoLists.txt";
    lfc.Line = c.Line;
    std::ostringstream os;
    os << lfc;
    EXPECT_EQ(os.str(), c.Expect);
  }
}

TEST(ListFileArgument, EqualityIgnoresPosition)
{
  // Only the value and the quoting take part in equality; path and line may differ.
  plListFileArgument a("x", false, "/a", 1);
  EXPECT_EQ(a, plListFileArgument("x", false, "/b", 7));
  EXPECT_NE(a, plListFileArgument("x", true, "/a", 1));
  EXPECT_NE(a, plListFileArgument("y", false, "/a", 1));
  std::vector<plListFileArgument> l1 = { a, a };
  std::vector<plListFileArgument> l2 = { a };
  // Vectors of different length are unequal even though the shared element matches.
  EXPECT_NE(l1, l2);
}
