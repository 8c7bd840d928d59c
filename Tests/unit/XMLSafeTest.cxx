/*
 * Checks how plXMLSafe makes arbitrary bytes fit for XML text, in two forms. The object form, read
 * through str() or streamed, uses named entities and spells out unusable input in brackets. The
 * static Replacing puts U+FFFD in place of such input, and FindProblem describes it in words.
 */
#include "System/plXMLSafe.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct EscapeCase
{
  std::string Input;
  std::string Expected;
};

class XMLSafeEscape : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(XMLSafeEscape, WritesTheEscapedText)
{
  EXPECT_EQ(plXMLSafe(GetParam().Input).str(), GetParam().Expected);
}

// A bad byte is reported alone and reading resumes at the next one, so "\xe2\x41" keeps its "A".
// Sequences that decode to a value XML forbids, such as a surrogate, are reported once as a
// character. The string with a zero byte needs its explicit length, or it would end after "a".
INSTANTIATE_TEST_SUITE_P(
  Cases, XMLSafeEscape,
  ::testing::Values(
    EscapeCase{ "", "" }, EscapeCase{ "plain text", "plain text" },
    EscapeCase{ "<&'\">", "&lt;&amp;&apos;&quot;&gt;" },
    EscapeCase{ "a\r\nb\tc\n", "a\nb\tc\n" },
    EscapeCase{ "\x1b", "[NON-XML-CHAR-0x1B]" },
    EscapeCase{ std::string("a\0b", 3), "a[NON-XML-CHAR-0x0]b" },
    EscapeCase{ "\xef\xbf\xbe", "[NON-XML-CHAR-0xFFFE]" },
    EscapeCase{ "\xed\xa0\x80", "[NON-XML-CHAR-0xD800]" },
    EscapeCase{ "\xf8\x88\x80\x80\x80", "[NON-XML-CHAR-0x200000]" },
    EscapeCase{ "\xff", "[NON-UTF-8-BYTE-0xFF]" },
    EscapeCase{ "\xc0\x80", "[NON-UTF-8-BYTE-0xC0][NON-UTF-8-BYTE-0x80]" },
    EscapeCase{ "\xe2\x41", "[NON-UTF-8-BYTE-0xE2]A" },
    EscapeCase{ "x\xe2\x82", "x[NON-UTF-8-BYTE-0xE2][NON-UTF-8-BYTE-0x82]" },
    EscapeCase{ "caf\xc3\xa9", "caf\xc3\xa9" },
    EscapeCase{ "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80" }));

TEST(XMLSafe, QuotesOffKeepsQuotesButEscapesMarkup)
{
  std::ostringstream os;
  os << plXMLSafe("<&'\">").Quotes(false);
  EXPECT_EQ(os.str(), "&lt;&amp;'\"&gt;");
}

TEST(XMLSafe, StreamsInPlace)
{
  std::ostringstream os;
  // The temporary string lives until the end of the statement, so it outlasts the streaming.
  os << "[" << plXMLSafe(std::string("a&b")) << "]";
  EXPECT_EQ(os.str(), "[a&amp;b]");
}

TEST(XMLSafe, ProjectFileFormAndProblems)
{
  struct Case
  {
    const char* Text;
    const char* Escaped;
    // Empty when the text can be held as it is; otherwise it names the first problem alone, so
    // "\xC0\xAF" gives two replacements but reports just 0xC0.
    const char* Problem;
  };
  // Unlike the object form, tab, line feed and carriage return become numeric references here, so
  // none is dropped. An existing "&amp;" is escaped again, and the byte 0x7F passes unchanged.
  const Case cases[] = {
    { "a&<b>\"&amp;", "a&amp;&lt;b&gt;&quot;&amp;amp;", "" },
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
    EXPECT_EQ(plXMLSafe::Replacing(c.Text), c.Escaped);
    EXPECT_EQ(plXMLSafe::FindProblem(c.Text), c.Problem);
  }
}

} // namespace
