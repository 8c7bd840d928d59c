// The Fortran source scanner and statement parser: what a source and the
// files it includes provide, use and include.
#include "Generators/plDependsFortran.h"
#include "Generators/plDependsFortranParser.h"
#include "Generators/plDependsFortranSourceInfo.h"

#include "ostra/SystemTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

struct ScanCase
{
  const char* Name;
  // main.f90 first, then the files it may include.
  std::map<std::string, std::string> Files;
  // Expected names in Join's form: sorted, with single spaces.
  std::string Provides;
  std::string Requires;
  // Included file names, relative to the scratch directory.
  std::string Includes;
  std::set<std::string> Defines = {};
};

// Sets iterate in order, so the result is sorted whatever the order in the source. An item that
// starts with cut loses that prefix: with cut /tmp/x/ the path /tmp/x/q.inc becomes q.inc. An
// empty cut matches and removes nothing.
std::string Join(std::set<std::string> const& items, std::string const& cut)
{
  std::string out;
  for (std::string const& i : items) {
    out += (out.empty() ? "" : " ") +
      (i.compare(0, cut.size(), cut) == 0 ? i.substr(cut.size()) : i);
  }
  return out;
}

class DependsFortranParser : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plfortranXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
  }
  void TearDown() override
  {
    plsys::SystemTools::RemoveADirectory(this->Dir.c_str());
  }

  plDependsFortranSourceInfo Scan(ScanCase const& c)
  {
    // Includes are opened during the parse, so all the files have to be there first.
    for (auto const& f : c.Files) {
      std::ofstream(this->Dir + "/" + f.first, std::ios::binary) << f.second;
    }
    plDependsFortran owner;
    plDependsFortranSourceInfo info;
    // The parser writes what it finds into info. Defines holds the names that count as defined
    // from the first line on.
    plDependsFortranParser_s parser(&owner, c.Defines, info);
    std::string main = this->Dir + "/main.f90";
    EXPECT_TRUE(plDependsFortranParser_FilePush(&parser, main.c_str()));
    // Zero is expected for malformed statements too: the parser recovers and goes on. The empty
    // stack then shows that the files pushed, main.f90 included, were popped again.
    EXPECT_EQ(plDependsFortran_yyparse(parser.Lexer), 0);
    EXPECT_TRUE(parser.FileStack.empty());
    return info;
  }

  std::string Dir;
};

