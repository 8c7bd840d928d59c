#include "UnixMakefileTree.h"

#include "Generators/plExtraEclipseCDT4Generator.h"

#include <gtest/gtest.h>

namespace {

typedef UnixMakefileTree ExtraGenerators;

std::size_t Count(std::string const& text, std::string const& what)
{
  std::size_t n = 0;
  for (std::size_t pos = text.find(what); pos != std::string::npos;
       pos = text.find(what, pos + 1)) {
    ++n;
  }
  return n;
}

// The cache editor generates again with the same generator: the links of
// the first run are not listed a second time.
TEST_F(ExtraGenerators, EclipseLinksOncePerGenerate)
{
  this->Generator->SetExternalMakefileProjectGenerator(
    plExtraEclipseCDT4Generator::New());
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(this->Plimo->Configure(), 0) << run;
    ASSERT_EQ(this->Plimo->Generate(), 0) << run;
    std::string cproject = this->Read("build/.cproject");
    EXPECT_EQ(Count(cproject, "<pathentry kind=\"src\""), 1u) << run;
    EXPECT_EQ(Count(this->Read("build/.project"), "<link>"), 1u) << run;
  }
}

TEST_F(ExtraGenerators, NamesAndPathsForEclipse)
{
  typedef plExtraEclipseCDT4Generator E;
  EXPECT_EQ(E::GetPathBasename("/a/b/"), "b");
  EXPECT_EQ(E::GetPathBasename("b"), "b");
  EXPECT_EQ(E::GetPathBasename("/"), "");
  EXPECT_EQ(E::GenerateProjectName("Hello", "Debug", "build"),
            "Hello-Debug@build");
  EXPECT_EQ(E::GenerateProjectName("Hello", "", "build"), "Hello@build");
  EXPECT_EQ(E::EscapeForXML("a&<b>\"&amp;"), "a&amp;&lt;b&gt;&quot;&amp;amp;");
}

TEST_F(ExtraGenerators, TextsXMLCannotHold)
{
  typedef plExternalMakefileProjectGenerator E;
  struct Case
  {
    const char* Text;
    const char* Escaped;
    const char* Problem;
  };
  const Case cases[] = {
    { "a\tb\nc\rd", "a&#9;b&#10;c&#13;d", "" },
    { "caf\xC3\xA9\x7F", "caf\xC3\xA9\x7F", "" },
    { "a\x01", "a\xEF\xBF\xBD", "holds the control byte 0x01" },
    { "caf\xE9!", "caf\xEF\xBF\xBD!",
      "holds the byte 0xE9, which is not UTF-8" },
    { "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD",
      "holds the byte 0xC0, which is not UTF-8" },
    { "x\xEF\xBF\xBE", "x\xEF\xBF\xBD",
      "holds the character U+FFFE, which XML cannot hold" },
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(E::EscapeForXML(c.Text), c.Escaped);
    EXPECT_EQ(E::FindXMLTextProblem(c.Text), c.Problem);
  }
}

} // namespace
