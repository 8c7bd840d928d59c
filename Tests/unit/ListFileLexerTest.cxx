/*
 * Checks the list file lexer by comparing token streams, with kind, text, line and column, against
 * hand-counted positions. ScanString feeds text held in memory and ScanAll drains a lexer until it
 * returns null, so most tests are tables of input and expected tokens. The fixture serves the
 * tests that need a real file on disk: a missing file, tokens longer than a read block, and a NUL
 * byte. The lifecycle test drives one lexer by hand, because there the order of calls is what
 * matters.
 */
#include "Language/plListFileLexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Owns a copy of one token's data, so the tokens ScanString returns stay usable after it has
// deleted the lexer.
struct Tok
{
  plListFileTokenKind Kind;
  std::string Text;
  int Line;
  int Column;

  bool operator==(const Tok& r) const
  {
    return Kind == r.Kind && Text == r.Text && Line == r.Line &&
      Column == r.Column;
  }
};

// Google Test finds this through argument-dependent lookup when it prints a failed comparison, so
// it has to stay in the namespace of Tok.
std::ostream& operator<<(std::ostream& os, const Tok& t)
{
  return os << "{" << t.Kind << ", \"" << t.Text << "\", " << t.Line << ", "
            << t.Column << "}";
}

const plListFileTokenKind Nl = plListFileLexer_Token_Newline;
const plListFileTokenKind Id = plListFileLexer_Token_Identifier;
const plListFileTokenKind LP = plListFileLexer_Token_LeftParen;
const plListFileTokenKind RP = plListFileLexer_Token_RightParen;
const plListFileTokenKind Uq = plListFileLexer_Token_UnquotedArgument;
const plListFileTokenKind Qu = plListFileLexer_Token_QuotedArgument;
const plListFileTokenKind Bad = plListFileLexer_Token_BadCharacter;
const plListFileTokenKind Unt = plListFileLexer_Token_UnterminatedString;

std::vector<Tok> ScanAll(plListFileLexer* lexer)
{
  std::vector<Tok> tokens;
  while (plListFileToken* t = plListFileLexer_Scan(lexer)) {
    // The text is built from the token's length rather than up to a terminator, so a NUL byte
    // inside a token would be kept.
    tokens.push_back(
      { t->kind, std::string(t->text, size_t(t->length)), t->line,
        t->column });
  }
  return tokens;
}

// SetString gets no length, so input with an embedded NUL has to go through a file instead. The
// check is an EXPECT because the fatal ASSERT macros need a function returning void.
std::vector<Tok> ScanString(const std::string& text)
{
  plListFileLexer* lexer = plListFileLexer_New();
  EXPECT_EQ(plListFileLexer_SetString(lexer, text.c_str()), 1);
  std::vector<Tok> tokens = ScanAll(lexer);
  plListFileLexer_Delete(lexer);
  return tokens;
}

class ListFileLexerFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/ListFileLexerTest.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
  }
  void TearDown() override
  {
    // rmdir removes only empty directories, so the file goes first. For a test that wrote no file
    // the unlink simply fails, and its result is ignored.
    unlink(this->Path().c_str());
    rmdir(this->Dir.c_str());
  }
  std::string Path() const { return this->Dir + "/in.txt"; }
  void Write(const std::string& bytes)
  {
    FILE* f = fopen(this->Path().c_str(), "wb");
    // A failed ASSERT returns from Write only; the calling test carries on.
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }

  std::string Dir;
};

} // namespace

TEST(ListFileLexer, CallWithSingleLetterArguments)
{
  // The parser takes identifiers in argument position as unquoted
  // arguments.
  std::vector<Tok> expect = { { Id, "set", 1, 1 }, { LP, "(", 1, 4 },
                              { Id, "X", 1, 5 },   { Id, "a", 1, 7 },
                              { Id, "b", 1, 9 },   { RP, ")", 1, 10 },
                              { Nl, "\n", 1, 11 }, { Id, "ab", 2, 1 } };
  // Blanks yield no token but still count as columns: X is at 5, the blank at 6 and a at 7. The
  // newline belongs to the line it ends, at column 11.
  EXPECT_EQ(ScanString("set(X a b)\nab"), expect);
}

TEST(ListFileLexer, IdentifierOrUnquotedArgument)
{
  struct Case
  {
    const char* Input;
    plListFileTokenKind Kind;
  };
  // One letter or underscore is an identifier too, so that one-letter
  // commands can be called.
  const Case cases[] = { { "ab", Id },  { "_1", Id },   { "a_9Z", Id },
                         { "1ab", Uq }, { "a.b", Uq },  { "_", Id },
                         { "a", Id },   { "ab$", Uq },  { "ab\\;", Uq },
                         { "ab\"\"", Uq }, { "1", Uq }, { "a-", Uq } };
  for (const Case& c : cases) {
    // The whole input must come back as one token with its text untouched. For ab\; that is four
    // characters, backslash included.
    std::vector<Tok> expect = { { c.Kind, c.Input, 1, 1 } };
    EXPECT_EQ(ScanString(c.Input), expect) << c.Input;
  }
}