// Some results are easy to misread. Names come out in lower case, and a module used as intrinsic
// is not required. A module inside an interface block is not provided, while "module procedure p"
// outside one provides "procedure". In fixed form, a leading & alone does not continue the line
// before, so b is missed. With only D defined, #ifdef U is skipped with all that is nested in it,
// and its #elif too, leaving e; but #if X is not decided, so f, g and h are all taken.
const ScanCase Cases[] = {
  { "use forms",
    { { "main.f90",
        "USE Foo\nuse :: b\nuse, non_intrinsic :: c\nuse d, only: x\n"
        "use, intrinsic :: iso_c_binding\nuse, non_intrinsic e\n" } },
    "", "b c d foo", "" },
  { "module forms",
    { { "main.f90",
        "module a\nend module a\nMODULE B\nmodule procedure p\n"
        "module c ! note\n" } },
    "a b c procedure", "", "" },
  { "interface blocks",
    { { "main.f90",
        "interface\n module x\nend interface\nINTERFACE named\n module y\n"
        "END INTERFACE named\nabstract interface\nmodule z\nendinterface\n"
        "module w\n" } },
    "w z", "", "" },
  { "continuations",
    { { "main.f90",
        "use &\n  a\nuse & ! why\n  & b\nuse &\r\n c\nuse & ! x\r\n d\r\n"
        "use e; use f\n" } },
    "", "a b d e f", "" },
  { "comments and strings",
    { { "main.f90",
        "use a ! and b\nx = '!'; use b\nx = \"open\nuse c\ns = 'it''s'\n"
        "use d\n" } },
    "", "a b c d", "" },
  { "fixed form",
    { { "main.f90",
        "C     comment use x\n      use a\n      use\n     &  b\n"
        "* star\n" } },
    "", "a", "" },
  { "conditionals",
    { { "main.f90",
        "#ifdef D\nuse a\n#else\nuse b\n#endif\n"
        "#ifdef U\nuse c\n#elif X\nuse d\n#else\nuse e\n#endif\n"
        "#if X\nuse f\n#elif Y\nuse g\n#else\nuse h\n#endif\n"
        "#ifdef U\n#ifdef D\nuse i\n#else\nuse j\n#endif\nuse k\n#endif\n"
        "#ifdef U\n#if X\nuse l\n#else\nuse m\n#endif\nuse n\n#endif\n"
        "#endif\n#ifndef U\nuse o\n#endif\n#ifndef D\nuse p\n#endif\n" } },
    "", "a e f g h o", "", { "D" } },
  { "dollar and line-start forms",
    { { "main.f90",
        "$ifdef U\nuse a\n$endif\nx = 1 #ifdef U\nuse b\n"
        "  #  IFDEF U\nuse c\n#endif\n#ifdefU\nuse d\n#endif\n"
        "$define V\n$IFNDEF V\nuse e\n$ENDIF\n" } },
    "", "b", "" },
  { "define in an include",
    { { "main.f90", "#include \"inc.h\"\n#ifdef FROM_INC\nuse a\n#endif\n" },
      { "inc.h", "#define FROM_INC\n#undef NONE\n" } },
    "", "a", "inc.h" },
  { "include forms",
    { { "main.f90",
        "INCLUDE 'q.inc'\n#include <angle.inc>\n??include \"c.inc\"\n"
        "include 'missing.inc'\ninclude 'spl&\n  &it.inc'\n"
        "include \"spl\n     it2.inc\"\n" },
      { "q.inc", "use from_q\n" },
      { "split.inc", "use from_split\n" },
      { "split2.inc", "use from_split2\n" },
      { "angle.inc", "use from_angle\n" },
      { "c.inc", "module from_c\n" } },
    "from_c", "from_q from_split from_split2",
    "c.inc q.inc split.inc split2.inc" },
  { "last line without a newline",
    { { "main.f90", "include 'tail.inc'\nuse b\nuse c ! no newline" },
      { "tail.inc", "use a" } },
    "", "a b c", "tail.inc" },
  { "self inclusion",
    { { "main.f90", "include 'a.inc'\nuse m\n" },
      { "a.inc", "include 'b.inc'\ninclude 'a.inc'\nuse from_a\n" },
      { "b.inc", "include 'a.inc'\nuse from_b\n" } },
    "", "from_a from_b m", "a.inc b.inc" },
  { "error recovery",
    { { "main.f90",
        "use , , x\n, use a\n:: = use b\ncall f(use) ; use c\n"
        "integer, intent(in) :: y; use d\n1.0e5 use e\n" } },
    "", "a b c d", "" },
};

// Includes in angle brackets and ones that are not found stay out of the list. A file that
// includes itself, directly or through b.inc, must not keep the scan from ending.
TEST_F(DependsFortranParser, Cases)
{
  for (ScanCase const& c : Cases) {
    SCOPED_TRACE(c.Name);
    plDependsFortranSourceInfo info = this->Scan(c);
    EXPECT_EQ(Join(info.Provides, ""), c.Provides);
    EXPECT_EQ(Join(info.Requires, ""), c.Requires);
    EXPECT_EQ(Join(info.Includes, this->Dir + "/"), c.Includes);
    // Left in place, the files could satisfy an include of a later case that should find nothing.
    for (auto const& f : c.Files) {
      plsys::SystemTools::RemoveFile((this->Dir + "/" + f.first).c_str());
    }
  }
}

TEST_F(DependsFortranParser, MissingSourceScansAsEmpty)
{
  plDependsFortran owner;
  plDependsFortranSourceInfo info;
  plDependsFortranParser_s parser(&owner, {}, info);
  std::string missing = this->Dir + "/none.f90";
  EXPECT_FALSE(plDependsFortranParser_FilePush(&parser, missing.c_str()));
  // With nothing pushed the parse still succeeds and finds no names, so a caller learns of a
  // missing source only from FilePush.
  EXPECT_EQ(plDependsFortran_yyparse(parser.Lexer), 0);
  EXPECT_TRUE(info.Requires.empty());
}

} // namespace
