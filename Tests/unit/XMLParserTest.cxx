/*
 * Feeds small documents to plXMLParser and checks the callbacks, return values and messages that
 * result. Text goes in whole through Parse, from disk through ParseFile, or in pieces through
 * InitializeParser, ParseChunk and CleanupParser in that order. RecordingParser turns the
 * callbacks into strings, so a test can compare a whole run with a list. The calls return 1 for
 * success and 0 for failure, and after a refused chunk the parser stays open until CleanupParser
 * is called.
 */
#include "System/plXMLParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Records every event and error as one line.
class RecordingParser : public plXMLParser
{
public:
  void StartElement(const char* name, const char** atts) override
  {
    std::string e = std::string("start ") + name;
    // The array is flat, with names and values in turn and a null pointer at the end, so the step
    // is two. The tag <a x="1"> gives "start a x=1".
    for (const char** a = atts; *a; a += 2) {
      e += std::string(" ") + a[0] + "=" + a[1];
    }
    this->Events.push_back(e);
  }
  void EndElement(const char* name) override
  {
    this->Events.push_back(std::string("end ") + name);
  }
  void CharacterDataHandler(const char* data, int length) override
  {
    // The length is needed because the data need not end in a zero byte.
    std::string text(data, length);
    // One run of text may arrive in several pieces, for instance around an entity. Joining
    // neighbours keeps the expected lists independent of where the parser splits.
    if (!this->Events.empty() &&
        this->Events.back().compare(0, 5, "text ") == 0) {
      this->Events.back() += text;
    } else {
      this->Events.push_back("text " + text);
    }
  }
  void ReportError(int line, int, const char* msg) override
  {
    this->Errors.push_back(std::to_string(line) + ": " + msg);
  }

  std::vector<std::string> Events;
  std::vector<std::string> Errors;
};

TEST(XMLParser, DeliversEventsInDocumentOrder)
{
  RecordingParser p;
  EXPECT_EQ(p.Parse("<a x=\"1\"><b>hi &amp; bye</b></a>"), 1);
  std::vector<std::string> expected = { "start a x=1", "start b",
                                        "text hi & bye", "end b", "end a" };
  EXPECT_EQ(p.Events, expected);
  EXPECT_TRUE(p.Errors.empty());
}

TEST(XMLParser, ChunksNeedNotEndAtATag)
{
  RecordingParser p;
  ASSERT_EQ(p.InitializeParser(), 1);
  // The cut falls between "<" and the name "b", so the parser must carry the unfinished tag over.
  // The empty element <b/> yields a start and an end, which makes four events with those of "a".
  EXPECT_EQ(p.ParseChunk("<a><", 4), 1);
  EXPECT_EQ(p.ParseChunk("b/></a>", 7), 1);
  EXPECT_EQ(p.CleanupParser(), 1);
  EXPECT_EQ(p.Events.size(), 4u);
}

TEST(XMLParser, ReportsTheLineOfAnUnclosedElement)
{
  RecordingParser p;
  EXPECT_EQ(p.Parse("<a>\n<b>\n"), 0);
  ASSERT_EQ(p.Errors.size(), 1u);
  EXPECT_EQ(p.Errors[0], "3: no element found");
}

TEST(XMLParser, EmptyTextFails)
{
  RecordingParser p;
  EXPECT_EQ(p.Parse(""), 0);
  EXPECT_EQ(p.Errors.size(), 1u);
}

TEST(XMLParser, RefusedChunkLeavesTheParserOpen)
{
  RecordingParser p;
  testing::internal::CaptureStderr();
  EXPECT_EQ(p.Parse("<a></b>"), 0);
  // The failed Parse did not close the parser, so this one stops at initialization and writes the
  // message checked below. CleanupParser then returns 0 for the refused document but does close
  // the parser, which lets the last Parse succeed.
  EXPECT_EQ(p.Parse("<a/>"), 0); // still open
  EXPECT_EQ(p.CleanupParser(), 0);
  EXPECT_EQ(p.Parse("<a/>"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Parser already initialized\n");
}

TEST(XMLParser, SecondInitializeFailsAndSpoilsCleanup)
{
  RecordingParser p;
  testing::internal::CaptureStderr();
  EXPECT_EQ(p.InitializeParser(), 1);
  // The first parser stays usable after this failure, so the chunk is still accepted. The failure
  // is remembered, though, and makes CleanupParser return 0 for a well-formed document. Misuse is
  // written to standard error and does not go through ReportError.
  EXPECT_EQ(p.InitializeParser(), 0);
  EXPECT_EQ(p.ParseChunk("<a/>", 4), 1);
  EXPECT_EQ(p.CleanupParser(), 0);
  EXPECT_EQ(p.CleanupParser(), 0);
  EXPECT_EQ(p.ParseChunk("<a/>", 4), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Parser already initialized\nParser not initialized\n"
            "Parser not initialized\n");
  EXPECT_TRUE(p.Errors.empty());
}

TEST(XMLParser, BaseReportsOnTheStandardStreams)
{
  plXMLParser p;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The base class prints elements but not the line ends between them, and "a" gets no end line
  // because </c> is refused first.
  EXPECT_EQ(p.Parse("<a>\n<b/>\n</c>"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Start element: a\nStart element: b\nEnd element: b\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error parsing XML in stream at line 3: mismatched tag\n");
}

TEST(XMLParser, ParseFile)
{
  RecordingParser p;
  EXPECT_EQ(p.ParseFile(nullptr), 0);
  EXPECT_EQ(p.ParseFile("/no/such/file.xml"), 0);
  EXPECT_TRUE(p.Errors.empty());
  char name[] = "/tmp/plxmlXXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  // mkstemp has created the file; its descriptor is closed because the stream below opens it again
  // by name.
  close(fd);
  std::ofstream(name) << "<r>t</r>";
  EXPECT_EQ(p.ParseFile(name), 1);
  EXPECT_EQ(p.Events.size(), 3u);
  remove(name);
}

TEST(XMLParser, FindAttributeAndIsSpace)
{
  // "a" occurs twice to show that the first match wins.
  const char* atts[] = { "a", "1", "b", "2", "a", "3", nullptr };
  EXPECT_STREQ(plXMLParser::FindAttribute(atts, "a"), "1");
  EXPECT_STREQ(plXMLParser::FindAttribute(atts, "b"), "2");
  EXPECT_EQ(plXMLParser::FindAttribute(atts, "A"), nullptr);
  EXPECT_EQ(plXMLParser::FindAttribute(nullptr, "a"), nullptr);
  EXPECT_EQ(plXMLParser::FindAttribute(atts, nullptr), nullptr);
  for (char c : std::string(" \t\n\v\f\r")) {
    EXPECT_TRUE(plXMLParser::IsSpace(c));
  }
  EXPECT_FALSE(plXMLParser::IsSpace('x'));
  // A no-break space in Latin-1, and a negative value where char is signed; it must not pass as a
  // space.
  EXPECT_FALSE(plXMLParser::IsSpace('\xa0'));
}

} // namespace
