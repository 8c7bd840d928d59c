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
  os << "[" << plXMLSafe(std::string("a&b")) << "]";
  EXPECT_EQ(os.str(), "[a&amp;b]");
}

} // namespace