TEST(ListFileLexer, UnquotedArgumentForms)
{
  struct Case
  {
    const char* Input;
    std::vector<Tok> Expect;
  };
  // Columns count raw input characters: -DX="a b" fills 1 to 9 and the blank 10, so c is at 11. A
  // hyphen is not accepted in a $(...) name, which is why $(A-B) falls apart into four tokens
  // while x$(A_1)y stays whole. A comment gives no token, yet the newline after x#y z is still at
  // column 6.
  const Case cases[] = {
    // An embedded quoted section keeps its quotes and blanks.
    { "-DX=\"a b\" c", { { Uq, "-DX=\"a b\"", 1, 1 }, { Id, "c", 1, 11 } } },
    { "x$(A_1)y", { { Uq, "x$(A_1)y", 1, 1 } } },
    { "$(A-B)",
      { { Uq, "$", 1, 1 },
        { LP, "(", 1, 2 },
        { Uq, "A-B", 1, 3 },
        { RP, ")", 1, 6 } } },
    { "a\"$(B)\\\"\"", { { Uq, "a\"$(B)\\\"\"", 1, 1 } } },
    { "a\\ b", { { Uq, "a\\ b", 1, 1 } } },
    // A section that meets a byte it may not hold ends the argument before
    // its quote; the quote then opens a quoted argument.
    { "a\"b(c\"", { { Id, "a", 1, 1 }, { Qu, "b(c", 1, 2 } } },
    { "a\"$(B-)\"", { { Id, "a", 1, 1 }, { Qu, "$(B-)", 1, 2 } } },
    { "x#y z\nw", { { Id, "x", 1, 1 }, { Nl, "\n", 1, 6 }, { Id, "w", 2, 1 } } },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanString(c.Input), c.Expect) << c.Input;
  }
}

TEST(ListFileLexer, QuotedArguments)
{
  struct Case
  {
    const char* Input;
    std::vector<Tok> Expect;
  };
  const Case cases[] = {
    { "\"a#b\" c", { { Qu, "a#b", 1, 1 }, { Id, "c", 1, 7 } } },
    { "\"a\\\"b\" c", { { Qu, "a\\\"b", 1, 1 }, { Id, "c", 1, 8 } } },
    { "\"\" c", { { Qu, "", 1, 1 }, { Id, "c", 1, 4 } } },
    { "\"a\nb\" c", { { Qu, "a\nb", 1, 1 }, { Id, "c", 2, 4 } } },
    // A line feed escaped by a backslash does not advance the line.
    { "\"a\\\nb\" c", { { Qu, "a\\\nb", 1, 1 }, { Id, "c", 1, 8 } } },
    { "\"a\rb\"", { { Qu, "a\rb", 1, 1 } } },
    { "x \"abc\ndef", { { Id, "x", 1, 1 }, { Unt, "abc\ndef", 1, 3 } } },
    { "\"abc\\", { { Unt, "abc\\", 1, 1 } } },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanString(c.Input), c.Expect) << c.Input;
  }
}

TEST(ListFileLexer, BackslashOutsideQuotes)
{
  // The backslash does not swallow the line feed after it, and scanning goes on past a bad
  // character.
  std::vector<Tok> expect = { { Id, "a", 1, 1 },
                              { Bad, "\\", 1, 3 },
                              { Nl, "\n", 1, 4 },
                              { Bad, "\\", 2, 1 } };
  EXPECT_EQ(ScanString("a \\\n\\"), expect);
}

TEST(ListFileLexer, CarriageReturnsAndTabs)
{
  std::vector<Tok> lf = ScanString("set(A\tb)\nx\n");
  std::vector<Tok> crlf = ScanString("set(A\tb)\r\nx\r\n");
  ASSERT_EQ(lf.size(), 8u);
  EXPECT_EQ(lf[3], (Tok{ Id, "b", 1, 7 })); // a tab is one column
  EXPECT_EQ(lf[4], (Tok{ RP, ")", 1, 8 }));
  ASSERT_EQ(crlf.size(), lf.size());
  // Kind, text and line must agree, so a CRLF pair also gives a newline token whose text is a lone
  // line feed. Columns are not compared.
  for (size_t i = 0; i < lf.size(); ++i) {
    EXPECT_EQ(crlf[i].Kind, lf[i].Kind);
    EXPECT_EQ(crlf[i].Text, lf[i].Text);
    EXPECT_EQ(crlf[i].Line, lf[i].Line);
  }
}

TEST(ListFileLexer, PositionAndInputLifecycle)
{
  plListFileLexer* lexer = plListFileLexer_New();
  EXPECT_EQ(plListFileLexer_Scan(lexer), nullptr); // no input yet
  EXPECT_EQ(plListFileLexer_GetCurrentLine(lexer), 0);

  ASSERT_EQ(plListFileLexer_SetString(lexer, "a\nbc"), 1);
  plListFileLexer_Scan(lexer);
  plListFileLexer_Scan(lexer);
  plListFileToken* t = plListFileLexer_Scan(lexer);
  ASSERT_NE(t, nullptr);
  // The getters tell where reading stands after the token: bc starts at column 1 and is two long,
  // hence 3.
  EXPECT_EQ(plListFileLexer_GetCurrentLine(lexer), 2);
  EXPECT_EQ(plListFileLexer_GetCurrentColumn(lexer), 3);
  EXPECT_EQ(plListFileLexer_Scan(lexer), nullptr);
  // At the end of input the getters fall back to 0, though the lexer keeps its real position for
  // the next input.
  EXPECT_EQ(plListFileLexer_GetCurrentLine(lexer), 0);
  EXPECT_EQ(plListFileLexer_GetCurrentColumn(lexer), 0);
  EXPECT_EQ(plListFileLexer_Scan(lexer), nullptr);

  // A second input goes on counting where the first ended.
  ASSERT_EQ(plListFileLexer_SetString(lexer, "de"), 1);
  t = plListFileLexer_Scan(lexer);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->line, 2);
  EXPECT_EQ(t->column, 3);

  // Setting a null input only closes.
  EXPECT_EQ(plListFileLexer_SetString(lexer, nullptr), 1);
  EXPECT_EQ(plListFileLexer_Scan(lexer), nullptr);
  plListFileLexer_Delete(lexer);
}

TEST(ListFileLexer, TypeNames)
{
  // The index is the numeric value of the kind, so this order must follow the enumeration. The
  // values 9 and -1 below lie just outside its two ends. The lexer argument is null, so the names
  // can't depend on lexer state.
  const char* const names[] = { "nothing",           "newline",
                                "identifier",        "left paren",
                                "right paren",       "unquoted argument",
                                "quoted argument",   "bad character",
                                "unterminated string" };
  for (int k = 0; k < 9; ++k) {
    EXPECT_STREQ(plListFileLexer_GetTypeAsString(
                   nullptr, static_cast<plListFileTokenKind>(k)),
                 names[k]);
  }
  EXPECT_STREQ(plListFileLexer_GetTypeAsString(
                 nullptr, static_cast<plListFileTokenKind>(9)),
               "unknown token");
  EXPECT_STREQ(plListFileLexer_GetTypeAsString(
                 nullptr, static_cast<plListFileTokenKind>(-1)),
               "unknown token");
}

TEST_F(ListFileLexerFileTest, MissingFile)
{
  plListFileLexer* lexer = plListFileLexer_New();
  // Returns 0 on failure, and the lexer must still take a scan and a delete afterwards.
  EXPECT_EQ(plListFileLexer_SetFileName(lexer, this->Path().c_str()), 0);
  EXPECT_EQ(plListFileLexer_Scan(lexer), nullptr);
  plListFileLexer_Delete(lexer);
}

TEST_F(ListFileLexerFileTest, TokensAcrossReadBlocks)
{
  // Tokens longer than a read block, and one straddling a block boundary.
  std::string word(20000, 'w');
  std::string quoted(9000, 'q');
  std::string pad(11955, ' '); // puts "abcd" across offset 40960
  this->Write(word + "\n\"" + quoted + "\"" + pad + "abcd");
  plListFileLexer* lexer = plListFileLexer_New();
  ASSERT_EQ(plListFileLexer_SetFileName(lexer, this->Path().c_str()), 1);
  std::vector<Tok> expect = {
    { Id, word, 1, 1 },
    { Nl, "\n", 1, 20001 },
    { Qu, quoted, 2, 1 },
    { Id, "abcd", 2, 9003 + 11955 },
  };
  EXPECT_EQ(ScanAll(lexer), expect);
  plListFileLexer_Delete(lexer);
}

TEST_F(ListFileLexerFileTest, NulByteIsPlain)
{
  // The explicit length 5 is needed, as a string built from the bare literal would end at the NUL.
  this->Write(std::string("a\0b c", 5));
  plListFileLexer* lexer = plListFileLexer_New();
  ASSERT_EQ(plListFileLexer_SetFileName(lexer, this->Path().c_str()), 1);
  plListFileToken* t = plListFileLexer_Scan(lexer);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, Uq);
  // The length counts all three bytes, a, NUL and b, while a C string comparison of the text stops
  // after the a.
  EXPECT_EQ(t->length, 3);
  EXPECT_STREQ(t->text, "a");
  t = plListFileLexer_Scan(lexer);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->text, "c");
  EXPECT_EQ(t->column, 5);
  plListFileLexer_Delete(lexer);
}
